/*
 * Checks a message box that shows no window: MessageBoxA writes caption and text to stderr as one
 * line and returns at once with the button that the type makes the default. ShowBox captures that
 * line and, on request, the answer, and the tests compare both with tables.
 */
#include "platform/win32/MessageBox.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/AnsiCodePage.h"
#include "tests/support/StderrCapture.h"

namespace {

// The capture has to exist before the call and is taken after it, so the result holds just what
// this one box wrote. The answer is optional, as the tests of the text do not need it.
std::string ShowBox(const char* text, const char* caption, UINT type, int* answer = nullptr) {
    CStderrCapture capture;
    const int result = MessageBoxA(nullptr, text, caption, type);
    if (answer != nullptr)
        *answer = result;
    return capture.Take();
}

TEST(MessageBoxTest, AnswersWithTheDefaultButton) {
    const struct {
        UINT type;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_ICONWARNING, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_ABORTRETRYIGNORE, IDABORT},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        {MB_YESNOCANCEL | MB_ICONQUESTION, IDYES},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_CANCELTRYCONTINUE | MB_DEFBUTTON3, IDCONTINUE},
        {MB_YESNO | MB_DEFBUTTON3, IDYES},  // no third button: the first answers
        {MB_OK | MB_DEFBUTTON2, IDOK},
        {0xE, IDOK},  // no such button set
    };
    for (const auto& c : cases) {
        // No button has the id 0, so an answer that was never stored cannot match a row.
        int answer = 0;
        ShowBox("text", "caption", c.type, &answer);
        EXPECT_EQ(answer, c.answer) << std::hex << c.type;
    }
}

// A line break of any kind becomes one space, with \r\n counting as one break. Tab, escape and
// delete become a space each, so a text cannot steer the terminal. A null caption turns into
// "Error", while an empty one stays empty.
TEST(MessageBoxTest, WritesCaptionAndTextAsOneLine) {
    const struct {
        const char* text;
        const char* caption;
        const char* line;
    } cases[] = {
        {"Can't initialize game...", "ERROR", "ERROR: Can't initialize game...\n"},
        {"first\r\nsecond\nthird\rfourth", "ERROR", "ERROR: first second third fourth\n"},
        {"a\tb\x1b[2Jc\x7f", "two\nlines", "two lines: a b [2Jc \n"},
        {nullptr, nullptr, "Error: \n"},
        {"", "", ": \n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShowBox(c.text, c.caption, MB_ICONWARNING), c.line)
            << (c.text != nullptr ? c.text : "null");
}

TEST(MessageBoxTest, TextInTheAnsiCodePageReachesStderrAsUtf8) {
    {
        // The block ends this object before the last check, where \xff has to count as a broken
        // UTF-8 byte; in code page 1251 it is a letter. The broken byte comes out as \xef\xbf\xbd,
        // the replacement character.
        CAnsiCodePage codePage(1251);
        // "Нельзя" in code page 1251.
        EXPECT_EQ(ShowBox("\xcd\xe5\xeb\xfc\xe7\xff", "ERROR", MB_OK),
                  "ERROR: \xd0\x9d\xd0\xb5\xd0\xbb\xd1\x8c\xd0\xb7\xd1\x8f\n");
    }
    // Bytes that are no UTF-8 text never reach the terminal as they are.
    EXPECT_EQ(ShowBox("a\xff"
                      "b",
                      "ERROR", MB_OK),
              "ERROR: a\xef\xbf\xbd"
              "b\n");
}

}  // namespace
