#include "base/StringFormat.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/crt/Locale.h"
#include "platform/win32/DebugOutput.h"

namespace {

constexpr size_t BUFFER_SIZE = 2048;

const char* FormatInto(char* buffer, const char* format, va_list args) {
    const NCrt::CCLocaleScope cLocale;
    if (std::vsnprintf(buffer, BUFFER_SIZE, format, args) < 0)
        buffer[0] = '\0';
    return buffer;
}

// The one number `format` reads from the text; 0 when there is none.
template <class T>
T Scan(const char* text, const char* format) {
    const NCrt::CCLocaleScope cLocale;
    T value = 0;
    if (text == nullptr || std::sscanf(text, format, &value) != 1)
        return 0;
    return value;
}

}  // namespace

std::string FormatString(const char* format, ...) {
    char buffer[BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    FormatInto(buffer, format, args);
    va_end(args);
    return buffer;
}

// Each thread formats into a buffer of its own: the sound module's stream and
// fade threads write debugger lines while the main thread formats its own.
void DebugTrace(const char* format, ...) {
    thread_local char buffer[BUFFER_SIZE];
    va_list args;
    va_start(args, format);
    FormatInto(buffer, format, args);
    va_end(args);
    OutputDebugStringA(buffer);
}

int ParseInt(const char* text) { return Scan<int>(text, "%i"); }

float ParseFloat(const char* text) { return Scan<float>(text, "%f"); }

double ParseDouble(const char* text) {
    const NCrt::CCLocaleScope cLocale;
    return text != nullptr ? std::strtod(text, nullptr) : 0;
}
