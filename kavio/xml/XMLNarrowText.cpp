/*
 * Converts between the ANSI code page and UTF-8 by way of a BSTR, keeping the caller's own pointer
 * when the text is null or ASCII.
 */
#include "kavio/xml/XMLNarrowText.h"

#include "platform/com/BSTR.h"
#include "platform/com/ComError.h"
#include "platform/msxml/MSXML.h"

namespace {

// Whether a C string is all ASCII, read once.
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

void NarrowOtherFromUTF8(std::string& text) {
    // False hands the new BSTR over without a copy, so wide frees it.
    const _bstr_t wide(ToBSTR(text), false);
    if (!wide.GetBSTR())
        _com_issue_error(E_OUTOFMEMORY);
    text = wide.narrow();
}
