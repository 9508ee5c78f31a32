#pragma once
// The medals grid: each medal a picture with its name centred below it,
// laid out in rows from left to right inside a margin and moved up and down
// by the scroll bar child (element identifier 1). Each time the control is
// shown it makes its content anew from the game database's medal
// description MEDAL_NAME, shown MEDALS_SHOWN times; a press on a medal's
// picture or name tells the parent which medal it was
// (UI_MEDAL_CHOSEN_MESSAGE).
//
// Children: the scroll bar, then for medal i its picture (element
// identifier 10 + 2i) and its caption (11 + 2i), statics that the grid
// makes. Scrolling shows, hides and clips the children where the layout
// put them: a picture is cut at the margins, a caption is drawn clipped.
//
// Two choices of the layout: the next column starts at x + w + "HSubSpace"
// in control coordinates, so that a control lays out alike wherever it
// sits; and the scroll range reaches the bottom of the last row, so that
// the last row can be scrolled into view.

#include <cstdint>
#include <vector>

#include "base/Rect.h"
#include "base/RefCount.h"
#include "ui/IUIScrollBar.h"
#include "ui/window/MultipleWindow.h"

class IGFXTexture;

constexpr int CLASS_ID_UI_MEDALS = 0x10001114;

// To the parent when a medal is pressed: {code, medal index, 0}.
constexpr int32_t UI_MEDAL_CHOSEN_MESSAGE = 0x40200300;

class CUIMedals : public CMultipleWindow {
public:
    // Chunks of the saved form; chunk 2 is not used.
    static constexpr uint8_t CHUNK_CONTAINER = 1;
    static constexpr uint8_t CHUNK_SCROLL_BAR = 3;
    static constexpr uint8_t CHUNK_LEFT_RIGHT_SPACE = 4;
    static constexpr uint8_t CHUNK_H_SUB_SPACE = 5;
    static constexpr uint8_t CHUNK_V_SUB_SPACE = 6;
    static constexpr uint8_t CHUNK_COLUMN_START = 7;
    static constexpr uint8_t CHUNK_ROW_GAP = 8;
    static constexpr uint8_t CHUNK_MEDAL_COUNT = 9;
    static constexpr uint8_t CHUNK_TEXTURE_RECTS = 10;
    static constexpr uint8_t CHUNK_V_TEXT_SPACE = 11;

    static constexpr int SCROLL_BAR_ID = 1;
    static constexpr int FIRST_MEDAL_ID = 10;
    static constexpr const char* MEDAL_NAME = "medals\\1\\1";
    static constexpr int MEDALS_SHOWN = 10;

    CUIMedals() = default;
    CUIMedals& operator=(CUIMedals&&) = default;

    // The container's keys, then "LeftRightSpace", "HSubSpace", "VSubSpace"
    // and "VTextSpace"; reading then takes the scroll bar from the children.
    int SerializeTree(IDataTree* tree) override;
    int Serialize(IStructureSaver* saver) override;
    ~CUIMedals() override = default;
    // The scroll bar along the right edge and as high as the control, then
    // the container's placing; the children keep their scrolled places.
    void Reposition(const CTRect<float>* parent) override;
    // Nothing while the visible flag is 0; the window's look, then the
    // shown children, each caption's text clipped to the margins.
    void Visit(IUIVisitor* visitor) override;
    // Stores the flag (no slide); any flag but 0 makes the grid anew, also
    // when the control already shows. A missing description, name or
    // picture leaves the grid empty.
    void ShowWindow(int visibleFlag) override;
    // The scroll bar's reports and the medals' presses; the rest is the
    // container's.
    int ProcessMessage(SUIMessage* message) override;

    int GetMedalCount() const { return nMedalCount; }

protected:
    CRefPtr<IUIScrollBar> pScrollBar;
    int nLeftRightSpace = 4;
    int nVTextSpace = 5;
    int nHSubSpace = 10;
    int nVSubSpace = 10;
    // Kept for saved games; nothing reads them.
    int nColumnStart = 0;
    int nRowGap = 0;
    int nMedalCount = 0;
    // Each picture's texture rectangle before any cut.
    std::vector<CTRect<float>> vTextureRects;

private:
    // Every child but the scroll bar goes, and the bar goes back to 0.
    void EmptyGrid();
    // A picture `imageRect.x1` x `imageRect.y1` points large showing the
    // texture rectangle (0, 0, x2, y2), and the text below it.
    void AddMedal(IGFXTexture* texture, const CTRect<float>& imageRect, const wchar_t* text);
    // The medals in rows, and the scroll range over them.
    void LayOut();
    // Shows what lies between the margins at the scroll bar's position,
    // cutting pictures at the margins, and hides the rest.
    void ShowScrolledMedals();
};
