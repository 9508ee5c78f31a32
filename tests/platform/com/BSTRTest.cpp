/*
 * Checks that length-counted strings keep zeros inside their text, and that _bstr_t turns UTF-8
 * text into wide text and back, with each copy owning a buffer of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/com/BSTR.h"

namespace {

TEST(BSTRTest, KeepsLengthAndEmbeddedZeros) {
    const wchar_t text[] = {L'a', 0, L'b'};
    BSTR bstr = SysAllocStringLen(text, 3);
    EXPECT_EQ(SysStringLen(bstr), 3u);
    EXPECT_EQ(SysStringByteLen(bstr), 3 * sizeof(wchar_t));
    EXPECT_EQ(bstr[2], L'b');
    // The terminating zero lies after the three counted characters and is not part of the length,
    // so index 3 may still be read.
    EXPECT_EQ(bstr[3], 0);
    SysFreeString(bstr);

    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
}

TEST(BSTRTest, NarrowTextRoundTripsThroughTheCodePage) {
    const char* narrow = "Gr\xC3\xBC\xC3\x9F \xD0\x96 \xF0\x9F\x98\x80";  // Grüß Ж and an emoji
    _bstr_t text(narrow);
    EXPECT_EQ(std::wstring(text.c_str()), L"Gr\u00FC\u00DF \u0416 \U0001F600");
    EXPECT_EQ(text.narrow(), narrow);

    _bstr_t copy = text;
    EXPECT_NE(copy.GetBSTR(), text.GetBSTR());
    EXPECT_EQ(copy.narrow(), narrow);
    EXPECT_EQ(_bstr_t().length(), 0u);
    EXPECT_STREQ(_bstr_t().c_str(), L"");
}

}  // namespace
