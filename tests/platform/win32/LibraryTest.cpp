/*
 * Checks the Windows library calls as the platform layer provides them over native module files. A
 * bare name is looked up first among the registered system libraries and otherwise in the
 * program's folder, while a name with a path means that one file. The handle that results is
 * passed on to GetProcAddress, GetModuleFileNameA and FreeLibrary. Loaded modules and registered
 * libraries are state of the whole process, so each test frees what it loads; a load left over
 * would break the tests that expect kavio.dll to be absent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "base/ModuleDescriptor.h"
#include "platform/win32/Library.h"
#include "platform/win32/Paths.h"
#include "platform/win32/SystemLibrary.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingFolder.h"

namespace {

TEST(LibraryTest, BareNamesAreFoundInTheProgramFolder) {
    const struct {
        const char* file;
        const char* name;
        int moduleID;
        bool checked;
    } modules[] = {
        {"kavio.dll", "Kavio", 0x100B0001, false},
        {"UI.DLL", "UI", 0x10000000, false},  // any case, as on Windows
        {"gfx.dll", "Graphics (DX8)", 0x10030001, true},
        {"anim.dll", "Animation", 0x10020001, false},
        {"sfx.dll", "Sound (FMOD)", 0x10090001, false},
    };
    // The current folder must not matter.
    const CTempFolder elsewhere;
    // Declared after the temporary folder and so destroyed before it, since locals go in reverse
    // order.
    const CWorkingFolder working(elsewhere.Path());
    for (const auto& m : modules) {
        HMODULE module = LoadLibraryA(m.file);
        ASSERT_NE(module, nullptr) << m.file;
        auto get =
            reinterpret_cast<GetModuleDescriptorFunction>(GetProcAddress(module, "GetModuleDescriptor"));
        ASSERT_NE(get, nullptr) << m.file;
        const SModuleDescriptor* descriptor = get();
        // Two calls must give the same address: the descriptor is one object of the module, not a
        // new one for each call.
        EXPECT_EQ(descriptor, get());
        EXPECT_STREQ(descriptor->Name, m.name);
        EXPECT_EQ(descriptor->ModuleID, m.moduleID);
        EXPECT_EQ(descriptor->Version, 0x100);
        EXPECT_NE(descriptor->Factory, nullptr);
        // Only gfx.dll is expected to carry a checker; for the other rows the pointer must be
        // null.
        EXPECT_EQ(descriptor->Checker != nullptr, m.checked) << m.file;
        // Nothing but the export leaks out of a module.
        EXPECT_EQ(GetProcAddress(module, "_ZN19CBasicObjectFactory12CreateObjectEi"), nullptr);
        EXPECT_TRUE(FreeLibrary(module));
    }
}

// A library dropped where the game is started must never run: a bare name
// finds only what the program's own folder holds, a path finds the file.
TEST(LibraryTest, BareNamesNeverComeFromTheCurrentFolder) {
    const CTempFolder current;
    // A real, loadable module goes under the dropped name, so the null result below comes from the
    // lookup rule and not from a broken file. The load by path further down proves that.
    std::filesystem::copy_file(std::filesystem::path(GetProgramFolder()) / "settings_test_module.testdll",
                               current.Path() / "dropped.dll");
    const CWorkingFolder working(current.Path());
    EXPECT_EQ(LoadLibraryA("dropped.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleA("dropped.dll"), nullptr);
    HMODULE byPath = LoadLibraryA(current.Windows("dropped.dll").c_str());
    ASSERT_NE(byPath, nullptr);
    EXPECT_NE(GetProcAddress(byPath, "GetModuleACP"), nullptr);
    // Even while the file is loaded by its path, its bare name does not find it.
    EXPECT_EQ(GetModuleHandleA("dropped.dll"), nullptr);
    EXPECT_TRUE(FreeLibrary(byPath));
}

int BuiltInAnswer() { return 42; }

const SSystemLibraryExport BUILT_IN_EXPORTS[] = {
    {"BuiltInAnswer", reinterpret_cast<FARPROC>(&BuiltInAnswer)}};
const SSystemLibrary BUILT_IN = {"built-in.dll", BUILT_IN_EXPORTS};
// Differs from BUILT_IN in case only, so it is refused once that name is taken. Its empty table
// would otherwise lose the export.
const SSystemLibrary SAME_NAME = {"BUILT-IN.DLL", {}};
// A registered name has to be bare; this one is refused although its exports are good.
const SSystemLibrary WITH_PATH = {"folder\\with-path.dll", BUILT_IN_EXPORTS};

// A registered system library comes from its table, never from a file: its
// bare name in any case gives one handle, which GetProcAddress and
// FreeLibrary take; names with a path and unregistered names still mean files.
TEST(LibraryTest, SystemLibrariesComeFromTheirTable) {
    EXPECT_TRUE(RegisterSystemLibrary(BUILT_IN));
    // Registering the same object again succeeds and changes nothing; only another library under
    // the same name is refused.
    EXPECT_TRUE(RegisterSystemLibrary(BUILT_IN));
    EXPECT_FALSE(RegisterSystemLibrary(SAME_NAME));
    EXPECT_FALSE(RegisterSystemLibrary(WITH_PATH));

    const CTempFolder elsewhere;
    const CWorkingFolder working(elsewhere.Path());
    HMODULE library = LoadLibraryA("built-in.dll");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(LoadLibraryA("Built-In.DLL"), library);
    EXPECT_EQ(GetModuleHandleA("BUILT-IN.dll"), library);
    auto answer = reinterpret_cast<int (*)()>(GetProcAddress(library, "BuiltInAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(GetProcAddress(library, "builtinanswer"), nullptr);  // export names keep their case
    EXPECT_EQ(GetProcAddress(library, "GetModuleDescriptor"), nullptr);
    EXPECT_EQ(GetProcAddress(library, nullptr), nullptr);
    // Two frees match the two LoadLibraryA calls above; GetModuleHandleA added none.
    EXPECT_TRUE(FreeLibrary(library));
    EXPECT_TRUE(FreeLibrary(library));

    // The refused registration left nothing behind, not even under the last part of its name.
    EXPECT_EQ(LoadLibraryA("with-path.dll"), nullptr);
    std::filesystem::copy_file(std::filesystem::path(GetProgramFolder()) / "settings_test_module.testdll",
                               elsewhere.Path() / "built-in.dll");
    // The path leads to the copied file although its last part is a registered name. The exports
    // tell the two apart: the file has GetModuleACP, the table has BuiltInAnswer.
    HMODULE file = LoadLibraryA(elsewhere.Windows("built-in.dll").c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_NE(file, library);
    EXPECT_NE(GetProcAddress(file, "GetModuleACP"), nullptr);
    EXPECT_EQ(GetProcAddress(file, "BuiltInAnswer"), nullptr);
    EXPECT_TRUE(FreeLibrary(file));

    HMODULE kavio = LoadLibraryA("kavio.dll");
    ASSERT_NE(kavio, nullptr);
    EXPECT_NE(GetProcAddress(kavio, "GetModuleDescriptor"), nullptr);
    EXPECT_TRUE(FreeLibrary(kavio));
    // The single free ended the single load, so the module is no longer found.
    EXPECT_EQ(GetModuleHandleA("kavio.dll"), nullptr);
}

TEST(LibraryTest, ProgramFileNameInWindowsSpelling) {
    std::string expected = GetProgramFolder() + "/win32_tests";
    std::replace(expected.begin(), expected.end(), '/', '\\');
    char name[2048];
    // The result counts the characters without the closing zero.
    EXPECT_EQ(GetModuleFileNameA(nullptr, name, sizeof(name)), expected.size());
    EXPECT_EQ(name, expected);
    // Cut to the buffer, zero included.
    char cut[8];
    // A buffer of 8 takes 7 characters and the zero, and the result is the 7 that were stored.
    EXPECT_EQ(GetModuleFileNameA(nullptr, cut, sizeof(cut)), 7u);
    EXPECT_EQ(std::string(cut), expected.substr(0, 7));
    // With a size of 0 there is no room even for the zero, so the result is 0.
    EXPECT_EQ(GetModuleFileNameA(nullptr, name, 0), 0u);
    HMODULE kavio = LoadLibraryA("kavio.dll");
    ASSERT_NE(kavio, nullptr);
    // Only the null handle, meaning the program itself, has a file name here; a loaded module
    // gives 0.
    EXPECT_EQ(GetModuleFileNameA(kavio, name, sizeof(name)), 0u);
    EXPECT_TRUE(FreeLibrary(kavio));
}

TEST(LibraryTest, ModuleHandlesOfLoadedLibrariesOnly) {
    // Holds only if the tests that ran earlier in this process freed every load of kavio.dll.
    EXPECT_EQ(GetModuleHandleA("kavio.dll"), nullptr);
    HMODULE module = LoadLibraryA("kavio.dll");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(GetModuleHandleA("KAVIO.dll"), module);
    EXPECT_EQ(GetModuleHandleA("kavio.dll"), module);  // took no load of its own
    EXPECT_TRUE(FreeLibrary(module));
    // One free is enough, which shows that the two lookups above did not raise the load count.
    EXPECT_EQ(GetModuleHandleA("kavio.dll"), nullptr);
    EXPECT_EQ(GetModuleHandleA("no-such-module.dll"), nullptr);
    // Unlike on Windows, null does not give a handle of the program.
    EXPECT_EQ(GetModuleHandleA(nullptr), nullptr);
}

TEST(LibraryTest, FailuresGiveNull) {
    EXPECT_EQ(LoadLibraryA("no-such-module.dll"), nullptr);
    EXPECT_EQ(LoadLibraryA(""), nullptr);
    EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
    // Files that are there but are no libraries: text, and the start of an
    // ELF object cut short.
    const CTempFolder folder;
    folder.Write("text.dll", "not a library\n");
    // Built from a list of characters: the four bytes that open an ELF file and three more of its
    // header, then nothing.
    folder.Write("cut.dll", std::string{'\x7F', 'E', 'L', 'F', 2, 1, 1});
    for (const char* name : {"text.dll", "cut.dll"})
        EXPECT_EQ(LoadLibraryA(folder.Windows(name).c_str()), nullptr) << name;

    HMODULE kavio = LoadLibraryA((GetProgramFolder() + "\\Kavio.DLL").c_str());  // a path, any case
    ASSERT_NE(kavio, nullptr);
    EXPECT_EQ(GetProcAddress(kavio, "NoSuchExport"), nullptr);
    EXPECT_EQ(GetProcAddress(kavio, nullptr), nullptr);
    EXPECT_TRUE(FreeLibrary(kavio));
    EXPECT_FALSE(FreeLibrary(nullptr));
}

}  // namespace
