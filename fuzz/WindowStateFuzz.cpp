// Reads arbitrary bytes as a window state, as a screen file's XML or as a
// saved game's chunk (the first byte chooses), then uses every appearance's
// rectangles and resources and writes the state back in both forms, so that
// wild values show under the sanitizers.

#include <cstddef>
#include <cstdint>

#include "fuzz/WindowStateForms.h"
#include "kavio/xml/DataTreeXML.h"
#include "platform/com/ComError.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace {

// A window's width for laying out the state's text.
constexpr int TEXT_WIDTH = 64;
// A tiled area makes up to 65536 rectangles from a few bytes of XML; writing
// that many back as XML takes seconds and tells no more than a few thousand.
constexpr size_t MAX_WRITTEN_SUB_RECTS = 4096;

size_t CountSubRects(const CWindowState& state) {
    size_t count = 0;
    for (const CUIWindowSubState& subState : state.subStates)
        count += subState.subRects.size();
    return count;
}

void ReadXML(const uint8_t* text, size_t size, CWindowState& state) {
    try {
        CRefPtr<IDataTree> tree = CreateDataTreeXML(MemoryStream(text, size), DTM_READ, "base");
        SerializeStateElement(tree, state);
    } catch (const _com_error&) {
        // A document that does not parse; its readers report the failure.
    }
}

void ReadSaved(const uint8_t* bytes, size_t size, CWindowState& state) {
    SerializeStateChunk(Open(Bytes(bytes, bytes + size), WindowStateManagers().factory).Get(), state);
    // Every stored rectangle came from 32 bytes of the input.
    if (CountSubRects(state) * sizeof(SUISubRect) > size)
        __builtin_trap();
}

// Touches every rectangle and every resource the state holds, so that one
// the reader placed wrongly shows under the sanitizers.
void Use(CWindowState& state) {
    volatile float sum = 0;
    for (CUIWindowSubState& subState : state.subStates) {
        for (const SUISubRect& rect : subState.subRects)
            sum = sum + rect.x1 + rect.y1 + rect.x2 + rect.y2 + rect.u1 + rect.v1 + rect.u2 + rect.v2;
        if (subState.texture)
            sum = sum + static_cast<float>(subState.texture->GetWidth(0) + subState.texture->GetHeight(0));
        if (subState.mask)
            sum = sum + static_cast<float>(subState.mask->GetMaskData()->width);
    }
    if (state.text) {
        state.text->SetWidth(TEXT_WIDTH);
        sum = sum + static_cast<float>(state.text->GetLineCount()) + state.text->GetTextWidth(-1);
    }
    if (state.toolTipText)
        sum = sum + static_cast<float>(state.toolTipText->GetLength());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 0x7FFFFFFF)
        return 0;
    IObjectFactory* factory = WindowStateManagers().factory;
    CWindowState state;
    if ((data[0] & 1) == WINDOW_STATE_XML)
        ReadXML(data + 1, size - 1, state);
    else
        ReadSaved(data + 1, size - 1, state);
    Use(state);
    if (CountSubRects(state) <= MAX_WRITTEN_SUB_RECTS)
        WriteTree([&](IDataTree* tree) { SerializeStateElement(tree, state); });
    Save([&](IStructureSaver* saver) { SerializeStateChunk(saver, state); }, factory);
    return 0;
}
