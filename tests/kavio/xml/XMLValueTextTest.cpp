/*
 * Checks how text becomes numbers and how bytes become hex and back. One table pins ScanDecimal to
 * literal values, another compares ScanInteger and ScanDouble with ParseInt and ParseDouble on
 * awkward texts. The hex test uses a buffer of marker bytes to show where writing stops.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "base/StringFormat.h"
#include "kavio/xml/XMLValueText.h"

namespace {

TEST(XMLValueTextTest, ScansDecimalsAndDoubles) {
    // Reading stops at the first character that does not fit, so 0x10 gives 0 and 12abc gives 12.
    // A leading zero does not mean octal, and values beyond int are held at its limits.
    struct {
        const char* text;
        int value;
    } decimals[] = {
        {"42", 42},
        {" -7", -7},
        {"+3", 3},
        {"010", 10},
        {"0x10", 0},
        {"12abc", 12},
        {"", 0},
        {"abc", 0},
        {"99999999999", 2147483647},
        {"-99999999999", -2147483647 - 1},
    };
    for (const auto& c : decimals)
        EXPECT_EQ(ScanDecimal(c.text), c.value) << c.text;

    // A locale with a decimal comma, where the machine has one, changes nothing.
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    // EXPECT rather than ASSERT, so that a failure still reaches the reset below: the locale
    // belongs to the whole process.
    EXPECT_EQ(ScanDouble(" +2.5x"), 2.5);
    EXPECT_EQ(ScanDouble("-1e3"), -1000);
    EXPECT_EQ(ScanDouble("."), 0);
    // What atof reads beyond plain decimals.
    EXPECT_EQ(ScanDouble("0x10"), 16);
    EXPECT_EQ(ScanDouble("  1e"), 1);
    EXPECT_EQ(ScanDouble("+-1"), 0);
    EXPECT_EQ(ScanDouble("-inf"), -HUGE_VAL);
    if (comma)
        std::setlocale(LC_NUMERIC, "C");
}

// Plain numbers take a quicker way than the C library's scanners; every
// text must still read as the scanners read it.
TEST(XMLValueTextTest, NumbersReadAsTheScannersReadThem) {
    const char* texts[] = {
        "0",          "7",          "-7",          "42x",         "123456789", "-123456789",
        "1234567890", "2147483647", "-2147483648", "99999999999", "010",       "08",
        "0x1A",       "-0x10",      "0X",          " 5",          "+5",        "-",
        "",           "abc",        "1.5e3",       "-2.25",       "1.",        "00.5",
        "-.5",        ".5",         "1e",          "1e+",         "1e400",     "-1e-400",
        "4e-320",     "0x1p3",      "inf",         "-nan",        "12.5abc",   "1_000"};
    for (const char* text : texts) {
        EXPECT_EQ(ScanInteger(text), ParseInt(text)) << text;
        const double quick = ScanDouble(text);
        const double scanned = ParseDouble(text);
        // NaN equals nothing, itself included, so it needs its own check. Zeros of either sign
        // compare equal.
        EXPECT_TRUE(quick == scanned || (std::isnan(quick) && std::isnan(scanned))) << text;
    }
}

TEST(XMLValueTextTest, HexBytesStayInsideTheBuffer) {
    const unsigned char bytes[] = {0xAB, 0x01, 0x00};
    EXPECT_EQ(BytesToHex(bytes, 3), "ab0100");
    unsigned char out[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    // Three pairs meet room for two bytes: AB and 01 are written, and out[2] keeps its 0xEE.
    EXPECT_EQ(HexToBytes("AB01ff", out, 2), 2);
    EXPECT_EQ(out[0], 0xAB);
    EXPECT_EQ(out[1], 0x01);
    EXPECT_EQ(out[2], 0xEE);
    // The odd last digit has no partner and is dropped.
    EXPECT_EQ(HexToBytes("abc", out, 4), 1);
    EXPECT_EQ(HexToBytes("ab", out, -1), 0);
}

}  // namespace
