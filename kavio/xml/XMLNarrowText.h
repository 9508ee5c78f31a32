#pragma once
// Between the callers' narrow text, in the ANSI code page, and the DOM's
// UTF-8. ASCII reads the same in both and passes as it stands, which names
// and numbers nearly always are; other text converts through wide text with
// the DOM's own conversions, exactly as through its BSTR calls.

#include <string>

// A narrow name, query or text as UTF-8; Get() stays valid as long as both
// this object and the narrow text given to it.
class CUTF8Text {
public:
    explicit CUTF8Text(const char* narrow);
    CUTF8Text(const CUTF8Text&) = delete;
    CUTF8Text& operator=(const CUTF8Text&) = delete;

    const char* Get() const { return pText; }

private:
    std::string sConverted;
    const char* pText;
};

// Turns the DOM's UTF-8 text into the narrow text of the ANSI code page.
void NarrowFromUTF8(std::string& text);
