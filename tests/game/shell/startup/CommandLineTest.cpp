/*
 * Feeds whole command lines to ParseCommandLine and checks both of its results: the SStartupInfo
 * record and the variables it sets through the registry. CParseServices puts new services in the
 * registry before each parse, Describe and VarLines turn the record and the expected variables
 * into text, and the table test compares the two pairs of texts. Smaller tests cover what the
 * table cannot see: the console line, the wide player name, a registry without services and the
 * file name helpers.
 */
#include "game/shell/startup/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/RefCount.h"
#include "base/StringFormat.h"
#include "game/shell/startup/ProgramFolder.h"
#include "kavio/services/ConsoleBuffer.h"
#include "kavio/services/GlobalVars.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingFolder.h"

namespace {

// The console channel on which the parse leaves the "-connect" token.
constexpr int CONNECT_CHANNEL = 100;

// Fresh global variables and console buffer in the registry for one parse.
class CParseServices {
public:
    CParseServices()
        : pVars(new CGlobalVars),
          pConsole(new CConsoleBuffer),
          oVarsSlot(SINGLETON_GLOBAL_VARS, pVars),
          oConsoleSlot(SINGLETON_CONSOLE_BUFFER, pConsole) {}

    IGlobalVars* Vars() const { return pVars; }
    // Every narrow variable as "name = value" lines, sorted by name.
    std::string NarrowVars() const {
        // The text is read into the result before this local folder is destroyed, so the caller
        // gets a copy that needs no file.
        const CTempFolder folder;
        pVars->DumpToFile(folder.Windows("vars.txt").c_str());
        return folder.Read("vars.txt");
    }
    // The loop relies on Read moving on to the next line with each call and giving null after the
    // last one.
    std::vector<std::string> ConsoleLines(int channel) const {
        std::vector<std::string> lines;
        while (const char* line = pConsole->Read(channel, nullptr))
            lines.emplace_back(line);
        return lines;
    }

private:
    // Declared before the slots because members are built in this order: the slots are given these
    // pointers, which must already hold their objects. Destruction runs backwards, so the slots go
    // while both services are still held.
    CRefPtr<IGlobalVars> pVars;
    CRefPtr<IConsoleBuffer> pConsole;
    CRegistrySlot oVarsSlot;
    CRegistrySlot oConsoleSlot;
};

// Every field, so that a case states the whole record it expects.
std::string Describe(const SStartupInfo& info) {
    // The arguments must follow the order of the format. The brackets make empty text and stray
    // spaces visible in a failure message.
    return FormatString(
        "mode %dx%dx%d stencil %d freq %d screen %d mp %d cycled %d frame %d autosave %d "
        "movie [%s] connect [%s] host %d password %d [%s] textures %d map [%s] save [%s] "
        "mod [%s]",
        info.SizeX, info.SizeY, info.BPP, info.Stencil, info.Frequency, info.ScreenMode, info.MultiplayerMap,
        info.Cycled, info.FrameTime, info.Autosave, info.MovieDir.c_str(), info.ConnectAddress.c_str(),
        info.HostPort, info.HasPassword, info.Password.c_str(), info.TextureQuality, info.MapFile.c_str(),
        info.SavedGame.c_str(), info.ModFolder.c_str());
}

// Builds the layout of NarrowVars, so freq 75 and windowed 1 give "freq = 75\nwindowed = 1\n". It
// does not sort: a case must list its variables by name itself.
std::string VarLines(const std::vector<std::pair<std::string, std::string>>& vars) {
    std::string text;
    for (const auto& [name, value] : vars)
        text += name + " = " + value + "\n";
    return text;
}

// One command line with its expected results. A case names just the fields that differ from a
// default record, since expect is applied to a fresh SStartupInfo.
struct SLineCase {
    const char* line;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    void (*expect)(SStartupInfo& info);
    // The narrow variables the parse leaves, sorted by name.
    std::vector<std::pair<std::string, std::string>> vars;
};

TEST(CommandLineTest, FillsTheRecordAndTheVariables) {
    const CTempFolder start;
    // Declared after start, so it is destroyed before the folder it points to.
    const CWorkingFolder working(start.Path());
    StoreProgramFolder();
    // Known only at run time, so the table writes "<history>" and the loop below puts this path in
    // its place.
    const std::string history = GetStoredProgramFolder() + "history.xml";
    // Switches match in any letter case, but one that takes no value must be the whole token:
    // "-mpx" does nothing. Numbers end at the first character that does not fit, so "-fps-1x"
    // gives -1, while the variable can keep more than the record: "-freq99999999999" is held at
    // 2147483647 in Frequency and stays whole as text. A missing port differs from an unreadable
    // one: "-host" gives -1, "-hostabc" gives 0. Once "-windowed" is followed by "-fullscreen",
    // ScreenMode is back at its default, though both variables stay set.
    const std::vector<SLineCase> cases = {
        {"", [](SStartupInfo&) {}, {}},
        {"-FPS40", [](SStartupInfo& info) { info.FrameTime = 40; }, {{"GuaranteeFPS", "40"}}},
        {"-fps", [](SStartupInfo& info) { info.FrameTime = 0; }, {{"GuaranteeFPS", "0"}}},
        {"-fps-1x", [](SStartupInfo& info) { info.FrameTime = -1; }, {{"GuaranteeFPS", "-1"}}},
        {"-windowed -freq75",
         [](SStartupInfo& info) { info.ScreenMode = SCREEN_MODE_WINDOWED; },
         {{"freq", "75"}, {"windowed", "1"}}},
        {"-freq75 -windowed -fullscreen",
         [](SStartupInfo& info) { info.Frequency = 75; },
         {{"freq", "75"}, {"fullscreen", "1"}, {"windowed", "1"}}},
        {"-freq99999999999",
         [](SStartupInfo& info) { info.Frequency = 2147483647; },
         {{"freq", "99999999999"}}},
        {"-AutoSave5 -cycled -MP",
         [](SStartupInfo& info) {
             // Of these three switches only the autosave one also leaves a variable.
             info.Autosave = 5;
             info.Cycled = true;
             info.MultiplayerMap = true;
         },
         {{"autosave", "5"}}},
        {"-mpx -cycledx -windowedx -unknown", [](SStartupInfo&) {}, {}},
        {"-hostabc", [](SStartupInfo& info) { info.HostPort = 0; }, {}},
        {"-host", [](SStartupInfo& info) { info.HostPort = -1; }, {}},
        {"-HOST8889", [](SStartupInfo& info) { info.HostPort = 8889; }, {}},
        {"-host0x10", [](SStartupInfo& info) { info.HostPort = 16; }, {}},
        {"-PassWord\"MiXed Case\"",
         [](SStartupInfo& info) {
             // The quotes go, while the space and the capitals inside them stay.
             info.Password = "MiXed Case";
             info.HasPassword = true;
         },
         {}},
        {"-password", [](SStartupInfo& info) { info.HasPassword = true; }, {}},
        // A value is never a map or a saved game.
        {"-passwordKey.sav -room\"Fun.xml\" -datadirD:\\Maps.cvm",
         [](SStartupInfo& info) {
             info.Password = "Key.sav";
             info.HasPassword = true;
         },
         {{"DataDir", "D:\\Maps.cvm"}, {"Options.Multiplayer.GameSpyServerName", "Fun.xml"}}},
        {"Maps\\First.XML second.xml -mp",
         [](SStartupInfo& info) {
             // The first map name wins: "second.xml" changes neither the record nor the variable.
             info.MapFile = "Maps\\First.XML";
             info.MultiplayerMap = true;
         },
         {{"Map.Current.Name", "Maps\\First.XML"}}},
        {"\"My Maps\\a.cvm\"",
         [](SStartupInfo& info) { info.MapFile = "My Maps\\a.cvm"; },
         {{"Map.Current.Name", "My Maps\\a.cvm"}}},
        {"a.xml.xml .xml b.cvm.cvm", [](SStartupInfo&) {}, {}},
        {"-Quick.SAV", [](SStartupInfo& info) { info.SavedGame = "Quick.SAV"; }, {}},
        {"a.sav.sav .sav", [](SStartupInfo&) {}, {}},
        {"-movie", [](SStartupInfo&) {}, {{"MovieDir", ""}}},
        {"-Movie\"Frames\\Out\"",
         [](SStartupInfo& info) { info.MovieDir = "Frames\\Out\\"; },
         {{"MovieDir", "Frames\\Out\\"}}},
        {"-movieShots\\", [](SStartupInfo& info) { info.MovieDir = "Shots\\"; }, {{"MovieDir", "Shots\\"}}},
        {"-mod", [](SStartupInfo&) {}, {}},
        {"-MOD\"My Mod\"", [](SStartupInfo& info) { info.ModFolder = "My Mod\\"; }, {}},
        {"-mod\"\"Mods\\Big\"\"", [](SStartupInfo& info) { info.ModFolder = "Mods\\Big\\"; }, {}},
        {"-showscripterr", [](SStartupInfo&) {}, {{"ShowScriptErrors", "1"}}},
        {"-sh", [](SStartupInfo&) {}, {{"SaveHistoryFileName", "<history>"}}},
        {"-sh\"Replays\\Last Game.xml\"",
         [](SStartupInfo&) {},
         {{"SaveHistoryFileName", "Replays\\Last Game.xml"}}},
        {"-lhclient", [](SStartupInfo&) {}, {{"HistoryClient", "1"}, {"LoadHistoryFileName", "<history>"}}},
        {"-LHClientGame.xml",
         [](SStartupInfo&) {},
         {{"HistoryClient", "1"}, {"LoadHistoryFileName", "Game.xml"}}},
        {"-lhGame.xml", [](SStartupInfo&) {}, {{"LoadHistoryFileName", "Game.xml"}}},
        {"-DataDir\"/Games/Ostenval\"", [](SStartupInfo&) {}, {{"DataDir", "/Games/Ostenval"}}},
        {"-connect10.0.0.1:::", [](SStartupInfo& info) { info.ConnectAddress = "10.0.0.1"; }, {}},
        {"-connectHost.Example:8889",
         [](SStartupInfo& info) { info.ConnectAddress = "host.example:8889"; },
         {}},
        {"-room\"Big Room\"", [](SStartupInfo&) {}, {{"Options.Multiplayer.GameSpyServerName", "Big Room"}}},
        {"  -cycled   -mp ",
         [](SStartupInfo& info) {
             // Runs of spaces, also at either end, add no tokens of their own.
             info.Cycled = true;
             info.MultiplayerMap = true;
         },
         {}},
    };
    for (const SLineCase& c : cases) {
        // New for each case, so variables set by one line cannot show up in the dump of the next.
        const CParseServices services;
        SStartupInfo info;
        // Start from another record, to see that the parse sets its defaults.
        info.SizeX = 1;
        info.FrameTime = 7;
        info.MapFile = "old.xml";
        ParseCommandLine(c.line, info);
        SStartupInfo expected;
        c.expect(expected);
        EXPECT_EQ(Describe(info), Describe(expected)) << c.line;
        // A copy, because the case is const and the placeholder has to be replaced.
        std::vector<std::pair<std::string, std::string>> vars = c.vars;
        for (auto& var : vars)
            if (var.second == "<history>")
                var.second = history;
        // Compares the whole dump, so a variable the case does not list fails it too.
        EXPECT_EQ(services.NarrowVars(), VarLines(vars)) << c.line;
    }
}

TEST(CommandLineTest, ConnectWritesTheWholeTokenToTheConsole) {
    const CParseServices services;
    SStartupInfo info;
    ParseCommandLine("-Connect10.0.0.1:: -windowed", info);
    // The console gets the token with its switch in lower case and its trailing colons kept,
    // whereas ConnectAddress loses them. The "-windowed" that follows must not be part of the
    // line.
    EXPECT_EQ(services.ConsoleLines(CONNECT_CHANNEL), std::vector<std::string>{"-connect10.0.0.1::"});
}

TEST(CommandLineTest, PlayerNameBecomesAWideVariable) {
    const CParseServices services;
    SStartupInfo info;
    ParseCommandLine("-name\"Iván Petrov\"", info);
    const wchar_t* name = services.Vars()->GetWVar("Options.Multiplayer.GameSpyPlayerName");
    // Stops here on null, which std::wstring below could not be built from.
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::wstring(name), L"Iván Petrov");
    // The name must not appear among the narrow variables as well.
    EXPECT_EQ(services.NarrowVars(), "");
}

TEST(CommandLineTest, RunsWithoutGlobalVariablesOrConsole) {
    // Null entries stand for services that are not there. The line below uses switches that would
    // write to both, and the record must still be filled.
    const CRegistrySlot noVars(SINGLETON_GLOBAL_VARS, nullptr);
    const CRegistrySlot noConsole(SINGLETON_CONSOLE_BUFFER, nullptr);
    SStartupInfo info;
    ParseCommandLine("-fps25 -connectx: -nameA -room\"B\" map.xml", info);
    EXPECT_EQ(info.FrameTime, 25);
    EXPECT_EQ(info.ConnectAddress, "x");
    EXPECT_EQ(info.MapFile, "map.xml");
    // A null line counts as an empty one: the parse still resets the record, so the 25 from above
    // becomes -1.
    ParseCommandLine(nullptr, info);
    EXPECT_EQ(info.FrameTime, -1);
}

TEST(CommandLineTest, FileNameHelpers) {
    // Cleaning strips quotes and white space from both ends but only one leading dash, so
    // "--a.xml" keeps its second. A doubled map extension is refused, yet "a.cvm.xml" passes. The
    // helper minds letter case: "a.XML" is no map here, although ParseCommandLine accepts
    // "Maps\First.XML".
    const struct {
        const char* token;
        const char* clean;
        bool map;
    } cases[] = {
        {"-map.xml", "map.xml", true},
        {"\" \tmaps\\a.cvm\r\n\"", "maps\\a.cvm", true},
        {"--a.xml", "-a.xml", true},
        {"a.xml.xml", "a.xml.xml", false},
        {"a.cvm.xml", "a.cvm.xml", true},
        {"a.XML", "a.XML", false},
        {"xml", "xml", false},
        {"", "", false},
        {"-", "", false},
        {"\"\"", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CleanFileName(c.token), c.clean) << c.token;
        // Takes the raw token, not the cleaned one, so quotes and line ends around a name must not
        // hide its extension.
        EXPECT_EQ(IsMapFileName(c.token), c.map) << c.token;
    }
}

}  // namespace
