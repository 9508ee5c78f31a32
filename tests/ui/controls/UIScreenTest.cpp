// The screen as the interface-screens module drives it: loaded by name or
// by path, placed, clicked, sent messages and emptied of the ones no window
// took, asked for the OK box, and kept in a saved game.
#include "ui/controls/UIScreen.h"

#include <gtest/gtest.h>

#include <climits>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IGlobalVars.h"
#include "kavio/ISaveLoadSystem.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingFolder.h"
#include "tests/ui/controls/ExposedScreen.h"
#include "tests/ui/window/ContainerTestSupport.h"
#include "ui/IUIButton.h"
#include "ui/IUIDialog.h"
#include "ui/IUIStatic.h"
#include "ui/bridges/ConsoleBridge.h"
#include "ui/bridges/MessageBoxBridge.h"
#include "ui/bridges/ScreenBridge.h"
#include "ui/window/WindowDepth.h"

namespace {

constexpr int32_t TOGGLE_CONSOLE = 0x200050;
constexpr int32_t LINE_OPENED = 0x200100;
constexpr int32_t LINE_CLOSED = 0x200101;
constexpr int32_t RESET_KEY_FLAGS = 0x9999;
// Both chat codes carry the 0x40000000 bit, yet unlike the other codes with that bit they are not
// queued for the module themselves. The screen opens its chat line and queues LINE_OPENED under
// its own identifier.
constexpr int32_t CHAT_TO_ALL = 0x40200051;
constexpr int32_t CHAT_TO_ALLIES = 0x40200052;
constexpr int32_t BEGIN_MODAL = 0x10090;
// Differs from CHILD_ID and from the 6 sent as a parameter below, so a queued pair shows whether
// the screen itself or somebody else is named in it.
constexpr int SCREEN_ID = 90;
constexpr int CHILD_ID = 5;
constexpr char OK_BOX_PATH[] = "UI\\OkMessageBox.xml";
constexpr char TO_EVERYONE_VARIABLE[] = "bMessagesToEveryone";

// Notes each pointer call with the button word it was given.
class CPointerWindow : public CSimpleWindow {
public:
    bool OnMouseMove(const CVec2*, int buttons) override { return Note("move", buttons); }
    bool OnButtonDown(const CVec2*, int buttons) override { return Note("down", buttons); }
    bool OnButtonUp(const CVec2*, int buttons) override { return Note("up", buttons); }
    bool OnRightButtonDown(const CVec2*, int buttons) override { return Note("right down", buttons); }
    bool OnRightButtonUp(const CVec2*, int buttons) override { return Note("right up", buttons); }

    std::vector<std::string> vCalls;

private:
    // Records the operation and the button word as one string, such as "right down 3", and reports
    // the call as handled. The point is not recorded, so tests of positions need another means.
    bool Note(const char* operation, int buttons) {
        vCalls.push_back(std::string(operation) + " " + std::to_string(buttons));
        return true;
    }
};

using CPointerChild = CTUIBridge<IUIElement, CPointerWindow>;

// Takes the one code it is told to, and on another tells its parent a
// message of its own while the parent is still busy with the first.
class CMessageWindow : public CSimpleWindow {
public:
    // The copy is stored before anything else happens, so vReceived keeps the order of arrival
    // even when the parent, told something at the trigger, sends a message back down into this
    // window.
    int ProcessMessage(SUIMessage* message) override {
        vReceived.push_back(*message);
        // A window that was not added to a screen has no parent, and then the trigger does
        // nothing.
        if (message->code == nTrigger && GetParent() != nullptr) {
            // The message lives on the stack and names this window as its sender through param1.
            // It is gone once this call returns, so a parent that wants it later has to keep a
            // copy.
            SUIMessage told = {nTold, nElementID, 0};
            GetParent()->ProcessMessage(&told);
        }
        return message->code == nTaken ? 1 : 0;
    }

    // No test sends the code -1, so a child left at these defaults takes nothing and tells its
    // parent nothing. It still records what it was offered.
    int32_t nTaken = -1;
    int32_t nTrigger = -1;
    int32_t nTold = 0;
    std::vector<SUIMessage> vReceived;
};

using CMessageChild = CTUIBridge<IUIElement, CMessageWindow>;

// Hands out the common factory's identifiers, with one class saved as
// another: a saved game whose reference names an object of the wrong kind.
class CRenamingFactory final : public IObjectFactory {
public:
    // Keeps a plain pointer and takes no reference, so the common factory must outlive this one.
    CRenamingFactory(IObjectFactory* common, int from, int to) : pCommon(common), nFrom(from), nTo(to) {}

    // Creation passes the identifier through unchanged. The renaming applies just to the question
    // which class an existing object has, and that is what a save asks.
    IRefCount* CreateObject(int typeID) override { return pCommon->CreateObject(typeID); }
    // Registrations are dropped, so nothing done through this wrapper can alter the common factory
    // that the fixture goes on using.
    void RegisterType(int, ObjectCreator) override {}
    void RegisterFactory(IObjectFactory*) override {}
    int GetNumTypes() override { return pCommon->GetNumTypes(); }
    void GetTypes(SObjectTypeEntry* entries, int capacity) override { pCommon->GetTypes(entries, capacity); }
    // With from as the message box class and to as the dialog class, a message box is reported as
    // a dialog, and an object of another class keeps its own identifier.
    int GetObjectTypeID(IRefCount* object) override {
        const int id = pCommon->GetObjectTypeID(object);
        return id == nFrom ? nTo : id;
    }

private:
    IObjectFactory* pCommon;
    int nFrom;
    int nTo;
};

using Queued = std::vector<std::pair<int, int>>;

// Builds one child entry of a screen file. Numbers and the text key go in as they are, without
// escaping, so a key must not contain characters that mean something in XML.
std::string ScreenItem(int classID, int id, int x, int y, int width, int height,
                       const char* textKey = nullptr) {
    std::string item = "<item ClassTypeID=\"" + std::to_string(classID) + "\" ElementID=\"" +
                       std::to_string(id) + "\"><WindowPos x=\"" + std::to_string(x) + "\" y=\"" +
                       std::to_string(y) + "\"/><WindowSize x=\"" + std::to_string(width) + "\" y=\"" +
                       std::to_string(height) + "\"/>";
    // The states are left out entirely without a key, which gives a window that has no text from
    // the file.
    if (textKey != nullptr)
        item += std::string("<States><item><TextKey>") + textKey + "</TextKey></item></States>";
    return item + "</item>";
}

// A screen file; its own place is the one a Reposition overrides.
std::string ScreenFile(const std::string& root, int id, const std::string& children) {
    // The root's name is a parameter because the two ways of loading accept different roots. It
    // must be the same in the opening and the closing tag, so both come from the one argument.
    return "<" + root + " ElementID=\"" + std::to_string(id) +
           "\"><WindowPos x=\"5\" y=\"5\"/><WindowSize x=\"1\" y=\"1\"/><Children>" + children +
           "</Children></" + root + ">";
}

// Two buttons and a text, as the game's OK box has them.
std::string OkBoxFile() {
    // Tests rely on these identifiers: 40 is how the box shows in a screen's child order, 1 is the
    // button that ends up reading "OK", and 3 is the text that receives the message.
    return R"(<base ElementID="40"><WindowPos x="100" y="100"/><WindowSize x="400" y="200"/><Children>)" +
           ScreenItem(CLASS_ID_UI_BUTTON, 1, 10, 10, 50, 20, "ui_left") +
           ScreenItem(CLASS_ID_UI_BUTTON, 2, 70, 10, 50, 20, "ui_right") +
           ScreenItem(CLASS_ID_UI_STATIC, 3, 130, 10, 200, 20, "ui_question") + "</Children></base>";
}

// The form in which a saved game holds a narrow string: its length in chunk 1, then its characters
// in chunk 2 without a terminator.
Bytes TextForm(const std::string& text) {
    return Concat(
        {Chunk(1, Int32(static_cast<int32_t>(text.size()))), Chunk(2, Bytes(text.begin(), text.end()))});
}
// The length counts characters, not bytes. L"typed" is saved with the length 5, followed by ten
// bytes of UTF-16.
Bytes WideForm(const std::wstring& text) {
    return Concat({Chunk(1, Int32(static_cast<int32_t>(text.size()))), Chunk(2, Utf16(text))});
}

CUIScreen::SAcknowledgment Acknowledgment(const wchar_t* text, DWORD color, unsigned time) {
    CUIScreen::SAcknowledgment line;
    line.text = text;
    line.color = color;
    line.time = time;
    return line;
}

// A missing container, child or text all give "(none)", so a failed comparison prints a readable
// value instead of crashing on a null pointer.
std::wstring Text(IUIContainer* container, int id) {
    IUIElement* child = container != nullptr ? container->GetChild(id) : nullptr;
    const wchar_t* text = child != nullptr ? child->GetStateText(0) : nullptr;
    return text != nullptr ? text : L"(none)";
}

class UIScreenTest : public CWindowFixture {
protected:
    // The members below are already built when this body runs, so the memory storage is registered
    // and pScreen exists by now.
    UIScreenTest() {
        AddUIModuleClasses();
        pFactory = GetKavioBinding().pSLS->GetFactory();
        // These keys are the ones OkBoxFile refers to. Their texts differ from "OK" and "Saved.",
        // so a test can see that opening the box replaced them.
        oManagers.pTexts->AddString("ui_left", L"Left");
        oManagers.pTexts->AddString("ui_right", L"Right");
        oManagers.pTexts->AddString("ui_question", L"Question");
        pScreen->SetElementID(SCREEN_ID);
    }
    ~UIScreenTest() override {
        // Every load sets the lifetime of all screens; the next test starts
        // from the default again.
        COwnerPtr<CTestScreen> scratch = new CTestScreen;
        // A destructor's body runs before the members are destroyed, so this load still finds the
        // main storage registered.
        scratch->Load("", true);
    }

    // ASSERT_TRUE needs a function that returns void, and on failure it leaves just this helper.
    // The calling test goes on and fails later on the file that is not there.
    void AddFile(const char* name, const std::string& text) {
        CRefPtr<IDataStream> stream = pStorage->CreateStream(name, STREAM_ACCESS_READ | STREAM_ACCESS_WRITE);
        ASSERT_TRUE(stream);
        stream->Write(text.data(), static_cast<int>(text.size()));
    }
    // Gives the screen through the interface the module uses, so the calls are checked as the
    // module makes them and not as the exposed test class offers them.
    IUIScreen* Screen() { return pScreen.Get(); }

    // Everything waiting for the module, oldest first, as {code, identifier}.
    Queued Taken() {
        // Reading takes the messages out of the queue, so a second call returns just what arrived
        // in between.
        Queued taken;
        // The third element is a sentinel. It must still be -1 after each read, which proves that
        // the parameter of a message is not written past the two integers the module provides.
        int message[3] = {0, 0, -1};
        // The limit of 100 turns a queue that does not run empty into a failed comparison instead
        // of a test that hangs.
        for (int i = 0; i < 100 && Screen()->GetUIMessage(message); ++i) {
            taken.emplace_back(message[0], message[1]);
            EXPECT_EQ(message[2], -1) << "only two integers are written";
        }
        return taken;
    }
    int Send(int32_t code, int32_t id) {
        const int message[2] = {code, id};
        return Screen()->SendUIMessage(message);
    }
    // The child is handed to the screen and the test keeps a plain pointer, so that pointer must
    // not be used after the screen is gone.
    CPointerChild* AddPointerChild(CTestScreen& screen, CVec2 position, CVec2 size) {
        auto* child = new CPointerChild;
        child->SetPlacement(&position, &size);
        screen.AddChild(child);
        return child;
    }
    // Both calls pass 0 as the button word. A child behind a screen nevertheless records "down 1"
    // and "up 0", because the screen passes on its own word.
    static void Click(IUIElement* target, const CVec2& point) {
        target->OnButtonDown(&point, 0);
        target->OnButtonUp(&point, 0);
    }

    // A screen holding something of every kind it saves, the OK box among it.
    void Fill(CTestScreen& screen) {
        // The box's file has to be in the storage before MessageBoxOk is called below, or no box
        // opens and the saved screen lacks its reference.
        AddFile(OK_BOX_PATH, OkBoxFile());
        auto* label = CreateCommonObject<IUIElement>(CLASS_ID_UI_STATIC);
        ASSERT_NE(label, nullptr);
        label->SetElementID(11);
        screen.AddChild(label);
        // The box goes in front of the label added before it, so the screen's children are in the
        // order 40, 11 from here on.
        ASSERT_EQ(screen.MessageBoxOk(L"Saved.", 0), 0);
        screen.sName = "screens\\main";
        screen.nMouseButtons = 3;
        screen.nKeyFlags = 5;
        screen.oLastPress = {1.5f, 2.5f};
        screen.oPreviousPress = {3.5f, 4.5f};
        // The second message has both the 0x40000000 bit and a parameter, neither of which reaches
        // the module. A save has to keep them all the same.
        screen.vOutgoing = {{0x1234, 5, 0}, {0x40000077, 6, 9}};
        // The second time is above the largest signed 32-bit value. It is stored as the same 32
        // bits, which read as -294967296 when signed, and must come back as 4000000000.
        screen.vAcknowledgments = {Acknowledgment(L"hello", 0xFF112233, 1500),
                                   Acknowledgment(L"second", 0x80FFFFFF, 4000000000u)};
        screen.sChatText = L"typed";
        screen.sLastChat = L"last";
        screen.nChatRepeats = 2;
        screen.bChatOpen = true;
        screen.bChatToEveryone = false;
        // Lies within the five characters of "typed", so the limit applied to the cursor on
        // loading does not change it.
        screen.nChatCursor = 3;
    }
    // The screen's chunks are wrapped in an outer chunk 1. Whoever reads the bytes, Restored or a
    // test with its own reader, has to enter that chunk first.
    Bytes Saved(CTestScreen& screen, IObjectFactory* factory) {
        return Save(
            [&](IStructureSaver* saver) {
                saver->StartChunk(1);
                screen.Serialize(saver);
                saver->FinishChunk();
            },
            factory);
    }
    // A new screen read from the bytes, owned by the test.
    CTestScreen* Restored(const Bytes& bytes) {
        // vHeld owns the screen until the fixture is destroyed, so the returned pointer stays good
        // to the end of the test, even after more screens are restored. Without an outer chunk 1
        // the result is an untouched new screen.
        auto* screen = new CTestScreen;
        vHeld.emplace_back(screen);
        // Reading uses the common factory whatever factory wrote the bytes. Bytes saved under a
        // renamed class therefore create an object of that other class.
        CRefPtr<IStructureSaver> reader = Open(bytes, pFactory);
        if (reader->StartChunk(1)) {
            screen->Serialize(reader);
            reader->FinishChunk();
        }
        return screen;
    }

    // The order of these members matters. The slot takes its pointer from pStorage, so the storage
    // comes first, and since destruction runs backwards the screens go first, then the
    // registration, then the storage.
    CRefPtr<IDataStorage> pStorage = GetKavioBinding().pSLS->CreateStorage(
        "", STREAM_ACCESS_READ | STREAM_ACCESS_WRITE, STORAGE_TYPE_MEMORY);
    CRegistrySlot oStorageSlot{SINGLETON_MAIN_STORAGE, pStorage.Get()};
    COwnerPtr<CTestScreen> pScreen = new CTestScreen;
    std::vector<COwnerPtr<CTestScreen>> vHeld;
};

TEST_F(UIScreenTest, LoadReadsTheFileOfItsWayAndAnswersTheFirstChild) {
    // BY_NAME looks in the registered storage, adds ".xml" and accepts the root "base". The other
    // two pass false to Load: the path is opened as given on disk, and a file whose root is "base"
    // reads as nothing.
    enum EWay { BY_NAME, BY_PATH, BARE_FILE };
    struct SCase {
        const char* name;
        EWay way;
        const char* given;
        int answer;
        std::vector<int> children;
        // UNREAD: the identifier of a screen that read nothing.
        int elementID;
        // Loading by name sets the screen's name even when the file is missing or has the wrong
        // root. Loading by path leaves the "before" that each case starts with.
        const char* screenName;
    };
    // A marker for the table alone. A new screen's own identifier is read before the load and
    // stands in for it in the comparison, so the table need not know the default.
    constexpr int UNREAD = INT_MIN;
    const SCase cases[] = {
        {"by name", BY_NAME, "screens\\main", 11, {11, 12}, 7, "screens\\main"},
        {"by name, the root of a path", BY_NAME, "screens\\project", 0, {}, UNREAD, "screens\\project"},
        {"by name, missing", BY_NAME, "screens\\absent", 0, {}, UNREAD, "screens\\absent"},
        {"by path", BY_PATH, "screens\\main.xml", 21, {21, 22}, 8, "before"},
        {"by path, the root of a name", BY_PATH, "screens\\base.xml", 0, {}, UNREAD, "before"},
        {"by path, no extension added", BY_PATH, "screens\\main", 0, {}, UNREAD, "before"},
        {"by path, missing", BY_PATH, "screens\\absent.xml", 0, {}, UNREAD, "before"},
        {"a bare file, from the working folder", BARE_FILE, "main.xml", 31, {31}, 9, "before"},
    };
    const std::string twoChildren =
        ScreenItem(CLASS_ID_UI_STATIC, 11, 0, 0, 10, 10) + ScreenItem(CLASS_ID_UI_BUTTON, 12, 20, 0, 10, 10);
    // The storage and the folder hold files of the same name with different identifiers, so the
    // answer shows where a screen came from: 11 is the storage, 21 the folder, 31 the working
    // folder.
    AddFile("screens\\main.xml", ScreenFile("base", 7, twoChildren));
    AddFile("screens\\project.xml", ScreenFile("GUI_Loomwright_Project", 7, twoChildren));
    const CTempFolder folder;
    folder.Write("screens/main.xml", ScreenFile("GUI_Loomwright_Project", 8,
                                                ScreenItem(CLASS_ID_UI_STATIC, 21, 0, 0, 10, 10) +
                                                    ScreenItem(CLASS_ID_UI_DIALOG, 22, 20, 0, 10, 10)));
    folder.Write("screens/base.xml", ScreenFile("base", 8, ScreenItem(CLASS_ID_UI_STATIC, 21, 0, 0, 10, 10)));
    folder.Write("main.xml",
                 ScreenFile("GUI_Loomwright_Project", 9, ScreenItem(CLASS_ID_UI_BUTTON, 31, 0, 0, 10, 10)));
    // Declared after the folder and therefore destroyed before it, so the folder outlasts its use
    // as the working folder. The bare file name is looked up from here.
    const CWorkingFolder working(folder.Path());

    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        COwnerPtr<CTestScreen> screen = new CTestScreen;
        const int unread = screen->GetElementID();
        screen->sName = "before";
        // Just BY_PATH gets the full path of the temporary folder. A storage name and the bare
        // file are passed exactly as the table has them.
        const std::string given = tested.way == BY_PATH ? folder.Windows(tested.given) : tested.given;
        EXPECT_EQ(static_cast<IUIScreen*>(screen.Get())->Load(given.c_str(), tested.way == BY_NAME),
                  tested.answer);
        EXPECT_EQ(ChildOrder(*screen), tested.children);
        EXPECT_EQ(screen->IsEmpty(), tested.children.empty());
        EXPECT_EQ(screen->GetElementID(), tested.elementID == UNREAD ? unread : tested.elementID);
        EXPECT_EQ(screen->sName, tested.screenName);
    }

    // Here a screen that already has children meets a missing file. The children 11 and 12 stay,
    // but the name changes, so after a failed load the name and the contents need not belong
    // together.
    ASSERT_EQ(Screen()->Load("screens\\main", true), 11);
    EXPECT_EQ(Screen()->Load("screens\\absent", true), 0);
    EXPECT_EQ(ChildOrder(*pScreen), (std::vector<int>{11, 12}))
        << "a file that does not open changes nothing";
    EXPECT_EQ(pScreen->sName, "screens\\absent");

    COwnerPtr<IUIScreen> made = CreateCommonObject<IUIScreen>(CLASS_ID_UI_SCREEN);
    ASSERT_NE(made.Get(), nullptr);
    EXPECT_TRUE(made->IsEmpty());
    EXPECT_EQ(made->Load("screens\\main", true), 11) << "the module's screen, made by its class";
    EXPECT_FALSE(made->IsEmpty());
}

// A screen file of `levels` dialogs, each inside the one before it.
std::string NestedScreenFile(const std::string& root, int levels) {
    // Opens all levels first and then closes them all. Every level closes with the same text, so
    // the second loop needs no level number. With two levels, window 1 holds window 2 and nothing
    // else.
    std::string text = "<" + root + " ElementID=\"7\">";
    for (int level = 1; level <= levels; ++level)
        text += "<Children><item ClassTypeID=\"" + std::to_string(CLASS_ID_UI_DIALOG) + "\" ElementID=\"" +
                std::to_string(level) + "\">";
    for (int level = 1; level <= levels; ++level)
        text += "</item></Children>";
    return text + "</" + root + ">";
}

// A screen file that nests its windows deeper than any screen needs would
// end the stack of every walk down its tree: either form is refused whole
// before that, said with the file's name, and the screens stay usable. A
// tree just at the limit loads.
TEST_F(UIScreenTest, AScreenFileNestedDeeperThanTheLimitIsRefused) {
    // Far beyond the limit, so a walk that goes down the tree before the depth is checked would
    // run out of stack here, while the cases next to the limit test the exact boundary.
    constexpr int CRASHING_LEVELS = 20000;
    const CTempFolder folder;
    folder.Write("deep.xml", NestedScreenFile("GUI_Loomwright_Project", CRASHING_LEVELS));
    AddFile("screens\\deep.xml", NestedScreenFile("base", CRASHING_LEVELS));
    // One level more than allowed must be refused and exactly the limit must load. Together the
    // two files catch a comparison that is off by one in either direction.
    AddFile("screens\\past.xml", NestedScreenFile("base", MAX_WINDOW_DEPTH + 1));
    AddFile("screens\\limit.xml", NestedScreenFile("base", MAX_WINDOW_DEPTH));
    AddFile("screens\\main.xml", ScreenFile("base", 7, ScreenItem(CLASS_ID_UI_STATIC, 11, 0, 0, 10, 10)));
    // Has to be a named string that outlives the table, because the table keeps the plain pointer
    // from c_str() as the file name expected in the message.
    const std::string deepPath = folder.Windows("deep.xml");
    const struct {
        std::string given;
        bool byName;
        const char* file;  // named when refused, else null
    } cases[] = {
        {"screens\\deep", true, "screens\\deep.xml"},
        {deepPath, false, deepPath.c_str()},
        {"screens\\past", true, "screens\\past.xml"},
        {"screens\\limit", true, nullptr},
    };
    ASSERT_EQ(Screen()->Load("screens\\main", true), 11);
    for (const auto& tested : cases) {
        SCOPED_TRACE(tested.given);
        COwnerPtr<CTestScreen> screen = new CTestScreen;
        // Made anew for each case before the load, so the text compared below belongs to this case
        // alone.
        const CDebugOutputCapture output;
        const int answer = static_cast<IUIScreen*>(screen.Get())->Load(tested.given.c_str(), tested.byName);
        if (tested.file != nullptr) {
            EXPECT_EQ(answer, 0);
            EXPECT_TRUE(screen->IsEmpty());
            // The message spells the limit out as 256. A change of MAX_WINDOW_DEPTH has to be
            // followed here, while the files and the depth counted below adapt by themselves.
            EXPECT_NE(output.Text().find("Screen file \"" + std::string(tested.file) +
                                         "\" nests windows deeper than 256 levels - skipping...\n"),
                      std::string::npos)
                << output.Text();
        } else {
            EXPECT_EQ(answer, 1);
            int deepest = 0;
            // Follows the first child from level to level and counts each window passed. The
            // innermost dialog has no child, so the walk ends with the count equal to the number
            // of levels.
            for (IUIElement* at = screen->GetChildByIndex(0); at != nullptr; ++deepest) {
                auto* container = dynamic_cast<CMultipleWindow*>(at);
                at = container != nullptr ? container->GetChildByIndex(0) : nullptr;
            }
            EXPECT_EQ(deepest, MAX_WINDOW_DEPTH);
            EXPECT_EQ(output.Text(), "");
        }
        EXPECT_EQ(static_cast<IUIScreen*>(screen.Get())->Load("screens\\main", true), 11)
            << "the screen reads a good file afterwards";
    }
    EXPECT_EQ(ChildOrder(*pScreen), (std::vector<int>{11})) << "the other screen is as it was";
}

TEST_F(UIScreenTest, EveryLoadReadsTheAcknowledgmentLifetime) {
    struct SCase {
        const char* value;
        int lifetime;
    };
    // The prefix decides the base: "0x10" is hexadecimal 16 and "010" is octal 8. The case without
    // a variable comes after 250 on purpose, since it must return to 5000 and not keep the earlier
    // value.
    for (const SCase& tested :
         {SCase{"0x10", 16}, SCase{"250", 250}, SCase{nullptr, 5000}, SCase{"010", 8}}) {
        SCOPED_TRACE(tested.value != nullptr ? tested.value : "(none)");
        // The slot lives for one round of the loop, so the variable of one case is gone before the
        // next one loads.
        std::optional<CGlobalVarSlot> variable;
        if (tested.value != nullptr)
            variable.emplace("UI.TextAnimTime", tested.value);
        // The file does not exist, yet the lifetime must be read: it does not depend on the load
        // succeeding.
        EXPECT_EQ(Screen()->Load("screens\\absent", true), 0);
        EXPECT_EQ(GetAcknowledgmentLifetime(), tested.lifetime);
    }
}

TEST_F(UIScreenTest, RepositionFillsTheRectangleAndPlacesTheChildren) {
    AddFile("screens\\main.xml", ScreenFile("base", 7, ScreenItem(CLASS_ID_UI_STATIC, 11, 10, 20, 30, 40)));
    ASSERT_EQ(Screen()->Load("screens\\main", true), 11);
    struct SCase {
        CTRect<float> rect;
        CTRect<float> child;
    };
    // The child stands at 10, 20 with the size 30 by 40. In a screen placed at 100, 50 that gives
    // 110, 70 to 140, 110. The second rectangle starts at 0, 0 and shows that nothing of the first
    // is left over.
    for (const SCase& tested :
         {SCase{{100, 50, 900, 650}, {110, 70, 140, 110}}, SCase{{0, 0, 640, 480}, {10, 20, 40, 60}}}) {
        SCOPED_TRACE(tested.rect.x1);
        Screen()->Reposition(&tested.rect);
        // Starts at -1 so that the expected 0 proves the position was written. The screen's offset
        // is in the rectangle, while its position is 0, 0 and no longer the 5, 5 of the file.
        CVec2 position = {-1, -1};
        CVec2 size = {};
        CTRect<float> rect = {};
        Screen()->GetPlacement(&position, &size, &rect);
        EXPECT_FLOAT_EQ(position.x, 0);
        EXPECT_FLOAT_EQ(position.y, 0);
        EXPECT_FLOAT_EQ(size.x, tested.rect.x2 - tested.rect.x1);
        EXPECT_FLOAT_EQ(size.y, tested.rect.y2 - tested.rect.y1);
        EXPECT_FLOAT_EQ(rect.x1, tested.rect.x1);
        EXPECT_FLOAT_EQ(rect.y1, tested.rect.y1);
        EXPECT_FLOAT_EQ(rect.x2, tested.rect.x2);
        EXPECT_FLOAT_EQ(rect.y2, tested.rect.y2);
        CTRect<float> child = {};
        Screen()->GetChild(11)->GetPlacement(nullptr, nullptr, &child);
        EXPECT_FLOAT_EQ(child.x1, tested.child.x1);
        EXPECT_FLOAT_EQ(child.y1, tested.child.y1);
        EXPECT_FLOAT_EQ(child.x2, tested.child.x2);
        EXPECT_FLOAT_EQ(child.y2, tested.child.y2);
    }
}

TEST_F(UIScreenTest, ChildrenGetTheScreensButtonWordNotTheCallers) {
    // Covers 10, 10 to 110, 60, so every point in the steps below falls on the child and each call
    // must reach it.
    CPointerChild* child = AddPointerChild(*pScreen, {10, 10}, {100, 50});
    const CTRect<float> whole = {0, 0, 800, 600};
    Screen()->Reposition(&whole);
    enum EOperation { MOVE, DOWN, UP, RIGHT_DOWN, RIGHT_UP };
    struct SStep {
        EOperation operation;
        CVec2 point;
        int callers;
        const char* received;
    };
    // The screen keeps its own word, with 1 for the left button and 2 for the right. Left down
    // gives 1, right down 3, left up 2 and right up 0, whatever the caller passes; the move with 7
    // still arrives as 0.
    const SStep steps[] = {
        {DOWN, {20, 20}, 0, "down 1"},         {RIGHT_DOWN, {20, 20}, 0, "right down 3"},
        {MOVE, {25, 25}, 0, "move 3"},         {UP, {25, 25}, 3, "up 2"},
        {RIGHT_UP, {25, 25}, 3, "right up 0"}, {MOVE, {30, 30}, 7, "move 0"},
        {DOWN, {40, 30}, 0, "down 1"},         {UP, {40, 30}, 1, "up 0"},
    };
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.received);
        const size_t before = child->vCalls.size();
        switch (step.operation) {
            case MOVE:
                Screen()->OnMouseMove(&step.point, step.callers);
                break;
            case DOWN:
                Screen()->OnButtonDown(&step.point, step.callers);
                break;
            case UP:
                Screen()->OnButtonUp(&step.point, step.callers);
                break;
            case RIGHT_DOWN:
                Screen()->OnRightButtonDown(&step.point, step.callers);
                break;
            case RIGHT_UP:
                Screen()->OnRightButtonUp(&step.point, step.callers);
                break;
        }
        // Exactly one more call: the event must neither get lost nor be delivered twice.
        ASSERT_EQ(child->vCalls.size(), before + 1);
        EXPECT_EQ(child->vCalls.back(), step.received);
    }
    // The press at 40, 30 is the latest, and the point 20, 20 of the presses before it has moved
    // into oPreviousPress. Moves and releases in between, such as the one at 25, 25, leave no
    // trace.
    EXPECT_FLOAT_EQ(pScreen->oLastPress.x, 40);
    EXPECT_FLOAT_EQ(pScreen->oLastPress.y, 30);
    EXPECT_FLOAT_EQ(pScreen->oPreviousPress.x, 20);
    EXPECT_FLOAT_EQ(pScreen->oPreviousPress.y, 20);
}

TEST_F(UIScreenTest, OnlyAChildMakesAPointInside) {
    AddPointerChild(*pScreen, {10, 10}, {100, 50});
    const CTRect<float> whole = {0, 0, 800, 600};
    Screen()->Reposition(&whole);
    struct SCase {
        CVec2 point;
        bool inside;
    };
    // The child covers 10, 10 to 110, 60. Its top left corner counts as inside, while 400, 300 and
    // 50, 100 lie within the screen's rectangle but on no child, and so count as outside.
    for (const SCase& tested : {SCase{{50, 30}, true}, SCase{{10, 10}, true}, SCase{{400, 300}, false},
                                SCase{{50, 100}, false}, SCase{{900, 30}, false}}) {
        SCOPED_TRACE(testing::Message() << tested.point.x << "," << tested.point.y);
        EXPECT_EQ(Screen()->IsInside(&tested.point), tested.inside);
    }
    COwnerPtr<CTestScreen> empty = new CTestScreen;
    empty->Reposition(&whole);
    const CVec2 middle = {400, 300};
    EXPECT_FALSE(static_cast<IUIScreen*>(empty.Get())->IsInside(&middle)) << "a screen without children";
}

TEST_F(UIScreenTest, MessageRules) {
    struct SCase {
        const char* name;
        int32_t code;
        // The one code the child answers with 1, or -1 for a child that takes nothing.
        int32_t childTakes;
        int result;
        // Tells whether the child gets to see the message at all, whether or not it takes it.
        bool offered;
        Queued queued;
        int keyFlags;
        bool chatOpen;
        bool toEveryone;
        const char* toEveryoneVariable;
    };
    // The 0x40000000 bit sends a message straight to the module's queue and is removed on the way:
    // 0x60001234 arrives as 0x20001234. With the 0x20000000 bit alone the answer is 0 and nothing
    // is queued. Plain news is offered to the child first and queued if the child does not take
    // it.
    const SCase cases[] = {
        {"a child's news nobody takes", 0x1234, -1, 1, true, {{0x1234, 6}}, 7, false, false, "-"},
        {"a child takes it", 0x1234, 0x1234, 1, true, {}, 7, false, false, "-"},
        {"the console's news", LINE_OPENED, -1, 1, true, {{LINE_OPENED, 6}}, 7, false, false, "-"},
        {"from a child, nobody takes it", 0x20001234, -1, 0, false, {}, 7, false, false, "-"},
        {"a container's command", BEGIN_MODAL, -1, 1, false, {}, 7, false, false, "-"},
        {"passed up", 0x40001234, 0x40001234, 1, false, {{0x1234, 6}}, 7, false, false, "-"},
        {"passed up, from a child", 0x60001234, -1, 1, false, {{0x20001234, 6}}, 7, false, false, "-"},
        {"key flags reset", RESET_KEY_FLAGS, -1, 1, false, {}, 0, false, false, "-"},
        {"the console toggled without one", TOGGLE_CONSOLE, -1, 1, false, {}, 7, false, false, "-"},
        {"chat to all", CHAT_TO_ALL, -1, 1, false, {{LINE_OPENED, SCREEN_ID}}, 7, true, true, "1"},
        {"chat to allies", CHAT_TO_ALLIES, -1, 1, false, {{LINE_OPENED, SCREEN_ID}}, 7, true, false, "0"},
    };
    const CGlobalVarSlot toEveryone(TO_EVERYONE_VARIABLE, "-");
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        // Reset for each case, so the "-" expected in most rows proves that the screen did not
        // touch the variable, and a chat case cannot pass its value on to the next.
        vars->SetVar(TO_EVERYONE_VARIABLE, "-");
        COwnerPtr<CTestScreen> screen = new CTestScreen;
        screen->SetElementID(SCREEN_ID);
        screen->nKeyFlags = 7;
        // Starts as the opposite of what a chat case expects, so a screen that leaves the flag
        // alone fails.
        screen->bChatToEveryone = !tested.toEveryone;
        auto* child = new CMessageChild;
        child->SetElementID(CHILD_ID);
        child->nTaken = tested.childTakes;
        screen->AddChild(child);
        IUIScreen* asModule = screen.Get();

        const int message[2] = {tested.code, 6};
        EXPECT_EQ(asModule->SendUIMessage(message), tested.result);
        // An empty record means the screen dealt with the message before asking its children.
        EXPECT_EQ(!child->vReceived.empty(), tested.offered);
        for (const SUIMessage& received : child->vReceived)
            EXPECT_EQ(received.param2, 0) << "a sent message has no parameter";
        Queued taken;
        int out[2] = {};
        for (int i = 0; i < 100 && asModule->GetUIMessage(out); ++i)
            taken.emplace_back(out[0], out[1]);
        EXPECT_EQ(taken, tested.queued);
        EXPECT_EQ(screen->nKeyFlags, tested.keyFlags);
        EXPECT_EQ(screen->bChatOpen, tested.chatOpen);
        if (tested.chatOpen) {
            EXPECT_EQ(screen->bChatToEveryone, tested.toEveryone);
        }
        EXPECT_STREQ(vars->GetVar(TO_EVERYONE_VARIABLE), tested.toEveryoneVariable);
    }
}

TEST_F(UIScreenTest, TheModuleTakesQueuedMessagesOldestFirstWithoutTheirParameter) {
    // The values are markers: with nothing queued, the call must return false and leave the
    // caller's integers as they were.
    int message[3] = {11, 12, 13};
    EXPECT_FALSE(Screen()->GetUIMessage(message));
    EXPECT_EQ(message[0], 11);
    EXPECT_EQ(message[1], 12);

    // Goes in through ProcessMessage with a parameter, unlike the messages sent as two integers.
    // The queue keeps the 99, but the module gets neither it nor the 0x40000000 bit.
    SUIMessage first = {0x40000077, 3, 99};
    SUIMessage second = {0x2345, 4, 98};
    EXPECT_EQ(Screen()->ProcessMessage(&first), 1);
    EXPECT_EQ(Screen()->ProcessMessage(&second), 1);
    EXPECT_EQ(Send(0x3456, 5), 1);
    ASSERT_EQ(pScreen->vOutgoing.size(), 3u);
    EXPECT_EQ(pScreen->vOutgoing[0].param2, 99) << "queued as it came";
    EXPECT_EQ(Taken(), (Queued{{0x77, 3}, {0x2345, 4}, {0x3456, 5}}));
    EXPECT_FALSE(Screen()->GetUIMessage(message));
}

// A window that answers one message by sending the screen another must not
// see the second handled before the first, nor queued for the module twice.
TEST_F(UIScreenTest, AMessageSentWhileOneIsHandledIsQueuedOnceAfterIt) {
    // The child's message comes once as plain news and once with the bit that passes it up. Both
    // must reach the module as 0x4321, so the expected queue is the same.
    for (const int32_t told : {0x4321, 0x40004321}) {
        SCOPED_TRACE(told);
        COwnerPtr<CTestScreen> screen = new CTestScreen;
        auto* child = new CMessageChild;
        child->SetElementID(CHILD_ID);
        // The child tells its parent about 0x4321 while it is being offered 0x1234, and takes
        // neither, so both end up in the module's queue in that order. The told code differs from
        // the trigger, so being offered it does not start another round.
        child->nTrigger = 0x1234;
        child->nTold = told;
        screen->AddChild(child);
        IUIScreen* asModule = screen.Get();

        const int message[2] = {0x1234, 6};
        EXPECT_EQ(asModule->SendUIMessage(message), 1);
        Queued taken;
        int out[2] = {};
        for (int i = 0; i < 100 && asModule->GetUIMessage(out); ++i)
            taken.emplace_back(out[0], out[1]);
        EXPECT_EQ(taken, (Queued{{0x1234, 6}, {0x4321, CHILD_ID}}));
    }
}

TEST_F(UIScreenTest, TheConsoleMessageTogglesTheConsoleOutsideAMultiplayerGame) {
    struct SCase {
        const char* multiplayer;
        bool toggles;
    };
    for (const SCase& tested :
         {SCase{nullptr, true}, SCase{"0", true}, SCase{"1", false}, SCase{"7", false}}) {
        SCOPED_TRACE(tested.multiplayer != nullptr ? tested.multiplayer : "(none)");
        // At time 0 a console shown and hidden at once reads as never hidden.
        oManagers.pTimer->nRealTime = 10000;
        // Without the variable the game counts as not multiplayer, as it does with "0". Any of the
        // tested values other than zero stops the console.
        std::optional<CGlobalVarSlot> multiplayer;
        if (tested.multiplayer != nullptr)
            multiplayer.emplace("MultiplayerGame", tested.multiplayer);
        COwnerPtr<CTestScreen> screen = new CTestScreen;
        auto* console = new CUIConsoleBridge;
        console->SetElementID(CUIScreen::CONSOLE_ELEMENT_ID);
        // The console is added before the label, and a later child goes in front. The label is
        // therefore at index 0 until the console is shown, which makes the move to the front
        // visible below.
        screen->AddChild(console);
        auto* label = CreateCommonObject<IUIElement>(CLASS_ID_UI_STATIC);
        label->SetElementID(11);
        screen->AddChild(label);
        IUIScreen* asModule = screen.Get();
        const int toggle[2] = {TOGGLE_CONSOLE, 0};
        int out[2] = {};

        // The answer is 1 in a multiplayer game too: the message is used up there without any
        // effect and is not passed on to the module.
        EXPECT_EQ(asModule->SendUIMessage(toggle), 1);
        EXPECT_EQ(console->IsVisible(), tested.toggles);
        EXPECT_EQ(screen->GetChildByIndex(0), tested.toggles ? static_cast<IUIElement*>(console) : label)
            << "a console shown comes to the front";
        ASSERT_EQ(asModule->GetUIMessage(out), tested.toggles);
        if (tested.toggles) {
            EXPECT_EQ(out[0], LINE_OPENED);
            EXPECT_EQ(out[1], CUIScreen::CONSOLE_ELEMENT_ID);
            EXPECT_FALSE(asModule->GetUIMessage(out)) << "the console's news is queued once";
        }

        // The same message closes a console that is open. In a multiplayer game this second one
        // has as little effect as the first.
        EXPECT_EQ(asModule->SendUIMessage(toggle), 1);
        EXPECT_FALSE(console->IsVisible());
        ASSERT_EQ(asModule->GetUIMessage(out), tested.toggles);
        if (tested.toggles) {
            EXPECT_EQ(out[0], LINE_CLOSED);
            EXPECT_FALSE(asModule->GetUIMessage(out));
        }
    }
}

// A console that slid out queues its own parking on the screen; the next
// toggle must find it parked, open it again and tell the module once.
TEST_F(UIScreenTest, AConsoleThatSlidOutOpensAgain) {
    oManagers.pTimer->nRealTime = 10000;
    COwnerPtr<CTestScreen> screen = new CTestScreen;
    auto* console = new CUIConsoleBridge;
    console->SetElementID(CUIScreen::CONSOLE_ELEMENT_ID);
    screen->AddChild(console);
    IUIScreen* asModule = screen.Get();
    const int toggle[2] = {TOGGLE_CONSOLE, 0};
    int out[2] = {};
    asModule->SendUIMessage(toggle);
    asModule->SendUIMessage(toggle);
    // Discards the news of opening and closing, so the message read at the end can come from the
    // last toggle alone.
    while (asModule->GetUIMessage(out)) {
    }
    // Ten seconds after the toggles, so that one Update finds the slide finished. The timer and
    // the time passed to Update are set to the same value.
    const unsigned later = 20000;
    oManagers.pTimer->nRealTime = later;
    screen->Update(&later);
    ASSERT_FALSE(console->IsVisible());

    EXPECT_EQ(asModule->SendUIMessage(toggle), 1);
    EXPECT_TRUE(console->IsVisible());
    ASSERT_TRUE(asModule->GetUIMessage(out));
    EXPECT_EQ(out[0], LINE_OPENED);
    EXPECT_FALSE(asModule->GetUIMessage(out));
}

// Each message answers for itself, also after a window queued another one on
// the screen without sending it.
TEST_F(UIScreenTest, AQueuedCommandDoesNotAnswerForTheNextMessage) {
    COwnerPtr<CTestScreen> screen = new CTestScreen;
    auto* label = CreateCommonObject<IUIElement>(CLASS_ID_UI_STATIC);
    label->SetElementID(11);
    screen->AddChild(label);
    // Puts a message on the screen without having it handled, so it is still waiting when the next
    // one is sent.
    screen->QueueMessage({0x10010, 11, 1});
    const int unhandled[2] = {0x1234, 5};
    IUIScreen* asModule = screen.Get();
    // The module must find 0x1234 first in its queue. The command queued before it is the screen's
    // own business and must neither swallow this message nor appear in its place.
    EXPECT_EQ(asModule->SendUIMessage(unhandled), 1);
    int out[2] = {};
    ASSERT_TRUE(asModule->GetUIMessage(out));
    EXPECT_EQ(out[0], 0x1234);
    EXPECT_EQ(out[1], 5);
}

// A screen script that answers every message and queues it again would keep
// the screen's rules running for ever: each call and each step runs them on
// a bounded number of messages, and what is left waits for the next step.
TEST_F(UIScreenTest, AScriptThatRequeuesEveryMessageGetsABoundedPassAStep) {
    // The script stops queueing after 100000 calls, so a screen without a bound would end with a
    // wrong count instead of hanging the test. Returning 1 means the script took the message.
    AddFile("ui\\echo.lua", R"(
        calls = 0
        function LuaProcessMessage(code, first, second)
            calls = calls + 1
            if calls < 100000 then
                AddMessage(code, first, second)
            end
            return 1
        end)");
    AddFile("screens\\echo.xml", "<base><Script>ui\\echo</Script></base>");
    pScreen->Load("screens\\echo", true);
    // Reads the script's own counter. The pop removes the value that lua_getglobal pushed, so
    // repeated calls leave the Lua stack as it was.
    const auto calls = [&] {
        lua_State* state = pScreen->pScript->GetState();
        lua_getglobal(state, "calls");
        const double count = lua_tonumber(state, -1);
        lua_pop(state, 1);
        return count;
    };
    constexpr auto PASS = static_cast<double>(CMultipleWindow::MAX_MESSAGES_PER_PASS);
    // One message is sent, but each handling queues it again, so the pass is used up to its last
    // message and one more is still waiting for the Update below.
    EXPECT_EQ(Send(0x1234, 5), 1);
    EXPECT_EQ(calls(), PASS);
    const unsigned now = 1000;
    pScreen->Update(&now);
    EXPECT_EQ(calls(), 2 * PASS) << "the next step takes another pass";
    EXPECT_EQ(Taken(), Queued{}) << "the script answered for every one";
}

TEST_F(UIScreenTest, MessageBoxOkOpensOnlyAnOkBoxWithItsFile) {
    struct SCase {
        const char* name;
        bool file;
        int kind;
        int result;
    };
    const SCase cases[] = {
        {"an OK box", true, 0, 0},
        {"another kind", true, 1, -1},
        {"without its file", false, 0, -1},
    };
    for (const SCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        // The storage is shared by all cases of this test. Without this the file of an earlier
        // case would still be there in the one that expects it to be missing.
        pStorage->DestroyElement(OK_BOX_PATH);
        if (tested.file)
            AddFile(OK_BOX_PATH, OkBoxFile());
        COwnerPtr<CTestScreen> screen = new CTestScreen;
        // Covers 500, 500 to 600, 550, where the click at 550, 520 lands when no box has opened.
        CPointerChild* ordinary = AddPointerChild(*screen, {500, 500}, {100, 50});
        const CTRect<float> whole = {0, 0, 800, 600};
        screen->Reposition(&whole);
        IUIScreen* asModule = screen.Get();

        EXPECT_EQ(asModule->MessageBoxOk(L"Saved.", tested.kind), tested.result);
        const bool opened = tested.result == 0;
        EXPECT_EQ(screen->bModalFlag, opened);
        EXPECT_EQ(ChildOrder(*screen).size(), opened ? 2u : 1u);
        IUIElement* front = screen->GetChildByIndex(0);
        if (opened) {
            EXPECT_EQ(GetCommonClassID(front), CLASS_ID_UI_MESSAGE_BOX);
            EXPECT_EQ(static_cast<IUIElement*>(screen->pMessageBox.Get()), front);
            auto* box = dynamic_cast<IUIContainer*>(front);
            // The file gives button 1 the text "Left" and window 3 the text "Question". Seeing
            // "OK" and "Saved." instead shows that both were set when the box opened.
            EXPECT_EQ(Text(box, 1), L"OK");
            EXPECT_EQ(Text(box, 3), L"Saved.");
        } else {
            // A refused box must leave no trace: no reference, no modal flag and no extra child.
            // Otherwise the screen would hold back clicks for a box that nobody can close.
            EXPECT_FALSE(screen->pMessageBox);
            EXPECT_EQ(front, static_cast<IUIElement*>(ordinary));
            Click(asModule, {550, 520});
            EXPECT_EQ(ordinary->vCalls, (std::vector<std::string>{"down 1", "up 0"}))
                << "the screen is not left waiting on a box";
        }
    }
}

TEST_F(UIScreenTest, TheBoxsButtonEndsTheModalScreenAndTheBoxStaysAChild) {
    AddFile(OK_BOX_PATH, OkBoxFile());
    ASSERT_EQ(Screen()->MessageBoxOk(L"Saved.", 0), 0);
    const CTRect<float> whole = {0, 0, 800, 600};
    // The screen is placed after the box has opened, so the button's rectangle read below is the
    // one on the placed screen that the click is tested against.
    Screen()->Reposition(&whole);
    IUIElement* box = pScreen->GetChildByIndex(0);
    ASSERT_NE(box, nullptr);
    CTRect<float> ok = {};
    dynamic_cast<IUIContainer*>(box)->GetChild(1)->GetPlacement(nullptr, nullptr, &ok);
    // An empty rectangle would make the middle computed below miss the button, and the test would
    // then fail for a misleading reason.
    ASSERT_LT(ok.x1, ok.x2);

    Click(Screen(), {(ok.x1 + ok.x2) / 2, (ok.y1 + ok.y2) / 2});
    EXPECT_FALSE(pScreen->bModalFlag);
    EXPECT_FALSE(pScreen->pMessageBox);
    // Closing ends the modal state and clears the reference, but the window stays in the list of
    // children and at the front.
    EXPECT_EQ(pScreen->GetChildByIndex(0), box);
    EXPECT_TRUE(Taken().empty()) << "the box's news is the screen's own";
}

TEST_F(UIScreenTest, ASavedScreenComesBackWhole) {
    Fill(*pScreen);
    CTestScreen* loaded = Restored(Saved(*pScreen, pFactory));

    EXPECT_EQ(ChildOrder(*loaded), (std::vector<int>{40, 11}));
    ASSERT_TRUE(loaded->pMessageBox);
    EXPECT_EQ(GetCommonClassID(loaded->pMessageBox.Get()), CLASS_ID_UI_MESSAGE_BOX);
    // The box is saved both as a child and as a reference. Both must come back as the same object,
    // since a second copy would leave the screen waiting on a box that is not among its children.
    EXPECT_EQ(static_cast<IUIElement*>(loaded->pMessageBox.Get()), loaded->GetChildByIndex(0));
    EXPECT_TRUE(loaded->bModalFlag);
    EXPECT_EQ(loaded->sName, "screens\\main");
    EXPECT_EQ(loaded->nMouseButtons, 3);
    EXPECT_EQ(loaded->nKeyFlags, 5);
    EXPECT_FLOAT_EQ(loaded->oLastPress.x, 1.5f);
    EXPECT_FLOAT_EQ(loaded->oLastPress.y, 2.5f);
    EXPECT_FLOAT_EQ(loaded->oPreviousPress.x, 3.5f);
    EXPECT_FLOAT_EQ(loaded->oPreviousPress.y, 4.5f);
    ASSERT_EQ(loaded->vOutgoing.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(loaded->vOutgoing[i].code, pScreen->vOutgoing[i].code);
        EXPECT_EQ(loaded->vOutgoing[i].param1, pScreen->vOutgoing[i].param1);
        EXPECT_EQ(loaded->vOutgoing[i].param2, pScreen->vOutgoing[i].param2);
    }
    ASSERT_EQ(loaded->vAcknowledgments.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(loaded->vAcknowledgments[i].text, pScreen->vAcknowledgments[i].text);
        EXPECT_EQ(loaded->vAcknowledgments[i].color, pScreen->vAcknowledgments[i].color);
        EXPECT_EQ(loaded->vAcknowledgments[i].time, pScreen->vAcknowledgments[i].time);
    }
    EXPECT_EQ(loaded->sChatText, L"typed");
    EXPECT_EQ(loaded->sLastChat, L"last");
    EXPECT_EQ(loaded->nChatRepeats, 2);
    EXPECT_TRUE(loaded->bChatOpen);
    EXPECT_FALSE(loaded->bChatToEveryone);
    EXPECT_EQ(loaded->nChatCursor, 3);
}

// Chunks 102 to 105 come twice: each is where the saver's onward lookup
// finds it only when the whole run is in this order.
TEST_F(UIScreenTest, TheSavedChunksComeInTheirOrder) {
    Fill(*pScreen);
    const Bytes saved = Saved(*pScreen, pFactory);
    struct SStep {
        ChunkID id;
        Bytes content;
    };
    // A queued message is three integers in an inner chunk 1, and the list is simply one such
    // chunk after another.
    const auto message = [](int32_t code, int32_t first, int32_t second) {
        return Chunk(1, Concat({Int32(code), Int32(first), Int32(second)}));
    };
    const auto line = [](const wchar_t* text, int32_t color, int32_t time) {
        return Chunk(1, Concat({Chunk(1, WideForm(text)), Chunk(2, Int32(color)), Chunk(3, Int32(time))}));
    };
    // The order is 102 to 109, then 100 and 101, then 102 to 105 again with other contents: 102 is
    // first the screen's name and later the open chat flag. Moving one entry would make a lookup
    // find the wrong one of two chunks.
    const SStep steps[] = {
        {102, TextForm("screens\\main")},
        {103, Int32(3)},
        {104, Int32(5)},
        {105, FloatBytes({1.5f, 2.5f})},
        {106, FloatBytes({3.5f, 4.5f})},
        {107, Concat({message(0x1234, 5, 0), message(0x40000077, 6, 9)})},
        {108, Concat({line(L"hello", static_cast<int32_t>(0xFF112233), 1500),
                      line(L"second", static_cast<int32_t>(0x80FFFFFF), static_cast<int32_t>(4000000000u))})},
        {109, WideForm(L"typed")},
        {100, WideForm(L"last")},
        {101, Int32(2)},
        {102, {1}},
        {103, {0}},
        {104, Int32(3)},
        // The box's reference, in the saver's own form.
        {105, {}},
    };
    CRefPtr<IStructureSaver> reader = Open(saved);
    ASSERT_TRUE(reader->StartChunk(1));
    // Counts each number first, so a missing or additional chunk shows up here and not as a
    // confusing mismatch in the steps that follow.
    for (ChunkID id = 100; id <= 109; ++id)
        EXPECT_EQ(reader->CountChunks(id), id >= 102 && id <= 105 ? 2 : 1) << int(id);
    for (size_t i = 0; i < std::size(steps); ++i) {
        const SStep& step = steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i << ", chunk " << int(step.id));
        const int length = reader->GetChunkLength(step.id);
        ASSERT_GT(length, 0);
        Bytes content(static_cast<size_t>(length));
        ASSERT_TRUE(reader->DataChunk(step.id, content.data(), length));
        // An empty expectation stands for the box's reference, for which just a length above zero
        // is required.
        if (!step.content.empty()) {
            EXPECT_EQ(content, step.content);
        }
    }
    reader->FinishChunk();
}

TEST_F(UIScreenTest, ASavedChatCursorStaysWithinTheText) {
    struct SCase {
        const wchar_t* text;
        int cursor;
        int loaded;
    };
    // A cursor past the end is pulled back to the length of the text: 9 in "ab" becomes 2, and 1
    // in an empty text becomes 0. Standing right after the last character, 2 in "ab", is allowed
    // and kept.
    for (const SCase& tested :
         {SCase{L"ab", 9, 2}, SCase{L"ab", 2, 2}, SCase{L"ab", 1, 1}, SCase{L"", 1, 0}}) {
        SCOPED_TRACE(tested.cursor);
        COwnerPtr<CTestScreen> screen = new CTestScreen;
        screen->sChatText = tested.text;
        screen->nChatCursor = tested.cursor;
        CTestScreen* loaded = Restored(Saved(*screen, pFactory));
        EXPECT_EQ(loaded->sChatText, tested.text);
        EXPECT_EQ(loaded->nChatCursor, tested.loaded);
    }
}

TEST_F(UIScreenTest, ASavedBoxOfAnotherClassIsNotTakenForTheBox) {
    Fill(*pScreen);
    // Used for saving alone. The bytes then name the box as a dialog, and Restored, with the
    // common factory, really creates a dialog where the reference expects a message box.
    CRenamingFactory renaming(pFactory, CLASS_ID_UI_MESSAGE_BOX, CLASS_ID_UI_DIALOG);
    CTestScreen* loaded = Restored(Saved(*pScreen, &renaming));
    // The reference is dropped because the object is of the wrong class, while the rest of the
    // screen, the chat text included, is still read.
    EXPECT_FALSE(loaded->pMessageBox);
    EXPECT_EQ(ChildOrder(*loaded).size(), 2u) << "the window itself is still a child";
    EXPECT_EQ(GetCommonClassID(loaded->GetChildByIndex(0)), CLASS_ID_UI_DIALOG);
    EXPECT_EQ(loaded->sChatText, L"typed");
}

}  // namespace
