#pragma once
// Runs the part of a test that changes its process for good in a child
// process, so that the other tests of the program find the process as it was:
// a module's creators merged into the common factory, for one, stay there
// after the module is unloaded, and no call takes them out again. The child
// starts from a copy of the process as the test found it; its failed
// assertions are reported in the parent at their own lines, and so is a child
// that crashed, failed otherwise or outlived the limit.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "tests/support/ChildProcess.h"

namespace NTestInChild {

// Each failure as three fields, each ended by a null character: the file,
// the line and the message.
inline std::string EncodeFailures(const ::testing::TestPartResultArray& results) {
    std::string encoded;
    for (int i = 0; i < results.size(); ++i) {
        const ::testing::TestPartResult& result = results.GetTestPartResult(i);
        if (!result.failed())
            continue;
        for (const std::string& field :
             {std::string(result.file_name() != nullptr ? result.file_name() : "unknown file"),
              std::to_string(result.line_number()), std::string(result.message())}) {
            encoded += field;
            encoded += '\0';
        }
    }
    return encoded;
}

inline void ReportFailures(const std::string& encoded) {
    std::string fields[3];
    int field = 0;
    for (char c : encoded) {
        if (c != '\0') {
            fields[field] += c;
            continue;
        }
        if (++field < 3)
            continue;
        ADD_FAILURE_AT(fields[0].c_str(), std::stoi(fields[1])) << "In the child process:\n" << fields[2];
        field = 0;
        for (std::string& text : fields)
            text.clear();
    }
}

inline void WriteAll(int output, const std::string& text) {
    for (size_t done = 0; done < text.size();) {
        const ssize_t wrote = write(output, text.data() + done, text.size() - done);
        if (wrote <= 0)
            return;
        done += static_cast<size_t>(wrote);
    }
}

}  // namespace NTestInChild

// Runs `body`, which may hold assertions, in a child process; a fatal failure
// ends the body there, as it would the test.
template <class F>
void RunTestPartInChild(F body, std::chrono::seconds limit = std::chrono::seconds(120)) {
    // What the parent has buffered would otherwise be written twice.
    std::fflush(nullptr);
    const SChildEnd end = RunInChild(
        [&body](int output) {
            ::testing::TestPartResultArray results;
            {
                const ::testing::ScopedFakeTestPartResultReporter reporter(
                    ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
                body();
            }
            std::fflush(nullptr);
            NTestInChild::WriteAll(output, NTestInChild::EncodeFailures(results));
        },
        limit);
    NTestInChild::ReportFailures(end.written);
    EXPECT_FALSE(end.timedOut) << "the child process was killed at its limit";
    EXPECT_FALSE(end.signalled) << "the child process ended on signal " << end.signalNumber;
    EXPECT_EQ(end.exitCode, 0) << "the child process failed; its output is above";
}
