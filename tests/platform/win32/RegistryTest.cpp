/*
 * Checks a registry kept in the text file registry.txt of a folder that SetRegistryFolder chooses.
 * The tests go through the Windows registry calls and look at the file itself where its form
 * matters: what is written, how damaged or repeated lines are read, and whether several processes
 * can write at once. The fixture gives each test an empty folder, so the keys of one test are not
 * seen by another. The folder has to be set before the first registry call.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/Registry.h"
#include "tests/support/TempFolder.h"

namespace {

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { SetRegistryFolder(folder.Path().string()); }
    void TearDown() override { SetRegistryFolder(""); }

    // Opens the key if it exists and creates it if not; disposition tells which. A failure is
    // reported but does not stop the test, and the key returned is then null.
    HKEY Create(HKEY root, const char* path, DWORD* disposition = nullptr) {
        HKEY key = nullptr;
        EXPECT_EQ(RegCreateKeyExA(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                                  &key, disposition),
                  ERROR_SUCCESS);
        return key;
    }

    CTempFolder folder;
};

TEST_F(RegistryTest, KeysAreCreatedAlongTheirPathAndReopened) {
    DWORD disposition = 0;
    HKEY key = Create(HKEY_LOCAL_MACHINE, "Software\\Tamsel\\Ostenval", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(key);
    // Another case, a doubled separator and a closing one still name the same key.
    key = Create(HKEY_LOCAL_MACHINE, "software\\TAMSEL\\\\ostenval\\", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    HKEY child = Create(key, "Child", &disposition);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    RegCloseKey(child);
    RegCloseKey(key);
    // The parent was never asked for by itself; it came into being on the way to Ostenval.
    HKEY parent = Create(HKEY_LOCAL_MACHINE, "Software\\Tamsel", &disposition);
    EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
    RegCloseKey(parent);
    // A predefined root is no opened handle, yet closing it succeeds.
    EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST_F(RegistryTest, ValuesOfEveryTypeRoundTripThroughTheFile) {
    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Test");
    // Holds what the file has to escape: a backslash, a line break and quotes. Its size of 16
    // includes the closing zero, which is stored and must come back.
    const char text[] = "line\\one\r\n\"two\"";
    const DWORD number = 0xDEADBEEF;
    const BYTE blob[] = {0x00, 0xFF, 0x10};
    EXPECT_EQ(RegSetValueExA(key, "Text", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text)),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4),
              ERROR_SUCCESS);
    // A null name means the unnamed value, which is read below with an empty name.
    EXPECT_EQ(RegSetValueExA(key, nullptr, 0, REG_BINARY, blob, sizeof(blob)), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, "number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), 4),
              ERROR_SUCCESS);  // replaces, does not add
    RegCloseKey(key);

    key = Create(HKEY_CURRENT_USER, "Software\\Test");
    DWORD type = 0;
    BYTE data[64] = {};
    DWORD size = sizeof(data);
    EXPECT_EQ(RegQueryValueExA(key, "TEXT", nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), std::string(text, sizeof(text)));
    size = sizeof(data);
    EXPECT_EQ(RegQueryValueExA(key, "Number", nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(*reinterpret_cast<DWORD*>(data), number);
    // One byte is too small for the three stored: the call fails, but puts the size needed into
    // the variable.
    size = 1;
    EXPECT_EQ(RegQueryValueExA(key, "", nullptr, &type, data, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 3u);
    // Without a buffer the call only reports type and size and succeeds. The size stays 3, just
    // enough for the read that follows.
    EXPECT_EQ(RegQueryValueExA(key, "", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    EXPECT_EQ(RegQueryValueExA(key, "", nullptr, nullptr, data, &size), ERROR_SUCCESS);
    // The length is given on both sides because the first byte is zero and would end a plain
    // string.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 3), std::string("\0\xFF\x10", 3));
    RegCloseKey(key);

    std::ifstream in(folder.Path() / "registry.txt");
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // In the file, backslashes and quotes are escaped and \r\n is written as \x0d\x0a. The text's
    // closing zero is left out. "Number" keeps its first spelling although it was last set as
    // "number".
    EXPECT_NE(file.find("[HKEY_CURRENT_USER\\\\Software\\\\Test]\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\"Number\"=dword:deadbeef\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\"Text\"=sz:\"line\\\\one\\x0d\\x0a\\\"two\\\"\"\n"), std::string::npos) << file;
    EXPECT_NE(file.find("\"\"=hex(3):00,ff,10\n"), std::string::npos) << file;
}

TEST_F(RegistryTest, DamagedLinesAreSkipped) {
    // Each line but the section and "Good" is broken in its own way: a value before any section,
    // digits that are not hexadecimal, a missing end quote, half a byte, no form at all, an
    // unclosed section.
    std::ofstream(folder.Path() / "registry.txt") << "\"Orphan\"=sz:\"x\"\n"
                                                     "[HKEY_LOCAL_MACHINE\\\\Game]\n"
                                                     "\"Good\"=dword:0000002a\n"
                                                     "\"Bad\"=dword:xyz\n"
                                                     "\"Cut\"=sz:\"no end\n"
                                                     "\"Odd\"=hex(3):0\n"
                                                     "garbage\n"
                                                     "[unclosed\n";
    HKEY key = Create(HKEY_LOCAL_MACHINE, "game");
    DWORD value = 0;
    DWORD size = 4;
    EXPECT_EQ(RegQueryValueExA(key, "good", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    // The good line, hexadecimal 2a, is still read although broken lines surround it.
    EXPECT_EQ(value, 42u);
    // With neither buffer nor size, the call only tells whether the value exists.
    for (const char* name : {"Orphan", "Bad", "Cut", "Odd"})
        EXPECT_EQ(RegQueryValueExA(key, name, nullptr, nullptr, nullptr, nullptr), ERROR_FILE_NOT_FOUND)
            << name;
    RegCloseKey(key);
}

// A key or value written twice, in any case, is one: the key gathers the
// values of both sections, a value keeps its first line.
TEST_F(RegistryTest, AKeyOrValueRepeatedInAnyCaseIsReadOnce) {
    std::ofstream(folder.Path() / "registry.txt") << "[HKEY_LOCAL_MACHINE\\\\Game]\n"
                                                     "\"First\"=dword:00000001\n"
                                                     "\"first\"=dword:00000002\n"
                                                     "[hkey_local_machine\\\\GAME]\n"
                                                     "\"FIRST\"=dword:00000003\n"
                                                     "\"Second\"=dword:00000004\n";
    HKEY key = Create(HKEY_LOCAL_MACHINE, "game");
    // "first" is 1 from the first line, not 2 or 3 from the repeats; "SECOND" is 4, which stands
    // in the second section only.
    for (const auto& [name, expected] : {std::pair{"first", 1u}, std::pair{"SECOND", 4u}}) {
        DWORD value = 0;
        DWORD size = 4;
        EXPECT_EQ(RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
                  ERROR_SUCCESS)
            << name;
        EXPECT_EQ(value, expected) << name;
    }
    // Written back, the store holds the key once and each value once.
    const DWORD third = 5;
    // Setting a value writes the whole store out again, which is what drops the repeats from the
    // file.
    ASSERT_EQ(RegSetValueExA(key, "Third", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&third), 4),
              ERROR_SUCCESS);
    RegCloseKey(key);
    const std::string text = folder.Read("registry.txt");
    EXPECT_EQ(text,
              "[HKEY_LOCAL_MACHINE\\\\Game]\n\"First\"=dword:00000001\n\"Second\"=dword:00000004\n"
              "\"Third\"=dword:00000005\n")
        << text;
}

// The value a writer process stores under its own name.
DWORD RaceValue(int writer, int index) { return static_cast<DWORD>(writer * 1000 + index); }

// Names and values differ for every pair, as an index stays below 1000: writer 3 with index 7
// stores 3007 under "Writer3Value7". The parent works out the same pair later to check it.
std::string RaceName(int writer, int index) {
    return "Writer" + std::to_string(writer) + "Value" + std::to_string(index);
}

// What a writer process does: sets its values, one call each; true when all
// were stored.
bool WriteRaceValues(const std::string& folder, int writer, int count) {
    // The setting is kept per process id, so the new process sets it again.
    SetRegistryFolder(folder);
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Race", 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return false;
    bool stored = true;
    for (int index = 0; index < count; ++index) {
        const DWORD value = RaceValue(writer, index);
        // The call stands on the right of &=, so it is made even after an earlier one failed; one
        // failure still makes the result false.
        stored &= RegSetValueExA(key, RaceName(writer, index).c_str(), 0, REG_DWORD,
                                 reinterpret_cast<const BYTE*>(&value), 4) == ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return stored;
}

// Waits for the processes to end, within a bound far beyond what they need;
// those still running then are killed. True when every one ended with 0.
bool AllEndWell(std::vector<pid_t> processes) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool allWell = true;
    while (!processes.empty() && std::chrono::steady_clock::now() < deadline) {
        for (auto process = processes.begin(); process != processes.end();) {
            int status = 0;
            // WNOHANG returns at once, with 0 for a process still running; that one stays in the
            // list for the next round.
            if (::waitpid(*process, &status, WNOHANG) == *process) {
                // Ending by a signal counts as a failure, just like an exit code other than 0.
                allWell &= WIFEXITED(status) && WEXITSTATUS(status) == 0;
                process = processes.erase(process);
            } else {
                ++process;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Killed processes are waited for as well, so that none remains as a zombie. They are still in
    // the list, which makes the result false.
    for (const pid_t process : processes) {
        ::kill(process, SIGKILL);
        ::waitpid(process, nullptr, 0);
    }
    return allWell && processes.empty();
}

// Each set has to add its value to what the other processes stored. A writer that read the file,
// changed it and wrote it back without excluding the others would drop their values, and the count
// at the end would fall short.
TEST_F(RegistryTest, WritersInSeveralProcessesKeepEveryValue) {
    constexpr int WRITERS = 8;
    constexpr int VALUES_EACH = 20;
    // The writers wait on this pipe and all start when it closes.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> writers;
    for (int writer = 0; writer < WRITERS; ++writer) {
        const pid_t process = ::fork();
        // The child leaves through _exit, so it never returns into the test framework and runs no
        // destructors or exit handlers copied from the parent.
        if (process == 0) {
            ::close(start[1]);
            char ignored;
            // Nothing is ever written to the pipe, so read blocks until every copy of the writing
            // end is closed and then returns 0. That is why each child first closes its own copy;
            // it would otherwise wait for itself.
            while (::read(start[0], &ignored, 1) > 0) {
            }
            ::_exit(WriteRaceValues(folder.Path().string(), writer, VALUES_EACH) ? 0 : 1);
        }
        // Stops forking but does not leave the test: the writers already started must still be
        // released and waited for. The count is checked after that.
        if (process < 0)
            break;
        writers.push_back(process);
    }
    ::close(start[0]);
    ::close(start[1]);
    const size_t started = writers.size();
    EXPECT_TRUE(AllEndWell(writers));
    ASSERT_EQ(started, static_cast<size_t>(WRITERS));

    HKEY key = Create(HKEY_CURRENT_USER, "Software\\Race");
    int kept = 0;
    for (int writer = 0; writer < WRITERS; ++writer) {
        for (int index = 0; index < VALUES_EACH; ++index) {
            DWORD value = 0;
            // Set anew for each query, because the call writes the size into it.
            DWORD size = sizeof(value);
            // Adds 1 only when the value is found and is the right one; all of them together make
            // 8 * 20 = 160.
            kept += RegQueryValueExA(key, RaceName(writer, index).c_str(), nullptr, nullptr,
                                     reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
                    value == RaceValue(writer, index);
        }
    }
    RegCloseKey(key);
    EXPECT_EQ(kept, WRITERS * VALUES_EACH);

    // No writer left a temporary file behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        EXPECT_NE(entry.path().extension(), ".new") << entry.path();
}

TEST_F(RegistryTest, HandlesAreChecked) {
    // Both the root and the place for the result are null here; the missing place is reported
    // first. With a place given, the next call reports the bad root.
    EXPECT_EQ(RegCreateKeyExA(nullptr, "x", 0, nullptr, 0, KEY_READ, nullptr, nullptr, nullptr),
              ERROR_INVALID_PARAMETER);
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(nullptr, "x", 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
              ERROR_INVALID_HANDLE);
    EXPECT_EQ(key, nullptr);
    EXPECT_EQ(RegQueryValueExA(nullptr, "x", nullptr, nullptr, nullptr, nullptr), ERROR_INVALID_HANDLE);
    EXPECT_EQ(RegCloseKey(nullptr), ERROR_INVALID_HANDLE);
}

}  // namespace
