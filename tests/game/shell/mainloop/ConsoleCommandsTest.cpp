/*
 * Types lines into a console and checks what RunMainLoopConsoleCommands() does with them. Lines
 * typed on channel 0 are either taken as commands or put back there, and the answers of the
 * version command come out on channel 4. The fixture places its own console in the singleton
 * registry, Type() writes to it and Lines() reads a channel until it is empty. Services that a
 * test replaces or that unloading modules would clear are held in registry slots for the time of
 * the test.
 */
#include "game/shell/mainloop/ConsoleCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/shell/modules/ModuleLoader.h"
#include "kavio/services/ConsoleBuffer.h"
#include "kavio/services/Hooks.h"
#include "platform/win32/Paths.h"
#include "tests/game/shell/mainloop/MainLoopTestSupport.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TempFolder.h"

namespace NMainLoopTest {

namespace {

// Differs from the white that the command reader writes with, so a line put back can be told from
// one left untouched.
constexpr uint32_t TYPED_COLOR = 0xFF123456;

// Global variables that only record which files they were dumped to.
class CDumpRecordingVars : public CTRefCount<IGlobalVars> {
public:
    const char* GetVar(const char*) override { return nullptr; }
    void SetWVar(const char*, const wchar_t*) override {}
    void SetVar(const char*, const char*) override {}
    void RemoveVar(const char*) override {}
    void RemoveVarsByPrefix(const char*) override {}
    const wchar_t* GetWVar(const char*) override { return nullptr; }
    void RemoveWVar(const char*) override {}
    bool DumpToFile(const char* fileName) override {
        vDumps.emplace_back(fileName);
        return true;
    }
    void SerializeByPrefix(IDataTree*, const char*) override {}

    std::vector<std::string> vDumps;
};

// A console of the test's own, typed into on the world commands channel.
class ConsoleCommandsTest : public ::testing::Test {
protected:
    // The slot is given pConsole, so pConsole has to be declared before it: members are
    // initialised in the order of their declaration.
    ConsoleCommandsTest() : pConsole(new CConsoleBuffer), oConsoleSlot(SINGLETON_CONSOLE_BUFFER, pConsole) {}

    void TypeWide(const std::wstring& line) { pConsole->WriteW(0, line.c_str(), TYPED_COLOR, false); }
    void Type(const std::vector<std::string>& lines) {
        for (const std::string& line : lines)
            pConsole->Write(0, line.c_str(), TYPED_COLOR, false);
    }
    // Reading uses the lines up, so a second call for the same channel sees just what was written
    // since. The colours, if asked for, are appended in step with the lines.
    std::vector<std::wstring> Lines(int channel, std::vector<uint32_t>* colors = nullptr) {
        std::vector<std::wstring> lines;
        uint32_t color = 0;
        while (const wchar_t* line = pConsole->ReadW(channel, &color)) {
            lines.emplace_back(line);
            if (colors != nullptr)
                colors->push_back(color);
        }
        return lines;
    }

    CRefPtr<CConsoleBuffer> pConsole;
    CRegistrySlot oConsoleSlot;
};

}  // namespace

// Only the exact first word is a command: a leading blank makes the first
// word empty.
TEST_F(ConsoleCommandsTest, LinesThatAreNoCommandGoBackInOrderInPlainColour) {
    Type({"hello world", " version", "versions", "Version", "dumpvar", "say version"});
    // Characters beyond the 8-bit range must come back unchanged, which a detour through narrow
    // text would not manage.
    TypeWide(L"chat \u0416\u4E2D");
    RunMainLoopConsoleCommands();

    std::vector<uint32_t> colors;
    const std::vector<std::wstring> expected = {L"hello world",      L" version", L"versions",
                                                L"Version",          L"dumpvar",  L"say version",
                                                L"chat \u0416\u4E2D"};
    EXPECT_EQ(Lines(0, &colors), expected);
    // The typed colour is lost: the lines return in plain white.
    EXPECT_EQ(colors, std::vector<uint32_t>(expected.size(), 0xFFFFFFFF));
    EXPECT_TRUE(Lines(4).empty());
}

// The test program is no deliverable: it carries no version record.
TEST_F(ConsoleCommandsTest, VersionWithoutModulesGivesTheProgramsVersionOnly) {
    // Words after the command do not matter, and each of the two lines gets its own answer.
    Type({"version", "version with more words"});
    RunMainLoopConsoleCommands();
    std::vector<uint32_t> colors;
    const std::vector<std::wstring> expected = {L"Main Module Version: \"UNKNOWN\"",
                                                L"Main Module Version: \"UNKNOWN\""};
    EXPECT_EQ(Lines(4, &colors), expected);
    EXPECT_EQ(colors, std::vector<uint32_t>(expected.size(), 0xFFFFFFFF));
    EXPECT_TRUE(Lines(0).empty());
}

TEST_F(ConsoleCommandsTest, VersionListsTheLoadedModulesInLoadOrderFirst) {
    // Unloading clears the registry: Kavio's own services are put back.
    ISingleton* registry = GetSingletonGlobal_Hook();
    // The three slots are declared before the module is loaded and last to the end of the test,
    // past UnloadModules().
    CRegistrySlot keepVars(registry, SINGLETON_GLOBAL_VARS);
    CRegistrySlot keepRandom(registry, SINGLETON_RANDOM_GEN);
    CRegistrySlot keepOptions(registry, SINGLETON_OPTION_SYSTEM);
    CTempFolder folder;
    // The module is copied under a .dll name into a folder of its own, so the loader finds exactly
    // one.
    std::filesystem::copy_file(std::filesystem::path(GetProgramFolder()) / "LoaderTestModule.testdll",
                               folder.Path() / "module.dll");
    {
        // Captures the debug output for the length of this block, here and again around the
        // unloading.
        const CDebugOutputCapture quiet;
        ASSERT_EQ(LoadModules(folder.Windows()), 1);
    }
    Type({"version"});
    // The command has to run while the module is still loaded, since it lists the modules present
    // at that moment.
    RunMainLoopConsoleCommands();
    const std::vector<std::wstring> lines = Lines(4);
    {
        const CDebugOutputCapture quiet;
        UnloadModules();
    }

    // The line gives the module's full path in its Windows spelling. Widening it character by
    // character below works for plain ASCII text.
    const std::string module =
        "Module \"" + folder.Windows("module.dll") + "\"of version " DELIVERABLE_VERSION;
    const std::vector<std::wstring> expected = {
        L"Loaded Modules:", std::wstring(module.begin(), module.end()), L"Main Module Version: \"UNKNOWN\""};
    EXPECT_EQ(lines, expected);
}

TEST_F(ConsoleCommandsTest, DumpvarsWritesTheVariablesToTheNamedFile) {
    CGlobalVarSlot variable("ConsoleCommandsTest.Marker", "17");
    CTempFolder folder;
    Type({"dumpvars " + folder.Windows("vars.txt")});
    RunMainLoopConsoleCommands();

    const std::string dumped = folder.Read("vars.txt");
    // Searched for rather than compared whole, because the dump may hold other variables too.
    EXPECT_NE(dumped.find("ConsoleCommandsTest.Marker = 17\n"), std::string::npos) << dumped;
    EXPECT_TRUE(Lines(0).empty());
}

TEST_F(ConsoleCommandsTest, DumpvarsTakesTheSecondWordAndWithoutOneDoesNothing) {
    CRefPtr<CDumpRecordingVars> vars = new CDumpRecordingVars;
    // The recording object takes the place of the real variables, so the test sees the file names
    // without anything being written.
    CRegistrySlot varsSlot(SINGLETON_GLOBAL_VARS, vars);
    Type({"dumpvars", "dumpvars first.txt second.txt"});
    RunMainLoopConsoleCommands();
    // The bare command causes no dump, not even one with an empty name, and the third word of the
    // other line is ignored.
    EXPECT_EQ(vars->vDumps, std::vector<std::string>{"first.txt"});
    // Both lines count as commands, so neither goes back to the console.
    EXPECT_TRUE(Lines(0).empty());
}

TEST_F(ConsoleCommandsTest, WithoutAConsoleNothingHappens) {
    // Hides the fixture's console behind a null entry. The test passes if the call returns.
    CRegistrySlot noConsole(SINGLETON_CONSOLE_BUFFER, nullptr);
    RunMainLoopConsoleCommands();
}

}  // namespace NMainLoopTest
