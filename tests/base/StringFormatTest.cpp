/*
 * Checks text formatting and number parsing that follow printf, scanf and atof but keep to the C
 * locale. FormatString returns an object that holds its own text, and both it and DebugTrace cut
 * at 2047 characters. The parsers read the number at the start of a text, ignore what follows it
 * and give 0 when there is none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "base/StringFormat.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/DebugOutputCapture.h"

namespace {

// Two results used in one expression keep their own texts, whichever is
// made first.
TEST(StringFormatTest, EachResultKeepsItsOwnText) {
    const auto first = FormatString("%s = %d", "Count", 42);
    const auto second = FormatString("%g|%.3f|0x%.8x", 0.5, 2.0, 255u);
    EXPECT_EQ(std::string(first), "Count = 42");
    EXPECT_EQ(std::string(second), "0.5|2.000|0x000000ff");
}

TEST(StringFormatTest, LongTextsAreCutNeverOverrun) {
    const std::string name(5000, 'n');
    const std::string formatted = FormatString("<%s>", name.c_str());
    // The opening bracket takes one place and 2046 letters fill the rest, so the closing bracket
    // is lost.
    EXPECT_EQ(formatted.size(), 2047u);
    EXPECT_EQ(formatted, std::string("<").append(name, 0, 2046));

    const CDebugOutputCapture output;
    DebugTrace("%s", name.c_str());
    DebugTrace("[%d]", 7);
    EXPECT_EQ(output.Text(), name.substr(0, 2047) + "[7]");
}

TEST(StringFormatTest, ParseIntReadsAsPercentI) {
    // The prefix chooses the base, as with %i: 010 is octal and gives 8, while 08 stops before the
    // 8 and leaves 0.
    const struct {
        const char* text;
        int value;
    } cases
        [] =
            {
                {"42", 42}, {"-17", -17},   {"+5", 5},     {"0x1F", 31}, {"0X10", 16},
                {"010", 8}, {"  12", 12},   {"12abc", 12}, {"abc", 0},   {"", 0},
                {"0", 0},   {"-0x10", -16}, {"08", 0},  // an octal zero followed by a digit that is not octal
            };
    for (const auto& c : cases)
        EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(StringFormatTest, ParseFloatReadsAsPercentF) {
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"1.5", 1.5f}, {"-0.25", -0.25f}, {"3", 3.0f}, {"1e2", 100.0f},
        {".5x", 0.5f}, {"x", 0.0f},       {"", 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseFloat(c.text), c.value) << '"' << c.text << '"';
}

TEST(StringFormatTest, ParseDoubleReadsAsAtof) {
    // In 100ergs the e has no exponent digits after it, so the number ends at 100; 1e999 is too
    // large for a double and becomes HUGE_VAL.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {" 2.5x", 2.5}, {"-1e3", -1000}, {"0x10", 16}, {"0x1p-1", 0.5},     {"100ergs", 100},
        {"+-1", 0},     {".", 0},        {"", 0},      {"1e999", HUGE_VAL},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseDouble(c.text), c.value) << '"' << c.text << '"';
    // A null pointer reads as 0, which atof itself does not promise.
    EXPECT_EQ(ParseDouble(nullptr), 0);
}

// Where a locale with a decimal comma is installed, it must change nothing.
TEST(StringFormatTest, UsesTheCLocaleWhateverTheThreadsLocale) {
    const locale_t comma = NewCommaLocale();
    if (comma == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    // Switches this thread alone. The results are taken first and compared once the previous
    // locale is back, which must also happen before the comma locale is freed.
    const locale_t previous = ::uselocale(comma);
    const std::string formatted = FormatString("%g", 1.5);
    const float parsed = ParseFloat("2.5");
    const double parsedDouble = ParseDouble("3.5");
    ::uselocale(previous);
    ::freelocale(comma);
    EXPECT_EQ(formatted, "1.5");
    EXPECT_EQ(parsed, 2.5f);
    EXPECT_EQ(parsedDouble, 3.5);
}

}  // namespace
