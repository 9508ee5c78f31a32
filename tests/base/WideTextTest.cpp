/*
 * Checks the conversion of wide text to narrow text and back under the default, an explicitly set
 * and an ANSI code page, and separately to and from UTF-16 bytes. The code page settings outlive a
 * single test, so the fixture puts both back afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/WideText.h"
#include "platform/win32/CodePage.h"

namespace {

class WideTextTest : public ::testing::Test {
protected:
    void TearDown() override {
        SetCodePage(CP_ACP);
        SetAnsiCodePage(CP_ACP);
    }
};

TEST_F(WideTextTest, NarrowAndWideInUtf8ByDefault) {
    const std::wstring wide = L"Ostenval \u0416\u00e9 \U0001F600";
    std::string narrow;
    ToMBCS(narrow, wide);
    EXPECT_EQ(narrow, "Ostenval \xD0\x96\xC3\xA9 \xF0\x9F\x98\x80");
    std::wstring back;
    ToUnicode(back, narrow);
    EXPECT_EQ(back, wide);
}

TEST_F(WideTextTest, LongTextsConvertWhole) {
    // Three bytes a character: more than twice the wide length.
    const std::wstring wide(3000, L'\u4e2d');
    std::string narrow;
    ToMBCS(narrow, wide);
    EXPECT_EQ(narrow.size(), 9000u);
    std::wstring back;
    ToUnicode(back, narrow);
    EXPECT_EQ(back, wide);
}

TEST_F(WideTextTest, LegacyCodePages) {
    SetCodePage(1251);
    std::string narrow;
    ToMBCS(narrow, L"\u0416\u0436 x \u00e9");  // é is not in windows-1251
    EXPECT_EQ(narrow, "\xC6\xE6 x ?");
    std::wstring wide;
    ToUnicode(wide, "\xC6\xE6");
    EXPECT_EQ(wide, L"\u0416\u0436");

    SetCodePage(1252);
    ToUnicode(wide, "caf\xE9 \x80");
    EXPECT_EQ(wide, L"caf\u00e9 \u20ac");
}

TEST_F(WideTextTest, TheAnsiCodePageConvertsAndOneTheConverterLacksConvertsAsUtf8) {
    std::string narrow;
    // The other setting is still CP_ACP here, so the ANSI page decides: U+0416 becomes the single
    // byte C6.
    SetAnsiCodePage(1251);
    ToMBCS(narrow, L"\u0416abc");
    // The literal is split because a hex escape would swallow the a, b and c after it as further
    // digits.
    EXPECT_EQ(narrow,
              "\xC6"
              "abc");
    for (const UINT unknown : {20866u, 10000u, 54936u}) {
        SCOPED_TRACE(unknown);
        SetAnsiCodePage(unknown);
        ToMBCS(narrow, L"\u0416abc");
        EXPECT_EQ(narrow,
                  "\xD0\x96"
                  "abc");
        std::wstring wide;
        ToUnicode(wide, narrow);
        EXPECT_EQ(wide, L"\u0416abc");
    }
}

TEST_F(WideTextTest, StopsAtTheFirstZeroAndMarksBadBytes) {
    std::string narrow;
    // The explicit length carries the embedded zero into the string; without it the constructor
    // itself would stop there.
    ToMBCS(narrow, std::wstring(L"ab\0cd", 5));
    EXPECT_EQ(narrow, "ab");
    std::wstring wide;
    ToUnicode(wide, std::string("x\xFFy\0z", 5));
    EXPECT_EQ(wide, L"x\uFFFDy");
    ToUnicode(wide, "");
    EXPECT_EQ(wide, L"");
}

TEST_F(WideTextTest, Utf16LeRoundTrip) {
    const std::wstring text = L"A\u0416\U0001F600";
    const std::string bytes = ToUtf16Le(text);
    // The low byte comes first, and U+1F600 becomes the pair D83D DE00, so three characters take 2
    // + 2 + 4 bytes.
    EXPECT_EQ(bytes, std::string("A\0\x16\x04\x3D\xD8\x00\xDE", 8));
    EXPECT_EQ(FromUtf16Le(bytes.data(), bytes.size()), text);

    // A lone surrogate survives, an odd last byte is dropped.
    const std::string lone(
        "\x00\xD8"
        "B\0"
        "C",
        5);
    EXPECT_EQ(FromUtf16Le(lone.data(), lone.size()), std::wstring(L"\xD800") + L"B");
    // The value is one past the last Unicode code point, so U+FFFD is written in its place.
    EXPECT_EQ(ToUtf16Le(std::wstring(1, static_cast<wchar_t>(0x110000))), std::string("\xFD\xFF", 2));
    EXPECT_EQ(FromUtf16Le(nullptr, 0), L"");
}

}  // namespace
