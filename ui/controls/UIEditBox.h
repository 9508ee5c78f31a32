#pragma once
// The one-line text entry: a plain window that keeps the whole text itself
// and hands its current state's text object only the part in view, from the
// first visible character on, so that the layout measures what is shown.
// Typed characters pass one of four filters; the length may be limited and,
// unless the view scrolls, the text never grows wider than the box. The
// cursor counts from the first visible character; the selection ends and
// the mouse anchor count from the start of the text.
//
// Positions that callers and saved games give are kept as given: each is
// brought inside the text where it is used, so that no sequence of calls
// reaches outside the text.

#include <cstdint>
#include <string>

#include "ui/window/SimpleWindow.h"

class CUIEditBox : public CSimpleWindow {
public:
    // Chunks of the saved form; chunk 1 holds the window's own.
    static constexpr uint8_t CHUNK_WINDOW = 1;
    static constexpr uint8_t CHUNK_LAST_ANIM = 2;
    static constexpr uint8_t CHUNK_SHOW_CURSOR = 3;
    static constexpr uint8_t CHUNK_FOCUS = 4;
    static constexpr uint8_t CHUNK_CURSOR = 5;
    static constexpr uint8_t CHUNK_SEL_COLOR = 6;
    static constexpr uint8_t CHUNK_SEL_BEGIN = 7;
    static constexpr uint8_t CHUNK_SEL_END = 8;
    static constexpr uint8_t CHUNK_SEL_ANCHOR = 9;
    static constexpr uint8_t CHUNK_TEXT = 10;
    static constexpr uint8_t CHUNK_FIRST_VISIBLE = 11;
    static constexpr uint8_t CHUNK_TEXT_SCROLL = 12;
    static constexpr uint8_t CHUNK_NUMERIC_MODE = 13;
    static constexpr uint8_t CHUNK_MAX_LENGTH = 14;
    static constexpr uint8_t CHUNK_GAME_SPY_SYMBOLS = 15;
    static constexpr uint8_t CHUNK_FILE_NAME_SYMBOLS = 16;
    static constexpr uint8_t CHUNK_LOCAL_PLAYER_NAME = 17;
    // No selection end, no anchor, no length limit.
    static constexpr int NONE = -1;

    CUIEditBox() = default;
    CUIEditBox& operator=(CUIEditBox&&) = default;

    // The window's keys, then the box's settings; the text, cursor,
    // selection and view are not in a screen file. Reading either form
    // gives every state a new empty text object of its own.
    int SerializeTree(IDataTree* tree) override;
    int Serialize(IStructureSaver* saver) override;
    ~CUIEditBox() override = default;
    // Toggles the cursor's blink phase every 400 ms; always true.
    bool Update(const unsigned* time) override;
    // The whole text anew, the view and cursor at its start, no selection.
    void SetStateText(int state, const wchar_t* text) override;
    // The window, the selection under the text, the text, the cursor.
    void Visit(IUIVisitor* visitor) override;
    // A drag with the left button selects from the anchor.
    bool OnMouseMove(const CVec2* point, int buttons) override;
    // A left press places the cursor and the anchor.
    bool OnButtonDown(const CVec2* point, int buttons) override;
    // The window's answer, then as a press.
    bool OnRightButtonDown(const CVec2* point, int buttons) override;
    // Typing and editing while visible; false for a key the box leaves to
    // others.
    bool OnKey(int character, int key, bool down, int flags) override;
    // The parent hears of it; losing the focus drops the selection.
    void SetFocus(bool focus) override;
    // The keypad's Enter as Enter; others as a plain window.
    int ProcessMessage(SUIMessage* message) override;

    void SetCursor(int position);
    int GetCursor() const { return nCursor; }
    void SetSelection(int begin, int end) {
        nSelBegin = begin;
        nSelEnd = end;
    }
    // Either pointer may be null.
    void GetSelection(int* begin, int* end) const;
    void SetMaxLength(int length) { nMaxLength = length; }
    // Whether the box's filter lets the character be typed.
    bool AcceptsCharacter(int character) const;
    const std::wstring& GetText() const { return sText; }

protected:
    // What a key may have to put back when its result does not fit.
    struct SKeptEdit {
        std::wstring text;
        int cursor;
        bool fitted;
    };

    int TextLength() const;
    // The index brought inside 0 to the text's length.
    int Clamped(int64_t index) const;
    int ViewStart() const { return Clamped(nFirstVisible); }
    int CursorIndex() const { return Clamped(static_cast<int64_t>(nFirstVisible) + nCursor); }
    int CursorInView() const { return CursorIndex() - ViewStart(); }
    int VisibleLength() const { return TextLength() - ViewStart(); }
    // The view and the cursor moved inside the text, the cursor's place in
    // the text kept where it lies inside.
    void BringCursorIntoText();

    bool HasSelection() const { return nSelBegin != NONE && nSelBegin != nSelEnd; }
    void ClearSelection() { nSelBegin = nSelEnd = NONE; }
    // Erases the selected text and puts the cursor where it began; false
    // without a selection.
    bool DeleteSelection();

    // The current state's text layout; null when it has none.
    IGFXText* Layout();
    // The width of the first `count` characters in view; 0 without a layout.
    float Width(int count);
    float InnerWidth() const;
    // Puts the text from the first visible character into the current
    // state's text object.
    void ShowView();
    // Within the length limit and, unless the view scrolls, the box's width.
    bool Fits();
    // Moves the view, or without scrolling shortens the text, until the
    // cursor is in view.
    void ScrollToCursor();
    // Whether the text before the cursor in view fits the inner width.
    bool CursorFits();
    // The two ways of ScrollToCursor's stepping, found by halving the range
    // of steps; they leave the view on show.
    void ScrollRightToCursor();
    void TrimToCursor();

    // Keys. A typed text goes in at the cursor, over the selection.
    bool Type(const std::wstring& typed, const SKeptEdit& kept);
    // Whether the key's result does not fit where the kept text did, or
    // made the text longer.
    bool MustPutBack(const SKeptEdit& kept);
    // The text and cursor as before the key; the selection stays cleared.
    void PutBack(const SKeptEdit& kept);
    bool EditByKey(int key, int flags);
    bool EraseBeforeCursor();
    bool EraseAtCursor();
    void MoveLeft(int flags);
    void MoveRight(int flags);
    bool RestrictsCharacters() const { return bNumericMode || bGameSpySymbols || bFileNameSymbols; }

    // Mouse: the visible character whose boundary lies nearest left of x.
    int CharacterAt(float x);
    void PlaceCursorAt(const CVec2* point);

    // Drawing: a filled row of one line's height from `left` to `right`.
    void FillRow(IUIVisitor* visitor, float left, float right, DWORD colour);
    void DrawSelection(IUIVisitor* visitor);
    void DrawCursor(IUIVisitor* visitor);
    // Where a selection end lies in view: 0 for one scrolled out to the left.
    int SelectionEndInView(int end) const;

    // Saved forms: the states' own empty texts, then the view on show.
    void GiveStatesOwnTexts();
    // A saved game reads the states' text objects after the box, over
    // whatever the box gave them: the box gives its own at the first use
    // after such a read.
    void GiveStatesOwnTextsWhenDue();

    int nCursor = 0;
    bool bShowCursor = false;
    bool bFocus = false;
    unsigned nLastAnim = 0;
    int nSelBegin = NONE;
    int nSelEnd = NONE;
    DWORD nSelColor = 0xFF2E401B;
    int nSelAnchor = NONE;
    bool bNumericMode = false;
    bool bGameSpySymbols = false;
    bool bLocalPlayerName = false;
    bool bFileNameSymbols = false;
    int nMaxLength = NONE;
    std::wstring sText;
    int nFirstVisible = 0;
    bool bTextScroll = false;
    bool bOwnTextsDue = false;
};
