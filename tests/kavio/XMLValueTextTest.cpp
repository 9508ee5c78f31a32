/*
 * Checks the conversions between XML value text and integers, floating-point numbers and bytes.
 * Scanning takes the longest valid beginning of a text and ignores the rest; formatting must give
 * the same text under any user locale.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "kavio/XMLValueText.h"

namespace {

// The prefix picks the base: "010" is octal 8 and "0x10" is 16. "09" stops at the 9, which is no
// octal digit, and leaves 0. Text without a number gives no value, and numbers too large stop at
// the limits of int.
TEST(XMLValueTextTest, ScansIntegersAsPercentI) {
    struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"42", 42},
        {" -7", -7},
        {"+3", 3},
        {"010", 8},
        {"0x10", 16},
        {"0X1f", 31},
        {"09", 0},
        {"0x", 0},
        {"12abc", 12},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScanInt(c.text), c.value) << c.text;
    // ScanDecimal knows no prefixes and answers 0, not an empty value, when there are no digits.
    EXPECT_EQ(ScanDecimal("0x10"), 0);
    EXPECT_EQ(ScanDecimal("010"), 10);
    EXPECT_EQ(ScanDecimal("x"), 0);
}

TEST(XMLValueTextTest, NumbersIgnoreTheUserLocale) {
    // A locale with a decimal comma, where the machine has one.
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    // Six significant digits are kept.
    EXPECT_EQ(FormatDouble(3.14159265), "3.14159");
    EXPECT_EQ(FormatDouble(1e-7), "1e-07");
    EXPECT_EQ(FormatDouble(100000000), "1e+08");
    EXPECT_EQ(FormatInt(-12), "-12");
    EXPECT_EQ(ScanDouble(" +2.5x"), 2.5);
    EXPECT_EQ(ScanDouble("-1e3"), -1000);
    EXPECT_EQ(ScanDouble("."), std::nullopt);
    // The locale belongs to the whole process, so it is put back for later tests.
    if (comma)
        std::setlocale(LC_NUMERIC, "C");
}

TEST(XMLValueTextTest, HexBytesStayInsideTheBuffer) {
    const unsigned char bytes[] = {0xAB, 0x01, 0x00};
    EXPECT_EQ(BytesToHex(bytes, 3), "ab0100");
    unsigned char out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    // Room for two bytes: the third pair is not written, and the 0xEE behind them survives.
    EXPECT_EQ(HexToBytes("AB01ff", out, 2), 2);
    EXPECT_EQ(out[0], 0xAB);
    EXPECT_EQ(out[1], 0x01);
    EXPECT_EQ(out[2], 0xEE);
    // The odd last digit makes no byte.
    EXPECT_EQ(HexToBytes("abc", out, 4), 1);
    EXPECT_EQ(HexToBytes("ab", out, -1), 0);
}

}  // namespace
