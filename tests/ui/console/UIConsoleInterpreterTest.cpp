// The console's interpreter: what each kind of command line writes and to
// which channel, the command handlers, the network commands, "Exec", and the
// commands the console's step takes from the command channel.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/WideText.h"
#include "kavio/IDataStorage.h"
#include "kavio/IGlobalVars.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/storage/StorageBase.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/InProcessNetDriver.h"
#include "tests/support/NullModules.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingFolder.h"
#include "tests/ui/console/ConsoleTestSupport.h"

namespace {

// What a new driver answers for its lag before any SetLag. It cannot be 0 in the tables, since
// "SetLag(x)" really sets 0.
constexpr int NO_LAG = -1;

// A line on a channel of the console buffer; the history's lines carry
// channel 2, where the console takes them from.
struct SChannelLine {
    int channel;
    std::string text;
    DWORD color;
    bool operator==(const SChannelLine&) const = default;
};

// The test framework finds this by its name and the type's namespace and uses it in failure
// messages. Colours are easier to tell apart in hex; the stream is the caller's, so it is put back
// to decimal.
void PrintTo(const SChannelLine& line, std::ostream* out) {
    *out << "{" << line.channel << ", \"" << line.text << "\", " << std::hex << line.color << std::dec << "}";
}

class CNetTransceiver : public CNullTransceiver {
public:
    // Null until a test sets pDriver, which is how the transceiver without a driver is made.
    INetDriver* GetNetDriver() override { return pDriver.Get(); }

    CRefPtr<CInProcessNetDriver> pDriver;
};

class CRecordingHandler : public CTRefCount<IConsoleCommandHandler> {
public:
    int HandleCommand(const char* command) override {
        vCommands.emplace_back(command);
        // An answer of 1 ends the offering of a command; other answers let it go on to the next
        // handler.
        return nAnswer;
    }

    std::vector<std::string> vCommands;
    int nAnswer = 0;
};

// A storage that holds nothing and only has a name.
class CNamedStorage : public CStorageBase {
public:
    explicit CNamedStorage(std::string name) : sName(std::move(name)) {}
    bool IsExist(const char* /*name*/) override { return false; }
    // Exec takes only the folder from the storage, through GetName, and opens the file by its
    // path. The tests that use this class read files successfully although no stream can be opened
    // here.
    IDataStream* OpenStream(const char* /*name*/, int /*mode*/) override { return nullptr; }
    bool GetStreamStats(const char* /*name*/, SStorageElementStats* /*stats*/) override { return false; }
    IStorageEnumerator* CreateEnumerator() override { return nullptr; }
    const char* GetName() override { return sName.c_str(); }

private:
    std::string sName;
};

class UIConsoleInterpreterTest : public CConsoleFixture {
protected:
    UIConsoleInterpreterTest() {
        // Lies beside "game", one level above the folder that Exec may read, so a name refused
        // there is refused although its file exists.
        oFolder.Write("outside.cfg", "#outside\n");
        // Mixes both kinds of line end, has an empty line and ends without a line break, so one
        // file covers each way a line can finish.
        oFolder.Write("game/commands.cfg", "#first\r\nGetIGlobalVar('report')\n\nlast");
    }

    // Every line waiting on channels 0 to 3, taken off them.
    std::vector<SChannelLine> Written() {
        std::vector<SChannelLine> lines;
        // The channels are emptied one after another, so the result is ordered by channel first
        // and by time only within a channel. Reading takes the lines off, so a second call answers
        // only what was written since.
        for (int channel = 0; channel <= CUIConsole::CHANNEL_COMMANDS; ++channel) {
            uint32_t color = 0;
            while (const char* text = pBuffer->Read(channel, &color))
                lines.push_back({channel, text, color});
        }
        return lines;
    }
    // Gives the history the same type as Written, so a test can compare both with the same kind of
    // list. Unlike Written, it leaves the lines where they are.
    std::vector<SChannelLine> History() const {
        std::vector<SChannelLine> lines;
        for (const CUIConsole::SColorString& line : pConsole->vConsoleStrings) {
            std::string text;
            ToMBCS(text, line.String);
            lines.push_back({CUIConsole::CHANNEL_FEEDBACK, text, line.Color});
        }
        return lines;
    }
    // As Enter queues a command line.
    void Queue(const wchar_t* command) {
        pBuffer->WriteW(CUIConsole::CHANNEL_COMMANDS, command, WHITE, false);
    }
    // The time comes from the test's own timer, which this does not move on. One step takes the
    // queued commands, runs them and moves their output into the history.
    void Step() {
        const auto now = static_cast<unsigned>(oManagers.pTimer->nRealTime);
        pConsole->Update(&now);
    }
    // Calls the script's "Exec" with the name (its first `length` bytes when
    // given), or with no argument for null: its result, empty when it gave none.
    std::string CallExec(const char* name, size_t length = 0) {
        // Goes to the script directly, so nothing is looked up as a command line and the result
        // comes back here instead of being written to the feedback channel.
        lua_State* state = pConsole->pScript->GetState();
        lua_getglobal(state, "Exec");
        if (name != nullptr)
            lua_pushlstring(state, name, length != 0 ? length : std::strlen(name));
        std::string answer;
        // The stack is empty before the function is pushed, so after the call its height is the
        // number of results and index 1 is the first. A failed call leaves its message on top
        // instead.
        if (lua_pcall(state, name != nullptr ? 1 : 0, LUA_MULTRET, 0) != 0)
            answer = std::string("raised ") + lua_tostring(state, -1);
        else if (lua_gettop(state) > 0)
            answer = lua_tostring(state, 1);
        // Clears the results or the message, so the next call can count from an empty stack again.
        lua_settop(state, 0);
        return answer;
    }

    // GetIGlobalVar('report') gives 7 wherever a test needs a command with a known answer.
    CGlobalVarSlot oReport{"report", "7"};
    CRefPtr<CNetTransceiver> pTransceiver = new CNetTransceiver;
    CRegistrySlot oTransceiverSlot{SINGLETON_TRANSCEIVER, pTransceiver.Get()};
    // Members are made in the order of their declaration, and pStorage takes its path from this
    // folder, so it has to stay ahead of it. The constructor's body writes the files once both
    // exist.
    CTempFolder oFolder;
    // Command files lie in the folder above the data folder: "game".
    CRefPtr<IDataStorage> pStorage = GetKavioBinding().pSLS->CreateStorage(
        (oFolder.Windows("game\\data") + "\\").c_str(), STREAM_ACCESS_READ, STORAGE_TYPE_FOLDER);
    CRegistrySlot oStorageSlot{SINGLETON_MAIN_STORAGE, pStorage.Get()};
    // Failed scripts report here.
    CDebugOutputCapture oDebugOutput;
};

TEST_F(UIConsoleInterpreterTest, EachKindOfCommandWritesItsLines) {
    // A case states only what it expects to happen: counts left out are 0 and a lag left out is
    // NO_LAG, so each row also checks that the command did nothing else to the driver.
    struct SCase {
        const wchar_t* command;
        std::vector<SChannelLine> lines;
        int pauses = 0;
        int unpauses = 0;
        int lag = NO_LAG;
    };
    // Leading blanks are dropped, trailing ones kept. A network command needs its bracket right
    // after the name, while a script command may have a space there. A line that does not open
    // with a known command is refused, even "print('x')". Numbers lose their fraction towards
    // zero, so 0 + 2.9 shows 2 and 0 - 2.9 shows -2. Results are joined by ", ", and nil, tables
    // and functions show as nothing. SetLag stops at INT_MAX and takes text as 0.
    const SCase cases[] = {
        {L"@x", {{1, "x", WHITE}}},
        {L"#x", {{0, "x", WHITE}}},
        {L" \t\r\n@ say #y", {{1, " say #y", WHITE}}},
        {L"", {}},
        {L" \t\r\n", {}},
        {L"PauseNet()", {}, 1, 0},
        {L"UnpauseNet()", {}, 0, 1},
        {L"SetLag( 150 )", {}, 0, 0, 150},
        {L"SetLag(x)", {}, 0, 0, 0},
        {L"SetLag(99999999999)", {}, 0, 0, INT_MAX},
        {L"SetLag", {{2, "Unknown command: SetLag", RED}}},
        {L"GetIGlobalVar", {{2, "Unknown command: GetIGlobalVar", RED}}},
        {L" Exec ", {{2, "Unknown command: Exec ", RED}}},
        {L"PauseNet ()", {{2, "Unknown command: PauseNet ()", RED}}},
        {L"print('x')", {{2, "Unknown command: print('x')", RED}}},
        {L"(GetIGlobalVar('report'))", {{2, "Unknown command: (GetIGlobalVar('report'))", RED}}},
        {L"  GetIGlobalVar ('report')", {{2, "7", GREEN}}},
        {L"GetIGlobalVar('none') + 2.9", {{2, "2", GREEN}}},
        {L"GetIGlobalVar('none') - 2.9", {{2, "-2", GREEN}}},
        {L"GetSGlobalVar('none', 'abc'), nil, 5", {{2, "abc, , 5", GREEN}}},
        {L"GetSGlobalVar('none', ' 7.5 ')", {{2, "7", GREEN}}},
        {L"GetIGlobalVar('none') == 0, {}, GetIGlobalVar", {{2, "true, , ", GREEN}}},
        {L"GetIGlobalVar('none') ~= 0", {{2, "false", GREEN}}},
        {L"SetIGlobalVar('report', 7)", {}},
        {L"GetIGlobalVar(", {}},
        {L"GetIGlobalVar('none') + {}", {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << testing::PrintToString(std::wstring(c.command)));
        // A new driver for each command, so the counts and the lag below belong to this command
        // alone.
        pTransceiver->pDriver = new CInProcessNetDriver;
        pConsole->RunCommand(c.command);
        EXPECT_EQ(Written(), c.lines);
        EXPECT_EQ(pTransceiver->pDriver->GetPauseCount(), c.pauses);
        EXPECT_EQ(pTransceiver->pDriver->GetUnpauseCount(), c.unpauses);
        EXPECT_EQ(pTransceiver->pDriver->GetLag(), c.lag);
        EXPECT_EQ(lua_gettop(pConsole->pScript->GetState()), 0) << "the script's stack is restored";
    }
    // The last case adds a table to a number. The interpreter's message about arithmetic goes to
    // the debugger output, and the channels get nothing, which is why that row expects no lines.
    EXPECT_NE(oDebugOutput.Text().find("arithmetic"), std::string::npos)
        << "failed scripts are reported to the debugger output";
}

TEST_F(UIConsoleInterpreterTest, WithoutANetDriverTheNetworkCommandsDoNothing) {
    for (const bool withTransceiver : {true, false}) {
        SCOPED_TRACE(withTransceiver ? "a transceiver without a driver" : "no transceiver");
        // Takes the place of the fixture's transceiver for this pass. In the first pass pDriver
        // was never set, so the transceiver answers null; in the second there is no transceiver to
        // ask.
        CRegistrySlot transceiver(SINGLETON_TRANSCEIVER, withTransceiver ? pTransceiver.Get() : nullptr);
        for (const wchar_t* command : {L"PauseNet()", L"UnpauseNet()", L"SetLag(150)"}) {
            pConsole->RunCommand(command);
            EXPECT_EQ(Written(), std::vector<SChannelLine>{});
        }
    }
}

TEST_F(UIConsoleInterpreterTest, HandlersAreOfferedTheCommandInOrderUntilOneAnswers1) {
    CRefPtr<CRecordingHandler> first = new CRecordingHandler;
    CRefPtr<CRecordingHandler> second = new CRecordingHandler;
    CRefPtr<CRecordingHandler> third = new CRecordingHandler;
    pConsole->AddListener(first);
    // Not a handler: the console holds it but never offers it anything.
    pConsole->AddListener(new CTRefCount<IRefCount>);
    pConsole->AddListener(second);
    pConsole->AddListener(third);
    // The third handler accepts whatever reaches it, so no command in the table gets as far as the
    // script. That is why GetIGlobalVar('report') writes no 7 here.
    third->nAnswer = 1;
    struct SCase {
        const wchar_t* command;
        int secondAnswer;
        std::vector<std::string> offered;  // what each of the three handlers saw
        std::vector<SChannelLine> lines;
    };
    // With the second answering 1 the third sees nothing; with 2 the offering goes on, as only 1
    // ends it. Handlers get the text without its leading blanks. Commands that begin with @ and
    // the network commands are dealt with before any handler is asked.
    const SCase cases[] = {
        {L" \tNope()", 1, {"Nope()", "Nope()", ""}, {}},
        {L"GetIGlobalVar('report')",
         2,
         {"GetIGlobalVar('report')", "GetIGlobalVar('report')", "GetIGlobalVar('report')"},
         {}},
        {L"@x", 1, {"", "", ""}, {{1, "x", WHITE}}},
        {L"PauseNet()", 1, {"", "", ""}, {}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << testing::PrintToString(std::wstring(c.command)));
        second->nAnswer = c.secondAnswer;
        pConsole->RunCommand(c.command);
        std::vector<std::string> offered;
        for (CRecordingHandler* handler : {first.Get(), second.Get(), third.Get()}) {
            // An empty string stands for a handler that was not asked, and the size check below
            // makes sure that none was asked twice.
            offered.push_back(handler->vCommands.empty() ? "" : handler->vCommands.back());
            EXPECT_LE(handler->vCommands.size(), 1u);
            // Each case has to start from empty lists, or the last command of the case before
            // would count as offered in this one.
            handler->vCommands.clear();
        }
        EXPECT_EQ(offered, c.offered);
        EXPECT_EQ(Written(), c.lines);
    }
    // When every handler passes the command on, the script gets it.
    second->nAnswer = 0;
    third->nAnswer = 0;
    pConsole->RunCommand(L"Nope()");
    EXPECT_EQ(Written(), (std::vector<SChannelLine>{{2, "Unknown command: Nope()", RED}}));
    EXPECT_EQ(third->vCommands, std::vector<std::string>{"Nope()"});
}

TEST_F(UIConsoleInterpreterTest, CallAssertLeavesTheConsolesStepWithTheInteger1) {
    Queue(L"  CallAssert()");
    // EXPECT_THROW would check the type alone, and the value has to be 1 as well. The throw passes
    // through RunCommand and Update, so a caller of the console's step sees it.
    try {
        Step();
        ADD_FAILURE() << "nothing was thrown";
    } catch (int error) {
        EXPECT_EQ(error, 1);
    }
}

TEST_F(UIConsoleInterpreterTest, ExecQueuesTheFilesLinesAsCommands) {
    // 1500 characters, which Exec splits into 1023 and 477. The change from x to y falls exactly
    // on the split, so a character lost or doubled there would show.
    const std::string longLine = std::string(1023, 'x') + std::string(477, 'y');
    oFolder.Write("game/three.cfg", "a\nb\r\nc");
    oFolder.Write("game/long.cfg", longLine + "\r\n");
    oFolder.Write("game/Sub/Inner.cfg", "i\n");
    oFolder.Write("game/empty.cfg", "");
    const struct {
        const char* name;
        std::vector<SChannelLine> lines;
    } cases[] = {
        {"three.cfg", {{3, "a", BLUE}, {3, "b", BLUE}, {3, "c", BLUE}}},
        {"long.cfg", {{3, std::string(1023, 'x'), BLUE}, {3, std::string(477, 'y'), BLUE}}},
        {"Sub\\Inner.cfg", {{3, "i", BLUE}}},
        {"commands.cfg",
         {{3, "#first", BLUE}, {3, "GetIGlobalVar('report')", BLUE}, {3, "", BLUE}, {3, "last", BLUE}}},
        {"empty.cfg", {}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // An empty answer means success. Nothing runs yet: the lines only wait on the command
        // channel, in blue to mark them as coming from a file, until a step takes them.
        EXPECT_EQ(CallExec(each.name), "");
        EXPECT_EQ(Written(), each.lines);
    }
}

// Names come from typed commands and from other command files: none leads
// out of the folder, though the file it names is there.
TEST_F(UIConsoleInterpreterTest, ExecOfAFileThatDoesNotOpenAnswersWhy) {
    const std::string folder = oFolder.Windows("game") + "\\";
    const std::string absolute = oFolder.Windows("outside.cfg");
    // Names that go up with either separator, go up after first going down, or start at a drive,
    // then an empty name. Null calls Exec without an argument, which has to answer like the empty
    // name.
    const char* names[] = {"missing.cfg",
                           "..\\outside.cfg",
                           "../outside.cfg",
                           "Sub\\..\\..\\outside.cfg",
                           absolute.c_str(),
                           "C:\\outside.cfg",
                           "",
                           nullptr};
    for (const char* name : names) {
        SCOPED_TRACE(name != nullptr ? name : "no argument");
        // The answer repeats the folder and the name just as it was given, without resolving it,
        // so an absolute name appears behind the folder too.
        EXPECT_EQ(CallExec(name), "Error opening file: " + folder + (name != nullptr ? name : ""));
        EXPECT_EQ(Written(), std::vector<SChannelLine>{});
    }
}

TEST_F(UIConsoleInterpreterTest, ExecRefusesANameThatLeavesTheFolderOnceJoinedToIt) {
    oFolder.Write("escape.cfg", "#outside\n");
    // The storage's name below is relative, so what it leads to depends on the working folder.
    // From "game", "../escape.cfg" is the file written above, which means that the refusal comes
    // from the check and not from a missing file.
    const CWorkingFolder here(oFolder.Path() / "game");
    {
        // The folder is ".", which "./escape.cfg" turns into "../escape.cfg".
        const CRegistrySlot slot(SINGLETON_MAIN_STORAGE, new CNamedStorage(".\\data"));
        EXPECT_EQ(CallExec("./escape.cfg"), "Error opening file: ../escape.cfg");
        EXPECT_EQ(Written(), std::vector<SChannelLine>{});
    }
    // The path would end at the zero byte, before the part that was checked.
    const char withZero[] = "commands.cfg\0x";
    // The length leaves out only the terminator of the literal, so the zero byte and the x are
    // passed on. Were the name cut at the zero, "commands.cfg" would be found and opened. rfind
    // with position 0 tests that the answer begins with the text.
    EXPECT_EQ(CallExec(withZero, sizeof(withZero) - 1).rfind("Error opening file: ", 0), 0u);
    EXPECT_EQ(Written(), std::vector<SChannelLine>{});
}

TEST_F(UIConsoleInterpreterTest, ExecFindsTheFolderAboveTheStoragesWhateverItsNameEndsIn) {
    oFolder.Write("root.cfg", "from the root\n");
    oFolder.Write("plainroot.cfg", "beside the name\n");
    // Needed for "plain", whose path "plainroot.cfg" is relative; the other two cases give full
    // paths.
    const CWorkingFolder here(oFolder.Path());
    const struct {
        std::string storageName;
        const char* file;
        const char* line;
    } cases[] = {
        // Cut at the last separator, then after the one before it.
        {oFolder.Windows("game\\data"), "root.cfg", "from the root"},
        {oFolder.Windows("game/data"), "root.cfg", "from the root"},
        // Without a separator the name itself comes before the file's.
        {"plain", "root.cfg", "beside the name"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.storageName);
        // No separator at the end makes a difference of one level. The fixture's name ends in one,
        // so cutting there leaves "game\data" and the folder is "game"; here the cut leaves "game"
        // and the folder is the one above it.
        const CRegistrySlot slot(SINGLETON_MAIN_STORAGE, new CNamedStorage(each.storageName));
        EXPECT_EQ(CallExec(each.file), "");
        EXPECT_EQ(Written(), (std::vector<SChannelLine>{{3, each.line, BLUE}}));
    }
}

TEST_F(UIConsoleInterpreterTest, ACommandFileThatCallsExecQueuesItsFileBehind) {
    oFolder.Write("game/outer.cfg", "Exec('inner.cfg')\nGetSGlobalVar('none', 'outer')\n");
    oFolder.Write("game/inner.cfg", "GetSGlobalVar('none', 'inner')\n");
    Queue(L"Exec('outer.cfg')");
    Queue(L"GetIGlobalVar('x', 3)");
    Step();
    // Everything runs in one step. Exec puts a file's lines behind what is already queued, so the
    // typed GetIGlobalVar('x', 3) comes before the first line of outer.cfg, and the line of
    // inner.cfg after the rest of outer.cfg. Typed commands are white, lines from files blue and
    // results green.
    EXPECT_EQ(History(), (std::vector<SChannelLine>{
                             {2, "Exec('outer.cfg')", WHITE},
                             {2, "GetIGlobalVar('x', 3)", WHITE},
                             {2, "3", GREEN},
                             {2, "Exec('inner.cfg')", BLUE},
                             {2, "GetSGlobalVar('none', 'outer')", BLUE},
                             {2, "outer", GREEN},
                             {2, "GetSGlobalVar('none', 'inner')", BLUE},
                             {2, "inner", GREEN},
                         }));
}

// A file that its own commands run again, directly or through another file
// and whatever name they give it, would run for ever: that Exec is refused
// in red and the run goes on. A later run may run the file again.
TEST_F(UIConsoleInterpreterTest, ACommandFileThatRunsItselfIsRefused) {
    oFolder.Write("game/self.cfg", "Exec('self.cfg')\n#after\n");
    oFolder.Write("game/ping.cfg", "Exec('pong.cfg')\n");
    // Names the first file with another case and a leading "./". It has to be recognised as the
    // same file, or the two would run each other without end.
    oFolder.Write("game/pong.cfg", "Exec('./PING.CFG')\n");
    const std::string folder = oFolder.Windows("game") + "\\";
    // The first Exec is the typed one, the second the file's own. Only that second one is refused,
    // and "#after" still runs, which puts "after" on channel 0.
    const std::vector<SChannelLine> selfRun = {{2, "Exec('self.cfg')", WHITE},
                                               {2, "Exec('self.cfg')", BLUE},
                                               {2, "File already running: " + folder + "self.cfg", RED},
                                               {2, "#after", BLUE}};
    const struct {
        const wchar_t* command;
        std::vector<SChannelLine> history;
        std::vector<SChannelLine> written;
    } cases[] = {
        {L"Exec('self.cfg')", selfRun, {{0, "after", WHITE}}},
        {L"Exec('ping.cfg')",
         {{2, "Exec('ping.cfg')", WHITE},
          {2, "Exec('pong.cfg')", BLUE},
          {2, "Exec('./PING.CFG')", BLUE},
          {2, "File already running: " + folder + "./PING.CFG", RED}},
         {}},
        {L"Exec('self.cfg')", selfRun, {{0, "after", WHITE}}},
    };
    // The third case repeats the first on the same console: a file stops counting as running once
    // its lines have been run, so the typed Exec works again and only the inner one is refused.
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(each.command)));
        pConsole->vConsoleStrings.clear();
        Queue(each.command);
        Step();
        EXPECT_EQ(History(), each.history);
        EXPECT_EQ(Written(), each.written);
    }
    EXPECT_NE(oDebugOutput.Text().find("File already running: " + folder + "self.cfg\n"), std::string::npos)
        << "said where a console that is not shown still tells it";
}

// A step runs a bounded number of commands and leaves the rest queued for
// the next, so that a long file runs whole over a few steps, in order; the
// file is still running in the later step, and cannot run itself there.
TEST_F(UIConsoleInterpreterTest, AStepRunsAtMostItsBoundOfCommands) {
    constexpr size_t BOUND = CUIConsole::MAX_COMMANDS_PER_STEP;
    // The file has these lines and an Exec of itself at the end, LINES + 1 in all. With the typed
    // Exec that makes LINES + 2 commands, 4 more than one step runs.
    constexpr size_t LINES = BOUND + 2;
    std::string file;
    std::vector<std::string> passedOn;
    for (size_t i = 0; i < LINES; ++i) {
        file += "@" + std::to_string(i) + "\n";
        passedOn.push_back(std::to_string(i));
    }
    oFolder.Write("game/long.cfg", file + "Exec('long.cfg')\n");
    Queue(L"Exec('long.cfg')");
    Step();
    // The typed Exec uses one of the step's places, so BOUND - 1 lines of the file fit in, numbers
    // 0 to BOUND - 2.
    EXPECT_EQ(pConsole->vConsoleCommands.size(), BOUND);
    EXPECT_EQ(Taken(CUIConsole::CHANNEL_SCRIPT_COMMANDS),
              std::vector<std::string>(passedOn.begin(), passedOn.begin() + BOUND - 1));
    Step();
    // The second step runs the last three numbered lines and the file's own Exec, so the list of
    // commands reaches its full LINES + 2. The numbered lines go on where the first step stopped,
    // with none lost or repeated.
    EXPECT_EQ(pConsole->vConsoleCommands.size(), LINES + 2);
    EXPECT_EQ(Taken(CUIConsole::CHANNEL_SCRIPT_COMMANDS),
              std::vector<std::string>(passedOn.begin() + BOUND - 1, passedOn.end()));
    ASSERT_FALSE(pConsole->vConsoleStrings.empty());
    EXPECT_EQ(pConsole->vConsoleStrings.back().Color, RED) << "the file's last line ran it again";
    EXPECT_EQ(Written(), std::vector<SChannelLine>{});
}

TEST_F(UIConsoleInterpreterTest, TheStepRunsQueuedCommandsInOrderEachFollowedByItsOutput) {
    Queue(L"GetIGlobalVar('report')");
    Queue(L"Nope()");
    Queue(L"Exec('commands.cfg')");
    Queue(L"GetSGlobalVar('none', 'queued before the file')");
    Step();
    // Each result directly follows its command, although the step has four commands waiting at the
    // start. The lines of commands.cfg come after the command that was queued behind its Exec. The
    // empty line is shown but gives no error, while "last" is an unknown command.
    EXPECT_EQ(History(), (std::vector<SChannelLine>{
                             {2, "GetIGlobalVar('report')", WHITE},
                             {2, "7", GREEN},
                             {2, "Nope()", WHITE},
                             {2, "Unknown command: Nope()", RED},
                             {2, "Exec('commands.cfg')", WHITE},
                             {2, "GetSGlobalVar('none', 'queued before the file')", WHITE},
                             {2, "queued before the file", GREEN},
                             {2, "#first", BLUE},
                             {2, "GetIGlobalVar('report')", BLUE},
                             {2, "7", GREEN},
                             {2, "", BLUE},
                             {2, "last", BLUE},
                             {2, "Unknown command: last", RED},
                         }));
    // Four typed commands and the four lines of the file; the empty line counts as one.
    EXPECT_EQ(pConsole->vConsoleCommands.size(), 8u);
    EXPECT_EQ(Written(), (std::vector<SChannelLine>{{0, "first", WHITE}}));
}

// At the cap a new line pushes the oldest out and leaves every other line
// where it was: a line costs the same however full the history is.
TEST_F(UIConsoleInterpreterTest, ALinePastTheCapMovesNoneOfTheKeptLines) {
    constexpr size_t CAP = CUIConsole::MAX_CONSOLE_STRINGS;
    // Text and colour both carry the line's number, so a line can be recognised after the history
    // has shifted by one.
    for (size_t i = 0; i < CAP; ++i)
        pBuffer->WriteW(CUIConsole::CHANNEL_FEEDBACK, std::to_wstring(i).c_str(), static_cast<DWORD>(i),
                        false);
    Step();
    // A reference, not a copy, so that the sizes and addresses below are those of the live
    // history.
    const CUIConsole::CLines& lines = pConsole->vConsoleStrings;
    ASSERT_EQ(lines.size(), CAP);
    std::vector<const CUIConsole::SColorString*> kept;
    for (size_t i = 1; i < CAP; ++i)
        kept.push_back(&lines[i]);

    pBuffer->WriteW(CUIConsole::CHANNEL_FEEDBACK, L"past the cap", WHITE, false);
    Step();
    ASSERT_EQ(lines.size(), CAP);
    // Equal addresses mean that the line objects stayed in place. A container that shifts its
    // elements on removal, as a vector does when its front is erased, would fail here even with
    // the right text in every line.
    for (size_t i = 0; i + 1 < CAP; ++i) {
        ASSERT_EQ(&lines[i], kept[i]) << "line " << i + 1 << " moved";
        ASSERT_EQ(lines[i].String, std::to_wstring(i + 1));
        ASSERT_EQ(lines[i].Color, i + 1);
    }
    EXPECT_EQ(lines.back().String, L"past the cap");
    EXPECT_EQ(lines.back().Color, WHITE);
}

TEST_F(UIConsoleInterpreterTest, ChatIsShownAndNeverRun) {
    // Makes the buffer repeat on channel 2, the feedback channel, what is written to channel 4.
    // The console takes its lines from channel 2, so chat reaches the history without passing
    // through the command channel.
    ASSERT_TRUE(pBuffer->Configure("dublicate;4;2"));
    constexpr DWORD CHAT_COLOR = 0xFFFFFF00;
    // Both texts would leave a trace if they were run: the first would create a variable, the
    // second would add a red line to the history.
    for (const wchar_t* chat : {L"SetIGlobalVar('console.chat', 1)", L"Nope()"})
        pBuffer->WriteW(CHAT_CHANNEL, chat, CHAT_COLOR, false);
    Step();
    EXPECT_EQ(History(), (std::vector<SChannelLine>{
                             {2, "SetIGlobalVar('console.chat', 1)", CHAT_COLOR},
                             {2, "Nope()", CHAT_COLOR},
                         }));
    EXPECT_TRUE(pConsole->vConsoleCommands.empty());
    EXPECT_EQ(FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)->GetVar("console.chat"), nullptr);
    EXPECT_EQ(Taken(CHAT_CHANNEL).size(), 2u) << "the chat channel is someone else's to read";
}

}  // namespace
