/*
 * Checks conversion between wide text and bytes, both with named code pages and with CP_ACP, whose
 * meaning follows a setting shared by the calls. The first test relies on that setting being at
 * its UTF-8 default, the second changes it and puts it back, and the third sets pages the
 * converter does not support and expects CP_ACP to fall back to UTF-8.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/CodePage.h"
#include "tests/support/AnsiCodePage.h"

namespace {

TEST(CodePageTest, CountsAndSizes) {
    EXPECT_EQ(GetACP(), CP_UTF8);
    // -1: the zero is converted and counted.
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, L"\u0416a", -1, nullptr, 0), 4);
    // U+0416 takes two bytes in UTF-8, so with "a" and the zero the count is 2 + 1 + 1 = 4.
    char narrow[8] = {};
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, L"\u0416a", -1, narrow, sizeof(narrow)), 4);
    EXPECT_STREQ(narrow,
                 "\xD0\x96"
                 "a");
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, L"\u0416a", 2, narrow, 2), 0);  // too small
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, L"", 0, narrow, sizeof(narrow)), 0);

    wchar_t wide[8] = {};
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8,
                                  "\xD0\x96"
                                  "a",
                                  -1, wide, 8),
              3);
    EXPECT_EQ(std::wstring(wide), L"\u0416a");
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, "abc", 3, wide, 2), 0);
    EXPECT_EQ(MultiByteToWideChar(99999, "abc", 3, wide, 8), 0);  // unknown code page
}

TEST(CodePageTest, AnsiCodePageIsASetting) {
    SetAnsiCodePage(1251);
    EXPECT_EQ(GetACP(), 1251u);
    wchar_t wide[4] = {};
    // With a length of 1 no terminating zero is converted, so one byte gives one character; 0xC6
    // is U+0416 in page 1251.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, "\xC6", 1, wide, 4), 1);
    EXPECT_EQ(wide[0], L'\u0416');
    SetAnsiCodePage(CP_ACP);  // back to the default
    EXPECT_EQ(GetACP(), CP_UTF8);
}

TEST(CodePageTest, AnAnsiCodePageTheConverterLacksConvertsAsUTF8) {
    CAnsiCodePage codePage;
    EXPECT_TRUE(IsCodePageSupported(1251));
    for (UINT page : {20866u, 10000u, 54936u}) {
        SCOPED_TRACE(page);
        codePage.Set(page);
        EXPECT_FALSE(IsCodePageSupported(page));
        // CP_ACP is judged by the page it stands for, even though conversions through it still
        // work.
        EXPECT_FALSE(IsCodePageSupported(CP_ACP));
        char narrow[8] = {};
        EXPECT_EQ(WideCharToMultiByte(CP_ACP, L"\u0416a", -1, narrow, sizeof(narrow)), 4);
        EXPECT_STREQ(narrow,
                     "\xD0\x96"
                     "a");
        wchar_t wide[4] = {};
        EXPECT_EQ(MultiByteToWideChar(CP_ACP, "\xD0\x96", 2, wide, 4), 1);
        EXPECT_EQ(wide[0], L'\u0416');
        // Named on its own, the page stays unknown.
        EXPECT_EQ(WideCharToMultiByte(page, L"a", -1, narrow, sizeof(narrow)), 0);
    }
}

}  // namespace
