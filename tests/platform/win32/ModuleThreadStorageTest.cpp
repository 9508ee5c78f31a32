// A program of the sanitized build ends with LeakSanitizer's check, which
// stops every thread still there and scans it, with the blocks of
// thread-local storage it holds of loaded modules. A thread that holds such a
// block when the program exits must leave that check whole: it runs to its
// end, still finds a leak, and takes nothing that the storage keeps for one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/Library.h"
#include "tests/support/ChildProcess.h"

extern char** environ;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool LEAK_CHECKED = true;
#elif defined(__has_feature)
constexpr bool LEAK_CHECKED = __has_feature(address_sanitizer);
#else
constexpr bool LEAK_CHECKED = false;
#endif

// Set in the child that plays the program.
constexpr char HOLDING_VARIABLE[] = "OSTENVAL_HOLD_THREAD_STORAGE";
constexpr char MODULE_FILE[] = "thread_storage_test_module.testdll";
constexpr size_t HELD_BYTES = 1000;
constexpr size_t LEAKED_BYTES = 4321;
constexpr int THREADS_TRIED = 2000;
constexpr char HELD_MARK[] = "A thread holds its storage through the exit";
constexpr auto CHILD_LIMIT = std::chrono::seconds(120);

using HoldFunction = void* (*)(size_t bytes);

// The run time of clang 14 took a block of storage that starts 16 bytes into
// a page for one with an older C library's header in front of it.
bool StartsSixteenBytesIntoAPage(const void* storage) {
    return (reinterpret_cast<uintptr_t>(storage) & 4095) == 16;
}

// Starts threads one at a time, each taking its block of the module's
// storage, until one's block starts 16 bytes into a page: that thread stays,
// blocked, through the exit. True when one does.
bool LeaveAThreadHoldingItsStorage(HoldFunction hold) {
    for (int tried = 0; tried < THREADS_TRIED; ++tried) {
        auto decided = std::make_shared<std::promise<bool>>();
        std::future<bool> stays = decided->get_future();
        std::thread thread([hold, decided] {
            const bool staying = StartsSixteenBytesIntoAPage(hold(HELD_BYTES));
            decided->set_value(staying);
            while (staying)
                pause();
        });
        if (stays.get()) {
            thread.detach();
            return true;
        }
        thread.join();
    }
    return false;
}

// A block that nothing keeps, allocated by a thread that has ended, so that
// no stack or register of the process still holds its address.
void LeakABlock() {
    std::thread([] {
        // Kept by its store, which the compiler may not leave out.
        [[maybe_unused]] void* volatile lost = std::malloc(LEAKED_BYTES);
    }).join();
}

// The program's side, in the child: the main thread and one that stays keep
// a block each in the module's storage, and one block leaks.
void PlayTheProgram() {
    HMODULE module = LoadLibraryA(MODULE_FILE);
    ASSERT_NE(module, nullptr);
    auto hold = reinterpret_cast<HoldFunction>(GetProcAddress(module, "HoldInThreadStorage"));
    ASSERT_NE(hold, nullptr);
    hold(HELD_BYTES);
    LeakABlock();
    ASSERT_TRUE(LeaveAThreadHoldingItsStorage(hold));
    std::printf("%s\n", HELD_MARK);
    std::fflush(stdout);
}

// Every "... leak of ..." line and the summary of the leak report.
std::vector<std::string> LeakLines(const std::string& output) {
    const std::regex line(R"((?:Direct|Indirect) leak of [^\n]*|SUMMARY: AddressSanitizer: [^\n]*)");
    std::vector<std::string> lines;
    for (auto found = std::sregex_iterator(output.begin(), output.end(), line);
         found != std::sregex_iterator(); ++found)
        lines.push_back(found->str());
    return lines;
}

TEST(ModuleThreadStorageTest, AThreadHoldingAModulesStorageAtTheExitLeavesTheLeakCheckWhole) {
    if (!LEAK_CHECKED)
        GTEST_SKIP() << "only a build with AddressSanitizer checks for leaks at the exit";
    if (std::getenv(HOLDING_VARIABLE) != nullptr) {
        PlayTheProgram();
        return;
    }
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string program = "/proc/self/exe";
    std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    std::vector<char*> arguments = {program.data(), filter.data(), nullptr};
    std::string holding = std::string(HOLDING_VARIABLE) + "=1";
    std::vector<char*> environment = {holding.data()};
    for (char** variable = environ; *variable != nullptr; ++variable)
        environment.push_back(*variable);
    environment.push_back(nullptr);
    CChildProcess child([&](int output) {
        dup2(output, STDOUT_FILENO);
        dup2(output, STDERR_FILENO);
        execve(program.c_str(), arguments.data(), environment.data());
        _exit(127);
    });
    const SChildEnd end = child.Wait(CHILD_LIMIT);
    ASSERT_TRUE(end.exited) << end.written;
    EXPECT_NE(end.written.find(HELD_MARK), std::string::npos) << end.written;
    EXPECT_EQ(end.written.find("[  FAILED  ]"), std::string::npos) << end.written;
    EXPECT_EQ(end.written.find("LeakSanitizer has encountered a fatal error"), std::string::npos)
        << end.written;
    const std::vector<std::string> expected = {
        "Direct leak of " + std::to_string(LEAKED_BYTES) + " byte(s) in 1 object(s) allocated from:",
        "SUMMARY: AddressSanitizer: " + std::to_string(LEAKED_BYTES) + " byte(s) leaked in 1 allocation(s).",
    };
    EXPECT_EQ(LeakLines(end.written), expected) << end.written;
    EXPECT_NE(end.exitCode, 0) << end.written;
}

}  // namespace
