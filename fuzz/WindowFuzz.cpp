// Reads arbitrary bytes as a window, a static or a dialog with children, as
// a screen file's XML or as a saved game's chunk (the first byte chooses),
// then uses what was read through the window's interface, plays input and
// messages on it, copies it, and writes it back in both forms, so that wild
// values show under the sanitizers.

#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <iterator>
#include <vector>

#include "fuzz/WindowForms.h"
#include "kavio/xml/DataTreeXML.h"
#include "outside/screens/IUIVisitor.h"
#include "platform/com/ComError.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"
#include "ui/bridges/BasicBridges.h"
#include "ui/window/ElementClasses.h"
#include "ui/window/MultipleWindow.h"

namespace {

// The parent the window is placed in, a screen of the program's usual size.
constexpr CTRect<float> PARENT_RECT = {0, 0, 800, 600};
// A tiled area makes up to 65536 rectangles from a few bytes of XML; writing
// that many back as XML takes seconds and tells no more than a few thousand.
constexpr size_t MAX_WRITTEN_SUB_RECTS = 4096;
// A saved game may hand one child to many containers, so that a small input
// names a tree of millions of windows; XML writes each where it stands.
constexpr size_t MAX_WRITTEN_WINDOWS = 1024;

// The rectangles of a window's appearances, which no interface tells. The
// states are the window base's own: a pointer to that member reaches them in
// a window of any class.
class CSubRectCount : public CSimpleWindow {
public:
    static size_t Of(CSimpleWindow* window) {
        const CWindowStates CSimpleWindow::*states = &CSubRectCount::vStates;
        size_t count = 0;
        for (const CWindowState& state : window->*states) {
            for (const CUIWindowSubState& subState : state.subStates)
                count += subState.subRects.size();
        }
        return count;
    }
};

// Every window of a tree and its rectangles, each counted where XML writes
// it; the walk ends once either bound is passed.
struct SWrittenSize {
    size_t windows = 0;
    size_t subRects = 0;

    bool Fits() const { return windows <= MAX_WRITTEN_WINDOWS && subRects <= MAX_WRITTEN_SUB_RECTS; }

    void Add(IUIElement* window) {
        ++windows;
        if (auto* simple = dynamic_cast<CSimpleWindow*>(window))
            subRects += CSubRectCount::Of(simple);
        auto* container = dynamic_cast<CMultipleWindow*>(window);
        for (int i = 0; container != nullptr && Fits(); ++i) {
            IUIElement* child = container->GetChildByIndex(i);
            if (child == nullptr)
                break;
            Add(child);
        }
    }
};

bool FitsWriting(IUIElement* window) {
    SWrittenSize size;
    size.Add(window);
    return size.Fits();
}

void ReadXML(const uint8_t* text, size_t size, IUIElement* window) {
    try {
        CRefPtr<IDataTree> tree = CreateDataTreeXML(MemoryStream(text, size), DTM_READ, WINDOW_ROOT);
        window->SerializeTree(tree);
    } catch (const _com_error&) {
        // A document that does not parse; its readers report the failure.
    }
}

// The objects a saved game's reader made, kept to the end of the run. A
// damaged save can hold a container that no other window lists; as any
// container nobody owns, it and its children keep each other alive. Owning
// each window once at the end empties the ones nobody owns, which lets them go.
class CKeptObjects : public IObjectFactory {
public:
    explicit CKeptObjects(IObjectFactory* common) : pCommon(common) {}
    CKeptObjects(const CKeptObjects&) = delete;
    CKeptObjects& operator=(const CKeptObjects&) = delete;
    ~CKeptObjects() {
        for (const CRefPtr<IRefCount>& object : vMade) {
            if (IUIElement* window = AsUIElement(object))
                COwnerPtr<IUIElement>(window).Reset();
        }
    }

    IRefCount* CreateObject(int typeID) override {
        IRefCount* object = pCommon->CreateObject(typeID);
        if (object != nullptr)
            vMade.emplace_back(object);
        return object;
    }
    void RegisterType(int typeID, ObjectCreator creator) override { pCommon->RegisterType(typeID, creator); }
    void RegisterFactory(IObjectFactory* factory) override { pCommon->RegisterFactory(factory); }
    int GetNumTypes() override { return pCommon->GetNumTypes(); }
    void GetTypes(SObjectTypeEntry* entries, int capacity) override { pCommon->GetTypes(entries, capacity); }
    int GetObjectTypeID(IRefCount* object) override { return pCommon->GetObjectTypeID(object); }

private:
    IObjectFactory* pCommon;
    std::vector<CRefPtr<IRefCount>> vMade;
};

void ReadSaved(const uint8_t* bytes, size_t size, IUIElement* window, CKeptObjects& kept) {
    SerializeWindowChunk(Open(Bytes(bytes, bytes + size), &kept).Get(), window);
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

// A container's commands to the child named by the first parameter, with a
// value for the second: states, showing, enabling, modality and blinking.
// The modality ends last, so that the input after the messages takes the
// ordinary routing.
constexpr int32_t CHILD_COMMANDS[] = {0x10000, 0x10001, 0x10002, 0x10010, 0x10020, 0x10030, 0x10050,
                                      0x10060, 0x10070, 0x10090, 0x10100, 0x10110, 0x10080};
constexpr int32_t COMMAND_VALUES[] = {1, 0, 512, 768, 16, 0x00020064, -1};
// Messages beside the commands: a state change from the element that
// resets the input module, one passed straight up, one to the parent, one
// from a child and one offered to the children.
constexpr SUIMessage OTHER_MESSAGES[] = {{0x20010000, 31416, 0},
                                         {0x40000001, 21, 0},
                                         {0x10000005, 22, 1},
                                         {0x20010002, 23, 2},
                                         {0x00000777, 24, 3}};
// Showing flags: hide, show, park, show making the parent modal and ending
// it. Each is given at its real time, and the window then steps through its
// slide at the times after it.
constexpr int SHOW_FLAGS[] = {0, 1, 16, 512, 768, 1};
constexpr unsigned SHOW_TIMES[] = {1000, 1050, 1100, 1400, 1450, 5000};
constexpr unsigned SLIDE_STEPS[] = {0, 60, 199, 200, 1000};

// Moves the pointer over the window, pressing and releasing.
void Press(IUIElement* window) {
    for (const CVec2& point : POINTS) {
        window->OnMouseMove(&point, 0);
        window->OnButtonDown(&point, 1);
        window->OnMouseMove(&point, 1);
        window->OnButtonUp(&point, 1);
    }
}

// The second button, the wheel, picking and tooltips at every point, and
// keys pressed and released.
void Point(IUIElement* window) {
    for (const CVec2& point : POINTS) {
        window->OnMouseMove(&point, 2);
        window->OnRightButtonDown(&point, 2);
        window->OnRightButtonUp(&point, 2);
        window->OnMouseWheel(&point, 0, 1);
        window->OnMouseWheel(&point, 0, -1);
        for (int depth = 0; depth < 3; ++depth)
            window->Pick(&point, depth);
        CTRect<float> rect = {};
        window->GetToolTip(&point, &rect);
    }
    for (bool down : {true, false}) {
        window->OnKey('a', 0x41, down, 0);
        window->OnKey(0, 0x0D, down, 1);
    }
}

// Every command for every seed child, each with a value of its own, and the
// other messages.
void Message(IUIElement* window) {
    size_t value = 0;
    for (int32_t code : CHILD_COMMANDS) {
        for (int32_t id : SEED_CHILD_IDS) {
            SUIMessage message = {code, id, COMMAND_VALUES[value++ % std::size(COMMAND_VALUES)]};
            window->ProcessMessage(&message);
        }
    }
    for (SUIMessage message : OTHER_MESSAGES)
        window->ProcessMessage(&message);
}

void Show(IUIElement* window) {
    CFakeGameTimer* timer = WindowManagers().managers.pTimer.Get();
    for (size_t i = 0; i < std::size(SHOW_FLAGS); ++i) {
        timer->nRealTime = SHOW_TIMES[i];
        window->ShowWindow(SHOW_FLAGS[i]);
        for (unsigned step : SLIDE_STEPS) {
            const unsigned time = SHOW_TIMES[i] + step;
            window->Update(&time);
        }
    }
}

// Draws the window and moves the pointer over it, pressing and releasing;
// then the rest of the input, the messages that reach its children, and
// showing and hiding it, pressing again once the messages may have changed
// its modality.
void Play(IUIElement* window) {
    CTouchingVisitor visitor;
    window->Visit(&visitor);
    Press(window);
    for (unsigned time : BLINK_TIMES)
        window->Update(&time);
    window->Visit(&visitor);
    Point(window);
    Message(window);
    Press(window);
    Show(window);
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

IUIElement* NewWindow(uint8_t form) {
    if ((form & WINDOW_DIALOG) != 0)
        return new CUIDialogBridge;
    return new CUIStaticBridge;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 0x7FFFFFFF)
        return 0;
    IObjectFactory* factory = WindowManagers().factory;
    WindowManagers().StartRun();
    // Owned, as a screen owns its windows: a container's children hold it by
    // ordinary references, which alone would keep the tree alive.
    COwnerPtr<IUIElement> window = NewWindow(data[0]);
    CKeptObjects kept(factory);
    if ((data[0] & WINDOW_SAVED) == 0) {
        ReadXML(data + 1, size - 1, window);
    } else {
        ReadSaved(data + 1, size - 1, window, kept);
        // Every rectangle of a saved static came from 32 bytes of the input.
        if ((data[0] & WINDOW_DIALOG) == 0 &&
            CSubRectCount::Of(dynamic_cast<CSimpleWindow*>(window.Get())) * sizeof(SUISubRect) > size)
            __builtin_trap();
    }
    Use(window);
    Play(window);
    COwnerPtr<IUIElement>(window->Duplicate()).Reset();
    if (FitsWriting(window))
        WriteTree([&](IDataTree* tree) { window->SerializeTree(tree); });
    Save([&](IStructureSaver* saver) { SerializeWindowChunk(saver, window); }, factory);
    return 0;
}
