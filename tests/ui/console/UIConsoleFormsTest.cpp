// The console in a screen file and in a saved game: the history, the
// commands run, the view, the command line and the handlers come back; a
// damaged save leaves what it cannot hold; every read makes the command
// script anew.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/ObjectFactory.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"
#include "tests/ui/console/ConsoleTestSupport.h"

namespace {

constexpr int CLASS_ID_SAVED_HANDLER = 0x7E571104;
// The chunk that wraps the console's own chunks in a stream. Saved, Load and ConsoleStream have to
// agree on it.
constexpr uint8_t CONSOLE_CHUNK = 1;

// A handler that keeps a tag in a save, so that a loaded one is told apart.
class CSavedHandler : public CTRefCount<IConsoleCommandHandler> {
public:
    int HandleCommand(const char*) override { return 0; }
    // One routine serves both ways: SerializeChunk writes nTag to a saver opened for writing and
    // fills it from one opened for reading.
    int Serialize(IStructureSaver* saver) override {
        SerializeChunk(saver, 1, nTag);
        return 0;
    }

    // Starts at 0, so the 5 that SetFully gives can only reach a loaded handler through the save.
    int32_t nTag = 0;
};

// The fixture calls this for each test, but the static initialiser runs once, so the class is
// registered a single time. The factory is static as well, because its address is handed to the
// save system and has to stay valid after this call.
void AddSavedHandlerClass() {
    static const bool added = [] {
        static CBasicObjectFactory classes;
        classes.RegisterType<CSavedHandler>(CLASS_ID_SAVED_HANDLER);
        GetKavioBinding().pSLS->AddFactory(&classes);
        return true;
    }();
    (void)added;
}

// A history line as the save holds it: an outer chunk 1 with the counted text as its chunk 1 and
// the colour as its chunk 2. The count is in characters, not bytes, so "éЖ" has a count of 2
// before 4 bytes of UTF-16.
Bytes SavedLine(const std::wstring& text, uint32_t color) {
    return Chunk(1, Concat({CountedForm(1, static_cast<int32_t>(text.size()), Utf16(text)),
                            Chunk(2, Int32(static_cast<int32_t>(color)))}));
}

using CLines = std::vector<std::pair<std::wstring, DWORD>>;

// Pairs can be compared with == and printed by the test framework, so a whole history is checked
// in one expectation.
CLines Lines(const CExposedConsole& console) {
    CLines lines;
    for (const auto& line : console.vConsoleStrings)
        lines.emplace_back(line.String, line.Color);
    return lines;
}

class UIConsoleFormsTest : public CConsoleFixture {
protected:
    UIConsoleFormsTest() { AddSavedHandlerClass(); }

    // Every stored field away from its default, with text beyond ASCII.
    void SetFully(CExposedConsole& console) {
        console.SetElementID(9);
        console.vConsoleStrings = {{L"plain", 0xFF00FF00}, {L"Grüße Жук", 0xFFFF0000}, {L"", 7}};
        console.vConsoleCommands = {L"GetIGlobalVar('a')", L"ünï"};
        console.nCursorPosition = 2;
        console.nBeginString = 1;
        console.nBeginCommand = 0;
        console.nShowTime = 1000;
        console.nHideTime = 2000;
        console.sInput = L"héllo";
        console.bShowCursor = false;
        console.nLastAnim = 3000;
        auto* handler = new CSavedHandler;
        handler->nTag = 5;
        console.AddListener(handler);
    }

    Bytes Saved(CUIConsole& console) {
        // The same Serialize call writes here and reads in Load; the saver it is given decides
        // which.
        return Save(
            [&](IStructureSaver* saver) {
                saver->StartChunk(CONSOLE_CHUNK);
                console.Serialize(saver);
                saver->FinishChunk();
            },
            pFactory);
    }
    void Load(CUIConsole& console, const Bytes& bytes) {
        CRefPtr<IStructureSaver> reader = Open(bytes, pFactory);
        // A failed ASSERT returns from this helper only, so the calling test goes on and its own
        // checks fail after it.
        ASSERT_TRUE(reader->StartChunk(CONSOLE_CHUNK));
        console.Serialize(reader);
        reader->FinishChunk();
    }
    static std::string Written(CUIConsole& console) {
        return WriteTree([&](IDataTree* tree) { console.SerializeTree(tree); });
    }
    static void Read(CUIConsole& console, const std::string& text) {
        ReadTree(text, [&](IDataTree* tree) { console.SerializeTree(tree); });
    }
    // Writes the console in one form and reads it back into itself.
    void Reread(bool savedGame) {
        // The argument is evaluated first, so the console is fully written out before the read
        // begins to overwrite it.
        if (savedGame)
            Load(*pConsole, Saved(*pConsole));
        else
            Read(*pConsole, Written(*pConsole));
    }
    // The console's chunks in a stream, for damaged saves made by hand.
    static Bytes ConsoleStream(std::initializer_list<Bytes> chunks) {
        return SavedStream(Chunk(CONSOLE_CHUNK, Concat(chunks)));
    }
};

TEST_F(UIConsoleFormsTest, ASavedGameBringsEveryStoredFieldBack) {
    SetFully(*pConsole);
    // Set so that the false found in the loaded console shows that the slide stays out of the
    // save; the byte comparison below holds in spite of this difference too.
    pConsole->bAnimating = true;
    const Bytes saved = Saved(*pConsole);
    COwnerPtr<CTestConsoleBridge> loaded = new CTestConsoleBridge;
    Load(*loaded, saved);
    // Saving the loaded console again has to give the same bytes, which also covers stored fields
    // that the checks below do not name.
    EXPECT_EQ(Saved(*loaded), saved);
    EXPECT_EQ(loaded->GetElementID(), 9) << "the window's own chunks";
    EXPECT_EQ(Lines(*loaded), Lines(*pConsole));
    EXPECT_EQ(loaded->vConsoleCommands, pConsole->vConsoleCommands);
    EXPECT_EQ(loaded->sInput, L"héllo");
    EXPECT_EQ(loaded->nCursorPosition, 2);
    EXPECT_EQ(loaded->nBeginString, 1);
    EXPECT_EQ(loaded->nBeginCommand, 0);
    EXPECT_EQ(loaded->nShowTime, 1000u);
    EXPECT_EQ(loaded->nHideTime, 2000u);
    EXPECT_FALSE(loaded->bShowCursor);
    EXPECT_EQ(loaded->nLastAnim, 3000u);
    EXPECT_FALSE(loaded->bAnimating) << "the slide is not stored";
    // The index and the cast below need this one entry, so the test stops here if the list is of
    // another size.
    ASSERT_EQ(loaded->vListeners.size(), 1u);
    auto* handler = dynamic_cast<CSavedHandler*>(loaded->vListeners[0].Get());
    ASSERT_NE(handler, nullptr);
    EXPECT_NE(handler, pConsole->vListeners[0].Get()) << "a handler of its own";
    EXPECT_EQ(handler->nTag, 5);
}

// Reading a stream built by hand pins the layout itself. The round trip above would still pass if
// the writing and the reading changed together, and older saves would then no longer load.
TEST_F(UIConsoleFormsTest, SavedChunksHoldUtf16TextAndFourByteFields) {
    // Chunk 2 is the history, 3 the commands run, 4 the cursor, 5 the first line of the view, 6
    // the chosen command, 8 and 9 the show and hide times, 10 the command line, 11 the cursor's
    // blink state in one byte and 12 the time of its last toggle. Chunk 7, the handler list, is
    // left out here.
    Load(*pConsole,
         ConsoleStream({Chunk(2, Concat({SavedLine(L"éЖ", 0xFF00FF00), SavedLine(L"z", 5)})),
                        Chunk(3, CountedForm(1, 3, Utf16(L"Ünï"))), Chunk(4, Int32(1)), Chunk(5, Int32(1)),
                        Chunk(6, Int32(0)), Chunk(8, Int32(1000)), Chunk(9, Int32(2000)),
                        CountedForm(10, 2, Utf16(L"ßx")), Chunk(11, {0}), Chunk(12, Int32(3000))}));
    EXPECT_EQ(Lines(*pConsole), (CLines{{L"éЖ", 0xFF00FF00}, {L"z", 5}}));
    EXPECT_EQ(pConsole->vConsoleCommands, std::vector<std::wstring>{L"Ünï"});
    EXPECT_EQ(pConsole->nCursorPosition, 1);
    EXPECT_EQ(pConsole->nBeginString, 1);
    EXPECT_EQ(pConsole->nBeginCommand, 0);
    EXPECT_EQ(pConsole->nShowTime, 1000u);
    EXPECT_EQ(pConsole->nHideTime, 2000u);
    EXPECT_EQ(pConsole->sInput, L"ßx");
    EXPECT_FALSE(pConsole->bShowCursor);
    EXPECT_EQ(pConsole->nLastAnim, 3000u);
}

TEST_F(UIConsoleFormsTest, DamagedChunksLeaveTheirFields) {
    // The values differ from what the damaged chunks carry, so a kept one can be told from a read
    // one. Cursor 2 fits "abc" and command 1 fits two commands, so bringing the view inside leaves
    // both as they are.
    pConsole->vConsoleCommands = {L"x", L"y"};
    pConsole->sInput = L"abc";
    pConsole->nCursorPosition = 2;
    pConsole->nBeginCommand = 1;
    pConsole->nShowTime = 77;
    pConsole->bShowCursor = false;
    pConsole->nLastAnim = 88;
    // The text claims 1000000 characters but holds two, and two are read, so the length is bounded
    // by the bytes present. The numbers have wrong sizes: 2, 8, 0, 1 and 3 bytes where 4 belong,
    // and none where the blink state needs 1. A chunk of the wrong size is passed over whole
    // rather than read in part.
    Load(*pConsole,
         ConsoleStream({Chunk(2, Chunk(1, Concat({CountedForm(1, 1000000, Utf16(L"ab")), Chunk(2, {1, 2})}))),
                        Chunk(4, {1, 2}), Chunk(5, Concat({Int32(1), Int32(2)})), Chunk(6, {}), Chunk(8, {1}),
                        Chunk(11, {}), Chunk(12, {1, 2, 3})}));
    EXPECT_EQ(Lines(*pConsole), (CLines{{L"ab", 0}}))
        << "a line as long as its characters, a colour of 4 bytes";
    EXPECT_EQ(pConsole->vConsoleCommands, (std::vector<std::wstring>{L"x", L"y"})) << "no chunk 3";
    EXPECT_EQ(pConsole->sInput, L"abc");
    EXPECT_EQ(pConsole->nCursorPosition, 2);
    EXPECT_EQ(pConsole->nBeginString, 0);
    EXPECT_EQ(pConsole->nBeginCommand, 1);
    EXPECT_EQ(pConsole->nShowTime, 77u);
    EXPECT_FALSE(pConsole->bShowCursor);
    EXPECT_EQ(pConsole->nLastAnim, 88u);
}

TEST_F(UIConsoleFormsTest, OnlyHandlersComeBackFromTheHandlerList) {
    SetFully(*pConsole);
    // A text object can be saved and made again by its class id like a handler, but it does not
    // implement the handler interface, so the load has to drop it.
    pConsole->AddListener(CreateCommonObject<IText>(CLASS_ID_TEXT_STRING));
    ASSERT_EQ(pConsole->vListeners.size(), 2u);
    COwnerPtr<CTestConsoleBridge> loaded = new CTestConsoleBridge;
    Load(*loaded, Saved(*pConsole));
    ASSERT_EQ(loaded->vListeners.size(), 1u) << "the text is no handler";
    EXPECT_NE(dynamic_cast<CSavedHandler*>(loaded->vListeners[0].Get()), nullptr);

    // Chunk 7 holds one reference with no object in it. The handler loaded above goes and no null
    // entry takes its place, so reading replaces the list instead of adding to it.
    Load(*loaded, ConsoleStream({Chunk(7, Chunk(1, {}))}));
    EXPECT_TRUE(loaded->vListeners.empty()) << "a reference to nothing";
}

TEST_F(UIConsoleFormsTest, AScreenFileBringsItsKeysBack) {
    SetFully(*pConsole);
    COwnerPtr<CTestConsoleBridge> loaded = new CTestConsoleBridge;
    // The cursor is held to the length of the command line that the console has. The line is set
    // here by hand, because with an empty one the cursor 2 would come back as 0.
    loaded->sInput = L"héllo";
    Read(*loaded, Written(*pConsole));
    EXPECT_EQ(Lines(*loaded), Lines(*pConsole));
    EXPECT_EQ(loaded->vConsoleCommands, pConsole->vConsoleCommands);
    EXPECT_EQ(loaded->nCursorPosition, 2);
    EXPECT_EQ(loaded->nBeginString, 1);
    EXPECT_EQ(loaded->nBeginCommand, 0);
    EXPECT_FALSE(loaded->bShowCursor);
    EXPECT_EQ(loaded->nLastAnim, 3000u);
    EXPECT_EQ(loaded->GetElementID(), 9) << "the window's own keys";

    // Three characters leave room for the cursor 1 that the file below asks for.
    pConsole->sInput = L"abc";
    // Colours are written as signed decimals: -16711936 is 0xFF00FF00 as a signed 32-bit number.
    // ShowCursor turns the false left by SetFully into true.
    Read(*pConsole, R"(<base CursorPosition="1" BeginString="1" BeginCommand="0" ShowCursor="1" LastAnim="30">
        <ConsoleStrings><item Color="-16711936"><String>Grüße</String></item>
        <item Color="5"><String>z</String></item></ConsoleStrings>
        <ConsoleCommands><item>Ünï</item></ConsoleCommands></base>)");
    EXPECT_EQ(Lines(*pConsole), (CLines{{L"Grüße", 0xFF00FF00}, {L"z", 5}}));
    EXPECT_EQ(pConsole->vConsoleCommands, std::vector<std::wstring>{L"Ünï"});
    EXPECT_EQ(pConsole->nCursorPosition, 1);
    EXPECT_EQ(pConsole->nBeginString, 1);
    EXPECT_EQ(pConsole->nBeginCommand, 0);
    EXPECT_TRUE(pConsole->bShowCursor);
    EXPECT_EQ(pConsole->nLastAnim, 30u);
}

// A file without ConsoleStrings empties the history, while one without ConsoleCommands leaves the
// commands alone. An empty ConsoleCommands element counts as having them and clears the list.
TEST_F(UIConsoleFormsTest, AScreenFileAlwaysGivesTheHistoryButTheCommandsOnlyWhenItHasThem) {
    const struct {
        const char* xml;
        CLines lines;
        std::vector<std::wstring> commands;
    } CASES[] = {
        {"<base/>", {}, {L"kept"}},
        {"<base><ConsoleCommands/></base>", {}, {}},
        {"<base><ConsoleStrings><item Color='1'><String>new</String></item></ConsoleStrings></base>",
         {{L"new", 1}},
         {L"kept"}},
    };
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.xml);
        // Both lists are set again for each case, since the read before has changed them.
        pConsole->vConsoleStrings = {{L"old", 2}};
        pConsole->vConsoleCommands = {L"kept"};
        Read(*pConsole, test.xml);
        EXPECT_EQ(Lines(*pConsole), test.lines);
        EXPECT_EQ(pConsole->vConsoleCommands, test.commands);
    }
}

// With two characters, two lines and one command, the cursor is held to 0..2 and the first line to
// 0..1, so 99 and 50 become 2 and 1, and -5 and -2 become 0. A command index outside the list is
// not moved to the nearest one: both 7 and -3 become -1.
TEST_F(UIConsoleFormsTest, AViewOutsideWhatWasReadIsBroughtInside) {
    const struct {
        int cursor;
        int beginString;
        int beginCommand;
        int keptCursor;
        int keptBeginString;
        int keptBeginCommand;
    } CASES[] = {{2, 1, 0, 2, 1, 0}, {99, 50, 7, 2, 1, -1}, {-5, -2, -3, 0, 0, -1}, {0, 0, -1, 0, 0, -1}};
    for (const auto& test : CASES) {
        SCOPED_TRACE(testing::Message()
                     << test.cursor << ", " << test.beginString << ", " << test.beginCommand);
        // Neither form below carries a command line, so the limit for the cursor comes from the
        // text set here.
        pConsole->sInput = L"ab";
        Load(*pConsole,
             ConsoleStream({Chunk(2, Concat({SavedLine(L"a", 1), SavedLine(L"b", 2)})),
                            Chunk(3, CountedForm(1, 1, Utf16(L"c"))), Chunk(4, Int32(test.cursor)),
                            Chunk(5, Int32(test.beginString)), Chunk(6, Int32(test.beginCommand))}));
        EXPECT_EQ(pConsole->nCursorPosition, test.keptCursor) << "saved game";
        EXPECT_EQ(pConsole->nBeginString, test.keptBeginString) << "saved game";
        EXPECT_EQ(pConsole->nBeginCommand, test.keptBeginCommand) << "saved game";

        // The same three numbers as attributes, with two empty items for the two lines, so both
        // forms have to give the same result.
        Read(*pConsole, "<base CursorPosition='" + std::to_string(test.cursor) + "' BeginString='" +
                            std::to_string(test.beginString) + "' BeginCommand='" +
                            std::to_string(test.beginCommand) +
                            "'><ConsoleStrings><item/><item/></ConsoleStrings>"
                            "<ConsoleCommands><item>c</item></ConsoleCommands></base>");
        EXPECT_EQ(pConsole->nCursorPosition, test.keptCursor) << "screen file";
        EXPECT_EQ(pConsole->nBeginString, test.keptBeginString) << "screen file";
        EXPECT_EQ(pConsole->nBeginCommand, test.keptBeginCommand) << "screen file";
    }
}

TEST_F(UIConsoleFormsTest, ReadingKeepsTheNewestLinesOfAnOverlongHistory) {
    constexpr size_t STORED = CUIConsole::MAX_CONSOLE_STRINGS + 3;
    for (const bool savedGame : {true, false}) {
        SCOPED_TRACE(savedGame ? "saved game" : "screen file");
        // Filled directly, as this puts more lines in the history than the console's own step lets
        // it hold.
        pConsole->vConsoleStrings.assign(STORED, {});
        for (size_t i = 0; i < STORED; ++i)
            pConsole->vConsoleStrings[i].Color = static_cast<DWORD>(i);
        Reread(savedGame);
        ASSERT_EQ(pConsole->vConsoleStrings.size(), CUIConsole::MAX_CONSOLE_STRINGS);
        EXPECT_EQ(pConsole->vConsoleStrings.front().Color, 3u);
        EXPECT_EQ(pConsole->vConsoleStrings.back().Color, STORED - 1);
    }
}

TEST_F(UIConsoleFormsTest, EachReadMakesTheCommandScriptAnew) {
    const CGlobalVarSlot variable("console.forms", "0");
    for (const bool savedGame : {true, false}) {
        SCOPED_TRACE(savedGame ? "saved game" : "screen file");
        // A global set in the old interpreter. If the read kept the script, it would still be
        // there afterwards.
        ASSERT_EQ(lua_dostring(pConsole->pScript->GetState(), "leftover = 5"), 0);
        Reread(savedGame);
        // Fetched again after the read, because the script that owned the earlier state has been
        // replaced.
        lua_State* state = pConsole->pScript->GetState();
        ASSERT_NE(state, nullptr);
        lua_getglobal(state, "leftover");
        EXPECT_TRUE(lua_isnil(state, -1)) << "what a command left is gone";
        lua_pop(state, 1);
        // With an empty set the loop below would check nothing and still pass.
        ASSERT_FALSE(pConsole->mKnownCommands.empty());
        for (const std::string& name : pConsole->mKnownCommands) {
            lua_getglobal(state, name.c_str());
            EXPECT_TRUE(lua_isfunction(state, -1)) << name;
            lua_pop(state, 1);
        }
        // Each form sets a different value, so the second pass cannot succeed on what the first
        // left behind. It also shows that the new script's commands reach the program's variables
        // and are not just present by name.
        ASSERT_EQ(lua_dostring(state, savedGame ? "SetIGlobalVar('console.forms', 1)"
                                                : "SetIGlobalVar('console.forms', 2)"),
                  0);
        EXPECT_STREQ(FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)->GetVar("console.forms"),
                     savedGame ? "1" : "2");
        EXPECT_EQ(lua_gettop(state), 0);
    }
}

}  // namespace
