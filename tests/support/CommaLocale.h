#pragma once
// A locale with a decimal comma, for the tests that number conversions ignore
// the thread's locale.

#include <locale.h>

// Null when no such locale is installed; free it with freelocale.
inline locale_t NewCommaLocale() {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (const locale_t comma = ::newlocale(LC_ALL_MASK, name, nullptr))
            return comma;
    return nullptr;
}
