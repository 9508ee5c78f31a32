#include "base/StringFormat.h"

#include <locale.h>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/win32/DebugOutput.h"

namespace {

constexpr size_t kBufferSize = 2048;

// Makes the calling thread use the C locale for as long as it lives.
class CCLocaleScope {
public:
    CCLocaleScope() : previous(::uselocale(CLocale())) {}
    ~CCLocaleScope() { ::uselocale(previous); }
    CCLocaleScope(const CCLocaleScope&) = delete;
    CCLocaleScope& operator=(const CCLocaleScope&) = delete;

private:
    static locale_t CLocale() {
        static const locale_t c = ::newlocale(LC_ALL_MASK, "C", nullptr);
        return c;
    }

    locale_t previous;
};

const char* FormatInto(char* buffer, const char* format, va_list args) {
    const CCLocaleScope cLocale;
    if (std::vsnprintf(buffer, kBufferSize, format, args) < 0)
        buffer[0] = '\0';
    return buffer;
}

// The one number `format` reads from the text; 0 when there is none.
template <class T>
T Scan(const char* text, const char* format) {
    const CCLocaleScope cLocale;
    T value = 0;
    if (text == nullptr || std::sscanf(text, format, &value) != 1)
        return 0;
    return value;
}

}  // namespace

const char* FormatString(const char* format, ...) {
    static char buffer[kBufferSize];
    va_list args;
    va_start(args, format);
    FormatInto(buffer, format, args);
    va_end(args);
    return buffer;
}

void DebugTrace(const char* format, ...) {
    static char buffer[kBufferSize];
    va_list args;
    va_start(args, format);
    FormatInto(buffer, format, args);
    va_end(args);
    OutputDebugStringA(buffer);
}

int ParseInt(const char* text) { return Scan<int>(text, "%i"); }

float ParseFloat(const char* text) { return Scan<float>(text, "%f"); }

double ParseDouble(const char* text) {
    const CCLocaleScope cLocale;
    return text != nullptr ? std::strtod(text, nullptr) : 0;
}
