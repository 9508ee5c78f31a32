/*
 * Checks a console buffer that queues coloured text lines per integer channel, with wide and
 * narrow calls sharing the same queues. Configure takes semicolon-separated commands that name a
 * channel, set the log file name or copy one channel's lines to others. A write queues the line,
 * copies it to the channel's targets and, if flagged, keeps it for the log; a read removes the
 * oldest line and returns text that is valid until the next read. The tests also cover the limit
 * on unread lines and the clearing that follows when the last owner leaves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavio/services/ConsoleBuffer.h"

namespace {

// The test framework builds a new fixture for each test, so every test starts with an empty
// console and no configuration.
struct ConsoleBufferTest : ::testing::Test {
    CRefPtr<CConsoleBuffer> console = new CConsoleBuffer;

    // Drains a channel.
    std::vector<std::wstring> Lines(int channel) {
        std::vector<std::wstring> lines;
        // Each line is copied into the vector at once, because the next ReadW reuses the buffer
        // behind the pointer. A null return ends the loop, so an empty line would still be
        // collected.
        while (const wchar_t* text = console->ReadW(channel, nullptr))
            lines.push_back(text);
        return lines;
    }
};

// The result tells whether the command had enough semicolons, not whether it did anything:
// "unknown;1" succeeds without effect. Command words match in full and by case. Channel numbers
// follow C prefixes, so 0x10 is 16 and 010 is 8, while text that is not a number gives 0. A name
// ends at the next semicolon, so "Chat;more" sets "Chat".
TEST_F(ConsoleBufferTest, ConfigureCommands) {
    const struct {
        const char* command;
        bool result;
        int channel;          // whose name to check
        const char* name;     // expected afterwards; null for none
        const char* logFile;  // expected afterwards
    } cases[] = {
        {"", false, 3, nullptr, ""},
        {"name;3", false, 3, nullptr, ""},
        {"nothing to split", false, 3, nullptr, ""},
        {"name;3;", true, 3, "", ""},
        {"name;3;Chat;more", true, 3, "Chat", ""},
        {"name;0x10;Hex", true, 16, "Hex", ""},
        {"name;010;Octal", true, 8, "Octal", ""},
        {"name;x;Zero", true, 0, "Zero", ""},
        {"NAME;5;Upper", true, 5, nullptr, ""},
        {"names;5;Longer", true, 5, nullptr, ""},
        {"nam;5;Shorter", true, 5, nullptr, ""},
        {"unknown;1", true, 1, nullptr, ""},
        {"logfile", false, 1, nullptr, ""},
        {"logfile;", true, 1, nullptr, ""},
        {"logfile;log.txt", true, 1, nullptr, "log.txt"},
        {"dublicate;4", false, 4, nullptr, ""},
    };
    for (const auto& c : cases) {
        // A new console for each case keeps names and log files from carrying over to the next.
        CRefPtr<CConsoleBuffer> fresh = new CConsoleBuffer;
        EXPECT_EQ(fresh->Configure(c.command), c.result) << c.command;
        // Null means that no name was set, which differs from the empty name that "name;3;" sets.
        if (c.name == nullptr)
            EXPECT_EQ(fresh->GetChannelName(c.channel), nullptr) << c.command;
        else
            EXPECT_STREQ(fresh->GetChannelName(c.channel), c.name) << c.command;
        EXPECT_EQ(fresh->GetLogFileName(), c.logFile) << c.command;
        EXPECT_EQ(fresh->ReadW(c.channel, nullptr), nullptr) << c.command;  // nothing was written
    }
    EXPECT_FALSE(console->Configure(nullptr));
}

TEST_F(ConsoleBufferTest, LinesComeBackInOrderEachOnce) {
    console->WriteW(7, L"first", 0xFF00FF00, false);
    console->Write(7, "second", 0x80123456, false);
    uint32_t color = 0;
    EXPECT_STREQ(console->ReadW(7, &color), L"first");
    EXPECT_EQ(color, 0xFF00FF00u);
    EXPECT_STREQ(console->Read(7, &color), "second");
    EXPECT_EQ(color, 0x80123456u);
    // A marker value, to show that a read which finds no line leaves the caller's colour
    // untouched.
    color = 1;
    EXPECT_EQ(console->ReadW(7, &color), nullptr);
    EXPECT_EQ(color, 1u);
    // Channel numbers may be negative and need no setup; an unknown one simply reads as empty.
    EXPECT_EQ(console->Read(-12345, nullptr), nullptr);  // never written
    EXPECT_EQ(console->ReadW(-12345, nullptr), nullptr);
}

TEST_F(ConsoleBufferTest, NarrowTextIsConvertedBothWays) {
    // The literal is split before the e because a hexadecimal escape takes every following hex
    // digit, and \x9fe would be read as one oversized character.
    console->Write(1,
                   "Gr\xc3\xbc\xc3\x9f"
                   "e",
                   0, false);
    console->WriteW(1, L"Gr\u00fc\u00dfe", 0, false);
    // The line written as UTF-8 is read wide and the one written wide is read as UTF-8, so each
    // conversion is checked separately.
    EXPECT_STREQ(console->ReadW(1, nullptr), L"Gr\u00fc\u00dfe");
    EXPECT_STREQ(console->Read(1, nullptr),
                 "Gr\xc3\xbc\xc3\x9f"
                 "e");
}

TEST_F(ConsoleBufferTest, DuplicatesReceiveEveryLineOneLevelDeep) {
    // The first number is the source and the rest are its targets. Channel 4 copies to 2 and 3,
    // and channel 2 copies to 5, yet a line written to 4 must not travel on through 2 to 5.
    EXPECT_TRUE(console->Configure("dublicate;4;2;3"));
    EXPECT_TRUE(console->Configure("dublicate;2;5"));
    console->WriteW(4, L"report", 7, true);
    EXPECT_EQ(Lines(4), std::vector<std::wstring>{L"report"});
    EXPECT_EQ(Lines(2), std::vector<std::wstring>{L"report"});
    EXPECT_EQ(Lines(3), std::vector<std::wstring>{L"report"});
    EXPECT_TRUE(Lines(5).empty());
    // The log flag keeps the line for the source's log only.
    ASSERT_NE(console->GetLogLines(4), nullptr);
    ASSERT_EQ(console->GetLogLines(4)->size(), 1u);
    EXPECT_EQ(console->GetLogLines(4)->front().text, L"report");
    EXPECT_EQ(console->GetLogLines(4)->front().color, 7u);
    EXPECT_EQ(console->GetLogLines(2), nullptr);
    EXPECT_EQ(console->GetLogLines(3), nullptr);
    // A line written to a target directly stays there, and reaches its own targets.
    console->WriteW(2, L"direct", 0, false);
    EXPECT_TRUE(Lines(4).empty());
    EXPECT_EQ(Lines(5), std::vector<std::wstring>{L"direct"});
}

TEST_F(ConsoleBufferTest, RepeatedAndSelfTargetsCopyEachTime) {
    EXPECT_TRUE(console->Configure("dublicate;6;6"));
    // A second command for the same source adds targets to the earlier ones. Channel 6 therefore
    // still copies to itself, giving its own line plus one copy, and 9 gets one copy for each time
    // it is listed. Copies are not copied again, or the self target would never finish.
    EXPECT_TRUE(console->Configure("dublicate;6;9;9"));
    console->WriteW(6, L"twice", 0, false);
    EXPECT_EQ(Lines(6), (std::vector<std::wstring>{L"twice", L"twice"}));
    EXPECT_EQ(Lines(9), (std::vector<std::wstring>{L"twice", L"twice"}));
}

TEST_F(ConsoleBufferTest, ReturnedTextLivesUntilTheNextRead) {
    console->WriteW(1, L"one", 0, false);
    console->WriteW(2, L"two", 0, false);
    // The pointer must survive writes to the same channel and configuration changes. It is not
    // used after the next Read below, which may overwrite its text.
    const wchar_t* one = console->ReadW(1, nullptr);
    console->WriteW(1, L"more writing", 0, false);
    console->Configure("name;1;Feedback");
    EXPECT_STREQ(one, L"one");
    // The next read, of any channel, reuses the buffer.
    const char* two = console->Read(2, nullptr);
    EXPECT_STREQ(two, "two");
    EXPECT_STREQ(console->ReadW(1, nullptr), L"more writing");
}

TEST_F(ConsoleBufferTest, NullTextWritesNothing) {
    // The log flag is set to show that null text is dropped before it reaches either the queue or
    // the log.
    console->WriteW(1, nullptr, 0, true);
    console->Write(1, nullptr, 0, true);
    EXPECT_EQ(console->ReadW(1, nullptr), nullptr);
    EXPECT_EQ(console->GetLogLines(1), nullptr);
}

TEST_F(ConsoleBufferTest, LastOwnerLeavingClearsEverything) {
    {
        // The block ends the only ownership, which triggers the clearing. The fixture's CRefPtr
        // keeps the object itself alive, so the calls below are still valid on a cleared console.
        COwnerPtr<IConsoleBuffer> owner = console.Get();
        console->Configure("name;2;Console Feedbacks");
        console->Configure("logfile;log.txt");
        console->Configure("dublicate;4;2");
        console->WriteW(4, L"line", 0, true);
    }
    EXPECT_EQ(console->IsValid(), 0);
    EXPECT_EQ(console->GetChannelName(2), nullptr);
    EXPECT_EQ(console->GetLogFileName(), "");
    EXPECT_EQ(console->GetLogLines(4), nullptr);
    // The line written to 4 was also copied to 2 and never read, so null here shows that unread
    // lines are dropped as well.
    EXPECT_EQ(console->ReadW(2, nullptr), nullptr);
    console->WriteW(4, L"after", 0, false);
    EXPECT_TRUE(Lines(2).empty());  // the duplicate went too
    EXPECT_TRUE(console->Flush(-1));
}

TEST_F(ConsoleBufferTest, AChannelNobodyReadsKeepsItsNewestLinesWithinTheBound) {
    // Lines of 1 KiB: more than the bound allows, each a number.
    const size_t lineCharacters = 1024;
    // With lines of equal size, this is how many fit within the bound. Writing three times as many
    // forces the oldest two thirds out.
    const size_t kept = CConsoleBuffer::MAX_UNREAD_CHARACTERS / lineCharacters;
    const size_t written = 3 * kept;
    for (size_t i = 0; i < written; ++i) {
        std::wstring line = std::to_wstring(i);
        // Padding keeps the number at the front while giving every line the same length, so
        // survivors can be identified.
        line.resize(lineCharacters, L'.');
        console->WriteW(4, line.c_str(), 0, false);
    }
    // The bound applies per channel: filling channel 4 must not push out this line.
    console->WriteW(5, L"other", 0, false);
    const std::vector<std::wstring> lines = Lines(4);
    ASSERT_EQ(lines.size(), kept);
    for (size_t i = 0; i < kept; ++i) {
        std::wstring expected = std::to_wstring(written - kept + i);
        expected.resize(lineCharacters, L'.');
        EXPECT_EQ(lines[i], expected) << i;
    }
    EXPECT_EQ(Lines(5), std::vector<std::wstring>{L"other"});
    // Once read, the channel takes lines again up to the bound.
    console->WriteW(4, L"again", 0, false);
    EXPECT_EQ(Lines(4), std::vector<std::wstring>{L"again"});
}

}  // namespace
