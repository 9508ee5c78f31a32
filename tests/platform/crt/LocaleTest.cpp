/*
 * Checks that CCLocaleScope makes number formatting use a decimal point while it lives, nested or
 * not, and then returns the thread to its former locale.
 */
#include "platform/crt/Locale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/CommaLocale.h"

namespace {

std::string Formatted(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

TEST(LocaleTest, ScopeUsesTheCLocaleThenGivesTheThreadsLocaleBack) {
    const locale_t comma = NewCommaLocale();
    if (comma == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    const locale_t previous = ::uselocale(comma);
    std::string inside;
    std::string nested;
    {
        const NCrt::CCLocaleScope cLocale;
        {
            const NCrt::CCLocaleScope again;
            nested = Formatted(0.25);
        }
        inside = Formatted(1.5);
    }
    const std::string after = Formatted(1.5);
    // Switch back before freeing, since a locale in use must not be freed. The value returned is
    // the locale that was current, which shows that the scopes restored it.
    const locale_t restored = ::uselocale(previous);
    ::freelocale(comma);
    EXPECT_EQ(nested, "0.25");
    EXPECT_EQ(inside, "1.5");
    EXPECT_EQ(after, "1,5");
    EXPECT_EQ(restored, comma);
}

}  // namespace
