// Reads arbitrary bytes as a static window, as a screen file's XML or as a
// saved game's chunk (the first byte chooses), then uses what was read
// through the window's interface, copies it, and writes it back in both
// forms, so that wild values show under the sanitizers.

#include <cstddef>
#include <cstdint>
#include <cwchar>

#include "fuzz/WindowForms.h"
#include "kavio/xml/DataTreeXML.h"
#include "outside/screens/IUIVisitor.h"
#include "platform/com/ComError.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace {

// The parent the window is placed in, a screen of the program's usual size.
constexpr CTRect<float> PARENT_RECT = {0, 0, 800, 600};
// A tiled area makes up to 65536 rectangles from a few bytes of XML; writing
// that many back as XML takes seconds and tells no more than a few thousand.
constexpr size_t MAX_WRITTEN_SUB_RECTS = 4096;

void ReadXML(const uint8_t* text, size_t size, IUIElement* window) {
    try {
        CRefPtr<IDataTree> tree = CreateDataTreeXML(MemoryStream(text, size), DTM_READ, WINDOW_ROOT);
        window->SerializeTree(tree);
    } catch (const _com_error&) {
        // A document that does not parse; its readers report the failure.
    }
}

void ReadSaved(const uint8_t* bytes, size_t size, CFuzzedStatic* window) {
    SerializeWindowChunk(Open(Bytes(bytes, bytes + size), WindowManagers().factory).Get(), window);
    // Every stored rectangle came from 32 bytes of the input.
    if (window->CountSubRects() * sizeof(SUISubRect) > size)
        __builtin_trap();
}

// Reads every value a window hands over for drawing.
class CTouchingVisitor : public IUIVisitor {
public:
    void DrawRects(IGFXTexture*, int, const SDrawRect* rects, int count) override {
        for (int i = 0; i < count; ++i)
            fSum = fSum + rects[i].left + rects[i].bottom + rects[i].u1 + rects[i].v2;
    }
    void DrawText(IGFXText* text, const CTRect<float>* rect, int offset, DWORD, int) override {
        fSum = fSum + rect->x1 + rect->y2 + static_cast<float>(offset) +
               static_cast<float>(text->GetLineCount());
    }
    void DrawLater(IUIElement*) override {}

private:
    volatile float fSum = 0;
};

// Points over and around the placed window, where the hit test reads its mask.
constexpr CVec2 POINTS[] = {{0, 0}, {400, 300}, {800, 600}, {-1, 5}, {16, 24}, {176, 56}};
constexpr unsigned BLINK_TIMES[] = {0, 1, 1000000};

// Draws the window and moves the pointer over it, pressing and releasing.
void Play(IUIElement* window) {
    CTouchingVisitor visitor;
    window->Visit(&visitor);
    for (const CVec2& point : POINTS) {
        window->OnMouseMove(&point, 0);
        window->OnButtonDown(&point, 1);
        window->OnMouseMove(&point, 1);
        window->OnButtonUp(&point, 1);
    }
    for (unsigned time : BLINK_TIMES)
        window->Update(&time);
    window->Visit(&visitor);
}

// Reads every text and size the window answers, places it, and sets its
// placement and texts anew, so that a value the reader placed wrongly shows.
void Use(IUIElement* window) {
    volatile size_t sum = 0;
    CVec2 position = {};
    CVec2 size = {};
    CTRect<float> screenRect = {};
    window->GetPlacement(&position, &size, &screenRect);
    for (int state = 0; state <= window->GetCurrentState(); ++state) {
        int width = 0;
        int height = 0;
        window->GetTextSize(state, &width, &height);
        sum = sum + std::wcslen(window->GetStateText(state)) + static_cast<size_t>(width) +
              static_cast<size_t>(height);
    }
    window->Reposition(&PARENT_RECT);
    if (IText* toolTip = window->GetToolTip(nullptr, &screenRect))
        sum = sum + static_cast<size_t>(toolTip->GetLength());
    window->SetPlacement(&position, &size);
    window->SetStateText(-1, L"x");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 0x7FFFFFFF)
        return 0;
    IObjectFactory* factory = WindowManagers().factory;
    CRefPtr<CFuzzedStatic> window = new CFuzzedStatic;
    if ((data[0] & 1) == WINDOW_XML)
        ReadXML(data + 1, size - 1, window);
    else
        ReadSaved(data + 1, size - 1, window);
    Use(window);
    Play(window);
    CRefPtr<IUIElement>(window->Duplicate()).Reset();
    if (window->CountSubRects() <= MAX_WRITTEN_SUB_RECTS)
        WriteTree([&](IDataTree* tree) { window->SerializeTree(tree); });
    Save([&](IStructureSaver* saver) { SerializeWindowChunk(saver, window); }, factory);
    return 0;
}
