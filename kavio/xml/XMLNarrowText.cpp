#include "kavio/xml/XMLNarrowText.h"

#include <string_view>

#include "platform/com/BSTR.h"
#include "platform/com/ComError.h"
#include "platform/msxml/MSXML.h"

namespace {

bool IsASCII(std::string_view text) {
    unsigned char all = 0;
    for (const char c : text)
        all |= static_cast<unsigned char>(c);
    return all < 0x80;
}

// The same for a C string, read once.
bool IsASCII(const char* text) {
    unsigned char all = 0;
    for (; *text; ++text)
        all |= static_cast<unsigned char>(*text);
    return all < 0x80;
}

}  // namespace

CUTF8Text::CUTF8Text(const char* narrow) : pText(narrow) {
    if (!narrow || IsASCII(narrow))
        return;
    sConverted = ToUTF8(_bstr_t(narrow).GetBSTR());
    pText = sConverted.c_str();
}

void NarrowFromUTF8(std::string& text) {
    if (IsASCII(text))
        return;
    const _bstr_t wide(ToBSTR(text), false);
    if (!wide.GetBSTR())
        _com_issue_error(E_OUTOFMEMORY);
    text = wide.narrow();
}
