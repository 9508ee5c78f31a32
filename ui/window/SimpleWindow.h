#pragma once
// The base of every element of an interface screen: a rectangle placed in
// its parent's by its anchoring, showing one of its visual states (each with
// four appearances) and that state's text, exchanged with screen files and
// saved games. Windows are never handed out as such: each lives inside a
// bridge (ui/bridges/UIBridge.h), whose interface forwards to the virtual
// operations below, which controls replace and extend in this order.

#include <cstdint>
#include <string>

#include "base/Rect.h"
#include "base/RefCount.h"
#include "base/Vectors.h"
#include "ui/IManipulator.h"
#include "ui/IUIContainer.h"
#include "ui/window/WindowState.h"

class IDataTree;
class IGFX;
class IGFXTexture;
class IStructureSaver;
class IText;
class IUIVisitor;

class CSimpleWindow {
    // The editor's properties are the window's own fields.
    friend class CUIWindowManipulator;

public:
    // Chunks of the saved form; 13, 17 and 19 are unused, 20 is the container's.
    static constexpr uint8_t CHUNK_WINDOW_POS = 1;
    static constexpr uint8_t CHUNK_WINDOW_SIZE = 2;
    static constexpr uint8_t CHUNK_POSITION_FLAG = 3;
    static constexpr uint8_t CHUNK_ELEMENT_ID = 4;
    static constexpr uint8_t CHUNK_VISIBLE_FLAG = 5;
    static constexpr uint8_t CHUNK_ACTIVE_FLAG = 6;
    static constexpr uint8_t CHUNK_STATES = 7;
    static constexpr uint8_t CHUNK_CURRENT_STATE = 8;
    static constexpr uint8_t CHUNK_APPEARANCE = 9;
    static constexpr uint8_t CHUNK_BACKGROUND = 10;
    static constexpr uint8_t CHUNK_TEXT_ALIGN = 11;
    static constexpr uint8_t CHUNK_TEXT_COLOR = 12;
    static constexpr uint8_t CHUNK_FONT_SIZE = 14;
    static constexpr uint8_t CHUNK_HIGH_SOUND = 15;
    static constexpr uint8_t CHUNK_SCREEN_RECT = 16;
    static constexpr uint8_t CHUNK_TOOL_TIP = 18;
    static constexpr uint8_t CHUNK_BOUND_FLAG = 21;
    static constexpr uint8_t CHUNK_BOUND_RECT = 22;
    static constexpr uint8_t CHUNK_TEXT_POS = 23;
    static constexpr uint8_t CHUNK_RED_LINE = 24;
    static constexpr uint8_t CHUNK_SHADOW_COLOR = 25;
    static constexpr uint8_t CHUNK_SHADOW_SHIFT = 26;
    static constexpr uint8_t CHUNK_SHIFT_TEXT = 27;
    static constexpr uint8_t CHUNK_BLINK = 28;
    static constexpr uint8_t CHUNK_BLINK_START = 29;
    static constexpr uint8_t CHUNK_BLINK_COLOR = 30;
    static constexpr uint8_t CHUNK_BLINKING = 31;
    static constexpr uint8_t CHUNK_SINGLE_LINE = 32;
    static constexpr uint8_t CHUNK_BLINK_DURATION = 33;
    static constexpr uint8_t CHUNK_BLINK_COLOR_INDEX = 34;
    // Inside CHUNK_STATES, one per state in order.
    static constexpr uint8_t CHUNK_STATE = 1;
    // Visible flags: hidden, shown in three ways, and parked (drawn, but
    // taking no input).
    static constexpr int VISIBLE_HIDDEN = 0;
    static constexpr int VISIBLE_SHOWN = 1;
    static constexpr int VISIBLE_SHOWN_BEHIND = 2;
    static constexpr int VISIBLE_PARKED = 16;
    static constexpr int VISIBLE_SHOWN_ON_TOP = 17;

    // Touches no singleton: the module's factory builds one of each class
    // while it loads, before any exists.
    CSimpleWindow();
    // A bridge resets its window by assigning a new one.
    CSimpleWindow& operator=(CSimpleWindow&&) = default;

    // The screen file's keys; reading ends by setting up fonts and texts.
    virtual int SerializeTree(IDataTree* tree);
    // The saved game's chunks; reading leaves the text objects as saved.
    virtual int Serialize(IStructureSaver* saver);
    virtual ~CSimpleWindow() = default;
    // The per-frame step at `time` milliseconds; true while a slide moves the window.
    virtual bool Update(const unsigned* time);
    // The screen rectangle anew inside the parent's, by the anchoring.
    virtual void Reposition(const CTRect<float>* parent);
    // The text of that state, or of every state for -1, laid out to the
    // screen rectangle's width.
    virtual void SetStateText(int state, const wchar_t* text);
    // Empty for a state without text.
    virtual const wchar_t* GetStateText(int state);
    virtual void SetTextColor(DWORD colour);
    // The current state's tooltip while visible and not empty; null otherwise.
    virtual IText* GetToolTip(const CVec2* point, CTRect<float>* rect);
    virtual void SetStateToolTip(int state, const wchar_t* text);
    // The first state's four appearances.
    virtual void SetTexture(IGFXTexture* texture);
    virtual IGFXTexture* GetTexture();
    virtual void SetTextureCoords(const CTRect<float>* coords);
    // Either pointer may be null; the screen rectangle waits for Reposition.
    virtual void SetPlacement(const CVec2* position, const CVec2* size);
    virtual void SetElementID(int id);
    virtual void SetBoundRect(const CTRect<float>* rect);
    // The direct drawing pass; a plain window draws nothing there.
    virtual void Draw(IGFX* gfx);
    virtual void Visit(IUIVisitor* visitor);
    // Enabled and inside.
    virtual bool OnMouseOver(const CVec2* point);
    virtual bool OnMouseMove(const CVec2* point, int buttons);
    virtual bool OnButtonDown(const CVec2* point, int buttons);
    virtual bool OnButtonUp(const CVec2* point, int buttons);
    virtual bool OnRightButtonDown(const CVec2* point, int buttons);
    virtual bool OnRightButtonUp(const CVec2* point, int buttons);
    virtual bool OnMouseWheel(const CVec2* point, int buttons, float delta);
    virtual bool IsInside(const CVec2* point);
    virtual bool OnKey(int character, int key, bool down, int flags);
    virtual bool IsModal();
    virtual int GetElementID();
    // Each pointer may be null; answers the position flags.
    virtual int GetPlacement(CVec2* position, CVec2* size, CTRect<float>* screenRect);
    virtual int GetPositionFlag();
    // Holds the parent by an ordinary reference.
    virtual void SetParent(IUIContainer* parent);
    virtual IUIContainer* GetParent();
    // The combo box that lists this window as an item, as far as a saved
    // game's reading needs it: an item need not be a child, and the depth
    // check climbs through either link. The box sets and clears it
    // (ui/controls/ComboItems.h); it owns nothing.
    void SetItemHolder(IUIElement* box) { pItemHolder = box; }
    IUIElement* GetItemHolder() const { return pItemHolder; }
    // The window that cut this one off a saved game's tree for its depth,
    // as long as it holds it cut (ui/window/CutWindows.h); it owns nothing.
    // A cut window is refused wherever the read names it again, without a
    // walk over the tree below it.
    void SetCutBy(IUIElement* window) { pCutBy = window; }
    IUIElement* GetCutBy() const { return pCutBy; }
    virtual void SetFocus(bool focus);
    virtual void SetActive(bool enable);
    virtual bool IsActive();
    virtual void SetState(int state, bool notify);
    virtual int GetCurrentState();
    virtual bool IsVisible();
    virtual int GetVisibleFlag();
    virtual void ShowWindow(int visibleFlag);
    // Passes a message flagged UI_MESSAGE_PASS_UP to the parent and answers
    // its result; 0 for any other message or without a parent.
    virtual int ProcessMessage(SUIMessage* message);
    virtual IUIElement* Pick(const CVec2* point, int depth);
    virtual IManipulator* GetManipulator();
    // Both 0 for a state without text; each pointer may be null.
    virtual void GetTextSize(int state, int* width, int* height);

    // Fonts by "FontSize", text colours and indents, and every state's tooltip.
    void ApplyFontAndTexts();
    // Gives every state a text object with a text, in the medium font and
    // the window's width.
    void PrepareTextObjects();
    // Every appearance's rectangles become the whole screen rectangle.
    void FitSubRectsToWindow();
    // Copies everything but the manipulator into `target`, then sets up the
    // target's fonts and texts.
    void CopyWindow(CSimpleWindow* target);
    // The two halves of Visit: the current appearance's quads, clipped by
    // "BoundRect" when it is on, then the current state's text.
    void DrawBackground(IUIVisitor* visitor);
    void DrawWindowText(IUIVisitor* visitor);
    // Blinks for `duration` ms, or "BlinkTime" for 0, in "BlinkColor<index>".
    void StartBlink(unsigned duration, int colorIndex);
    // The look drawn now (UI_APPEARANCE_*).
    int GetAppearance() const { return nAppearance; }
    // A container that draws a child in a look of its choosing (the header
    // of a selected bar) sets it here; the window's state stays.
    void SetAppearance(int appearance) { nAppearance = appearance; }
    void SetBackground(bool background) { bBackground = background; }
    // Every appearance of the first state shows `texture` as the one
    // rectangle `rect`.
    void SetLook(IGFXTexture* texture, const SUISubRect& rect);
    // The text layout of that state; null when the state has none.
    IGFXText* GetTextLayout(int state);
    // Every state's layout indents its first line or not; the window's own
    // "RedLine", which it saves, stays as it is.
    void EnableTextIndent(bool indent);
    // The screen rectangle a container worked out for the window; the
    // appearances' rectangles stay as they were.
    void SetScreenRect(const CTRect<float>& rect) { oScreenRect = rect; }

protected:
    // This window as its bridge's interface; null outside a bridge.
    IUIElement* GetElement();
    // The state of that index; null when there is none. Inline: drawing asks
    // it two or three times per window and frame.
    CWindowState* FindState(int state) {
        return state >= 0 && static_cast<size_t>(state) < vStates.size()
                   ? &vStates[static_cast<size_t>(state)]
                   : nullptr;
    }
    // The states that an index names: that one, or all for -1.
    template <class F>
    void ForStates(int state, F action) {
        if (state == -1) {
            for (CWindowState& each : vStates)
                action(each);
        } else if (CWindowState* found = FindState(state)) {
            action(*found);
        }
    }

    CTRect<float> oScreenRect = {};
    int nPositionFlag = 0x11;
    CVec2 oWindowPos = {};
    CVec2 oWindowSize = {};
    int nElementID = -1;
    CRefPtr<IUIContainer> pParent;
    IUIElement* pItemHolder = nullptr;
    IUIElement* pCutBy = nullptr;
    bool bActiveFlag = true;
    int nVisibleFlag = 1;
    CWindowStates vStates;
    int nCurrentState = 0;
    int nAppearance = UI_APPEARANCE_NORMAL;
    bool bBackground = true;
    COwnerPtr<IManipulator> pManipulator;
    std::string sHighSound;
    int nTextAlign = 0x11;
    DWORD nTextColor = 0xFF9ACEB7;
    CVec2 oShiftText = {};
    int nFontSize = 1;
    CVec2 oTextPos = {};
    bool bRedLine = false;
    bool bSingleLine = false;
    DWORD nShadowColor = 0xFF000000;
    CVec2 oShadowShift = {};
    std::string sToolTip;
    CTRect<float> oBoundRect = {};
    bool bBoundFlag = false;
    int nBlink = 0;
    unsigned nBlinkStart = 0;
    DWORD nBlinkColor = 0xFF000000;
    bool bBlinking = false;
    unsigned nBlinkDuration = 0;
    int nBlinkColorIndex = 0;

    // {code, ElementID, param} to the parent's ProcessMessage; dropped
    // without a parent.
    void Notify(int32_t code, int32_t param);

private:
    // The appearance on show; null without states.
    CUIWindowSubState* CurrentLook();
    void ReadStates(IStructureSaver* saver);
    void WriteStates(IStructureSaver* saver);
    void DefaultTextColors();
    void WholeWindowSubRects();
};
