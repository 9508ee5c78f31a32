// Reads arbitrary bytes as a window, a static, a dialog with children or a
// colour text scroll, as a screen file's XML or as a saved game's chunk (the
// first byte chooses), then uses what was read through the window's
// interface, plays input and messages on it, logs entries in a scroll,
// copies it, and writes it back in both forms, so that wild values show
// under the sanitizers. A saved input may name a colour text entry too,
// whose strings are then used and which is written back.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <iterator>
#include <string>

#include "fuzz/KeptObjects.h"
#include "fuzz/WindowForms.h"
#include "kavio/xml/DataTreeXML.h"
#include "outside/screens/IUIVisitor.h"
#include "platform/com/ComError.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"
#include "ui/bridges/BasicBridges.h"
#include "ui/bridges/ColorTextScrollBridge.h"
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

// The entry that the input names when `withEntry`; null otherwise.
CRefPtr<CColorTextEntry> ReadSaved(const uint8_t* bytes, size_t size, IUIElement* window, bool withEntry,
                                   CKeptObjects& kept) {
    CRefPtr<CColorTextEntry> entry;
    SerializeSavedInput(Open(Bytes(bytes, bytes + size), &kept).Get(), window, entry, withEntry);
    return entry;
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

// Entries with and without either text, in the seeds' colour pairs and in
// pairs the scroll lacks, on either side.
struct SColorText {
    const wchar_t* header;
    const wchar_t* body;
    int colours;
};
constexpr SColorText COLOR_TEXTS[] = {{L"Anna:", L"Hello there", 0},
                                      {nullptr, L"A body alone", 1},
                                      {L"A header alone", nullptr, 2},
                                      {nullptr, nullptr, 0},
                                      {L"", L"", 1},
                                      {L"Far:", L"a pair past the last", 1000},
                                      {L"Before:", L"a pair before the first", -1},
                                      {L"Lowest:", L"", INT_MIN},
                                      {L"Highest:", nullptr, INT_MAX}};
// The states a scroll's text is set for; whichever it is, the whole log goes.
constexpr int LOG_STATES[] = {-1, 0};

// Many lines at any width: words, line breaks and a word longer than a line.
const std::wstring& LongText() {
    static const std::wstring text = [] {
        std::wstring words;
        for (int line = 0; line < 64; ++line)
            words += L"a line of chat that wraps\n";
        return words + std::wstring(2048, L'w');
    }();
    return text;
}

void Log(IUIColorTextScroll* scroll) {
    for (const SColorText& text : COLOR_TEXTS)
        scroll->AddColorText(text.header, text.body, text.colours);
    scroll->AddColorText(LongText().c_str(), LongText().c_str(), 0);
    scroll->AddColorText(nullptr, LongText().c_str(), 1);
}

// Replaces the log through the state text, places the window anew, which
// shows the top of the log, and logs and draws again.
void Relog(IUIColorTextScroll* scroll) {
    CTouchingVisitor visitor;
    for (int state : LOG_STATES) {
        scroll->SetStateText(state, L"Log cleared");
        scroll->Visit(&visitor);
    }
    scroll->SetStateText(0, LongText().c_str());
    scroll->Reposition(&PARENT_RECT);
    for (unsigned time : BLINK_TIMES)
        scroll->Update(&time);
    scroll->Visit(&visitor);
    Log(scroll);
    scroll->Visit(&visitor);
    scroll->Reposition(&PARENT_RECT);
    scroll->Visit(&visitor);
}

// Reads the entry's strings, shows its header as the window's text and, in
// a scroll, logs each of its bodies under it, with its top as the colour
// index, so that the input chooses that too.
void UseEntry(CColorTextEntry* entry, IUIElement* window, IUIColorTextScroll* scroll) {
    volatile size_t sum = std::wcslen(entry->header.c_str());
    for (const std::wstring& body : entry->bodies)
        sum = sum + std::wcslen(body.c_str());
    window->SetStateText(0, entry->header.c_str());
    for (size_t i = 0; scroll != nullptr && i < entry->bodies.size(); ++i)
        scroll->AddColorText(entry->header.c_str(), entry->bodies[i].c_str(), entry->top);
}

IUIElement* NewWindow(uint8_t form) {
    if ((form & WINDOW_SCROLL) != 0)
        return new CUIColorTextScrollBridge;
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
    const uint8_t form = data[0];
    COwnerPtr<IUIElement> window = NewWindow(form);
    auto* scroll = dynamic_cast<IUIColorTextScroll*>(window.Get());
    CKeptObjects kept(factory);
    CRefPtr<CColorTextEntry> entry;
    if ((form & WINDOW_SAVED) == 0) {
        ReadXML(data + 1, size - 1, window);
    } else {
        entry = ReadSaved(data + 1, size - 1, window, (form & WINDOW_ENTRY) != 0, kept);
        // Every rectangle of a saved static came from 32 bytes of the input.
        if ((form & (WINDOW_DIALOG | WINDOW_SCROLL)) == 0 &&
            CSubRectCount::Of(dynamic_cast<CSimpleWindow*>(window.Get())) * sizeof(SUISubRect) > size)
            __builtin_trap();
    }
    Use(window);
    if (entry)
        UseEntry(entry, window, scroll);
    if (scroll != nullptr)
        Log(scroll);
    Play(window);
    if (scroll != nullptr)
        Relog(scroll);
    COwnerPtr<IUIElement>(window->Duplicate()).Reset();
    if (FitsWriting(window))
        WriteTree([&](IDataTree* tree) { window->SerializeTree(tree); });
    Save([&](IStructureSaver* saver) { SerializeSavedInput(saver, window, entry, entry != nullptr); },
         factory);
    return 0;
}
