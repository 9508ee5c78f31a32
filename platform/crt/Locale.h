#pragma once
// The C locale that the Windows C runtime formats and reads numbers in unless
// a program sets another. Here the user's locale may have a decimal comma, so
// code that needs the runtime's "%f" and "%g" holds this scope around its
// printf, scanf and strtod calls. Kept: the C locale of those conversions on
// the calling thread. Dropped: setlocale and the locale-taking _l variants.

#include <locale.h>

namespace NCrt {

// The calling thread uses the C locale for as long as the scope lives, then
// the locale it used before.
class CCLocaleScope {
public:
    CCLocaleScope();
    ~CCLocaleScope();
    CCLocaleScope(const CCLocaleScope&) = delete;
    CCLocaleScope& operator=(const CCLocaleScope&) = delete;

private:
    locale_t hPrevious;
};

}  // namespace NCrt
