/*
 * Wraps ToUnicode, which fills an out-parameter, for use inside expressions.
 */
#include "game/shell/startup/UnicodeString.h"

#include "base/WideText.h"

std::wstring ToUnicodeString(const std::string& text) {
    std::wstring wide;
    ToUnicode(wide, text);
    return wide;
}
