#pragma once
// What the scrolled containers' tests share: a real scroll bar of a screen
// file (back button, forward button and vertical slider) to put among a
// control's children, the slider's range read back from its saved form, the
// chunks of a saved form in the order they were written, and a visitor that
// keeps the order of everything drawn.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"
#include "tests/ui/window/ContainerTestSupport.h"
#include "ui/IUIButton.h"
#include "ui/IUIDialog.h"
#include "ui/IUIScrollBar.h"
#include "ui/IUISlider.h"
#include "ui/IUIStatic.h"
#include "ui/controls/UISlider.h"
#include "ui/window/ElementClasses.h"

namespace NScrollTest {

// A line of the fixed-width text layout.
constexpr int LINE = CFixedWidthGFXText::LINE_HEIGHT;
// Anchored to the right and the top, as a screen file puts a scroll bar.
constexpr int RIGHT_TOP = 0x13;
constexpr int SLIDER_ID = 3;

inline std::string Number(float value) {
    const auto whole = static_cast<int>(value);
    return static_cast<float>(whole) == value ? std::to_string(whole) : std::to_string(value);
}

inline std::string Pair(const char* key, const CVec2& value) {
    return std::string("<") + key + " x=\"" + Number(value.x) + "\" y=\"" + Number(value.y) + "\"/>";
}

// One child of a screen file; `keys` are more attributes, `inner` more
// elements.
inline std::string Item(int classID, int id, const CVec2& size, const std::string& keys = "",
                        const std::string& inner = "") {
    return "<item ClassTypeID=\"" + std::to_string(classID) + "\" ElementID=\"" + std::to_string(id) + "\" " +
           keys + ">" + Pair("WindowSize", size) + inner + "</item>";
}

// A scroll bar `width` wide whose file puts it away from where the control
// places it; its slider runs from -20 to 100 with the step 7 and sits at 50,
// so that a control's range shows in every value.
inline std::string MisplacedScrollBarItem(int id = 1, float width = 16) {
    const std::string slider =
        Item(CLASS_ID_UI_SLIDER, SLIDER_ID, {width, 20},
             R"(Min="-20" Max="100" Position="50" Step="7" Elevator_Width="4" Vertical="1")");
    return Item(CLASS_ID_UI_SCROLL_BAR, id, {width, 10}, "PositionFlag=\"" + std::to_string(RIGHT_TOP) + "\"",
                Pair("WindowPos", {7, 9}) + "<Children>" + Item(CLASS_ID_UI_BUTTON, 1, {width, 10}) +
                    Item(CLASS_ID_UI_BUTTON, 2, {width, 10}) + slider + "</Children>");
}

struct SSliderRange {
    int32_t min;
    int32_t max;
    int32_t position;
    int32_t step;
};

inline std::vector<int> Values(const SSliderRange& range) {
    return {range.min, range.max, range.position, range.step};
}

// The slider of the control's scroll bar (child 1) as its saved form holds
// it; all -1 without one.
inline SSliderRange SliderRange(IUIContainer* control, IObjectFactory* factory) {
    SSliderRange range = {-1, -1, -1, -1};
    auto* bar = dynamic_cast<IUIContainer*>(control->GetChild(1));
    IUIElement* slider = bar != nullptr ? bar->GetChild(SLIDER_ID) : nullptr;
    if (slider == nullptr)
        return range;
    const Bytes saved = SavedInChunkOne([&](IStructureSaver* saver) { slider->Serialize(saver); }, factory);
    InChunkOne(
        saved,
        [&](IStructureSaver* saver) {
            saver->DataChunk(CUISlider::CHUNK_MIN, &range.min, sizeof(range.min));
            saver->DataChunk(CUISlider::CHUNK_MAX, &range.max, sizeof(range.max));
            saver->DataChunk(CUISlider::CHUNK_POSITION, &range.position, sizeof(range.position));
            saver->DataChunk(CUISlider::CHUNK_STEP, &range.step, sizeof(range.step));
        },
        factory);
    return range;
}

inline CUISlider* SliderOf(IUIContainer* control) {
    auto* bar = dynamic_cast<IUIContainer*>(control->GetChild(1));
    return bar != nullptr ? dynamic_cast<CUISlider*>(bar->GetChild(SLIDER_ID)) : nullptr;
}

inline IUIScrollBar* BarOf(IUIContainer* control) {
    return dynamic_cast<IUIScrollBar*>(control->GetChild(1));
}

using SChunk = std::pair<int, Bytes>;

// The chunks one level down in `data`, in the order they lie there; empty
// when a length runs past the end.
inline std::vector<SChunk> ChunksIn(const Bytes& data) {
    std::vector<SChunk> chunks;
    size_t at = 0;
    while (at + 2 <= data.size()) {
        const int id = data[at];
        size_t length = data[at + 1];
        size_t header = 2;
        if ((length & 1) != 0) {
            if (at + 5 > data.size())
                return {};
            uint32_t word = 0;
            for (int i = 0; i < 4; ++i)
                word |= static_cast<uint32_t>(data[at + 1 + i]) << (8 * i);
            length = word >> 1;
            header = 5;
        } else {
            length >>= 1;
        }
        if (at + header + length > data.size())
            return {};
        chunks.emplace_back(id, Bytes(data.begin() + static_cast<std::ptrdiff_t>(at + header),
                                      data.begin() + static_cast<std::ptrdiff_t>(at + header + length)));
        at += header + length;
    }
    return chunks;
}

// What a control wrote inside chunk 1 of SavedInChunkOne's stream.
inline std::vector<SChunk> SavedChunks(const Bytes& saved) {
    for (const SChunk& main : ChunksIn(saved)) {
        if (main.first != 1)
            continue;
        for (const SChunk& outer : ChunksIn(main.second)) {
            if (outer.first == 1)
                return ChunksIn(outer.second);
        }
    }
    return {};
}

inline std::vector<int> ChunkIDs(const std::vector<SChunk>& chunks) {
    std::vector<int> ids;
    for (const SChunk& chunk : chunks)
        ids.push_back(chunk.first);
    return ids;
}

// A child that leaves its mark among the drawn texts.
class CMarkingWindow : public CSimpleWindow {
public:
    void Visit(IUIVisitor* visitor) override { visitor->DrawText(nullptr, &oScreenRect, 0, 0, nElementID); }
};
using CMarkingChild = CTUIBridge<IUIElement, CMarkingWindow>;

// Notes, besides what the recording visitor keeps, what came in which order:
// "rects" or the text's flags.
class COrderedVisitor : public CRecordingVisitor {
public:
    void DrawRects(IGFXTexture* texture, int mode, const SDrawRect* rects, int count) override {
        vOrder.emplace_back("rects");
        CRecordingVisitor::DrawRects(texture, mode, rects, count);
    }
    void DrawText(IGFXText* text, const CTRect<float>* rect, int offset, DWORD colour, int flags) override {
        vOrder.push_back("text " + std::to_string(flags));
        CRecordingVisitor::DrawText(text, rect, offset, colour, flags);
    }

    std::vector<std::string> vOrder;
};

inline std::vector<float> ScreenEdges(IUIElement* window) {
    CTRect<float> rect = {};
    window->GetPlacement(nullptr, nullptr, &rect);
    return Edges(rect);
}

// A run of `count` letters, so that a wrap width shows in the line count.
inline std::wstring Letters(int count) {
    std::wstring text;
    for (int i = 0; i < count; ++i)
        text += static_cast<wchar_t>(L'a' + i % 26);
    return text;
}

class CScrollFixture : public CWindowFixture {
protected:
    CScrollFixture() { AddUIModuleClasses(); }

    // Held by the test.
    template <class T>
    T* Hold(T* window) {
        vHeld.emplace_back(window);
        return window;
    }

    std::vector<COwnerPtr<IUIElement>> vHeld;
};

}  // namespace NScrollTest
