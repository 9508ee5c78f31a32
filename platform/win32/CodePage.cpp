#include "platform/win32/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/win32/ProcessSetting.h"

namespace {

constexpr const char* ANSI_CODE_PAGE_SETTING = "OSTENVAL_ACP";

// iconv's name of a Windows code page. The windows-125x, DOS and Asian pages
// are known to glibc as CP<number>.
std::string IconvPageName(UINT codePage) {
    if (codePage == CP_UTF8)
        return "UTF-8";
    if (codePage == 20127)
        return "ASCII";
    if (codePage >= 28591 && codePage <= 28599)
        return "ISO-8859-" + std::to_string(codePage - 28590);
    return "CP" + std::to_string(codePage);
}

bool CanOpen(UINT codePage) {
    const iconv_t cd = ::iconv_open("WCHAR_T", IconvPageName(codePage).c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    ::iconv_close(cd);
    return true;
}

// CP_ACP always converts, as on Windows: an ANSI code page the converter
// lacks is taken as UTF-8, so that narrow text is never lost on the way.
std::string IconvName(UINT codePage) {
    if (codePage == CP_ACP) {
        codePage = GetACP();
        if (!IsCodePageSupported(codePage))
            codePage = CP_UTF8;
    }
    return IconvPageName(codePage);
}

class CConverter {
public:
    CConverter(const std::string& to, const std::string& from) : cd(::iconv_open(to.c_str(), from.c_str())) {}
    ~CConverter() {
        if (IsOpen())
            ::iconv_close(cd);
    }
    CConverter(const CConverter&) = delete;
    CConverter& operator=(const CConverter&) = delete;

    bool IsOpen() const { return cd != reinterpret_cast<iconv_t>(-1); }

    // Converts the whole input; a unit that cannot be converted is skipped
    // (`skip` bytes of input) and `replacement`, already in the output's
    // encoding, written in its place.
    bool Convert(const char* in, size_t inSize, size_t skip, const std::string& replacement,
                 std::string* out) {
        char buffer[256];
        char* input = const_cast<char*>(in);
        size_t left = inSize;
        while (left > 0) {
            char* output = buffer;
            size_t room = sizeof(buffer);
            const size_t result = ::iconv(cd, &input, &left, &output, &room);
            out->append(buffer, static_cast<size_t>(output - buffer));
            if (result != static_cast<size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            if (errno != EILSEQ && errno != EINVAL)
                return false;
            const size_t step = skip < left ? skip : left;
            input += step;
            left -= step;
            out->append(replacement);
        }
        char* output = buffer;
        size_t room = sizeof(buffer);
        ::iconv(cd, nullptr, nullptr, &output, &room);
        out->append(buffer, static_cast<size_t>(output - buffer));
        return true;
    }

private:
    iconv_t cd;
};

// The input's length in units: a count of -1 takes the text with its zero.
template <class Char>
size_t InputLength(const Char* text, int count) {
    if (count >= 0)
        return static_cast<size_t>(count);
    return std::char_traits<Char>::length(text) + 1;
}

// Hands the converted units to the caller: their number, the number needed
// when the caller asks with a size of 0, 0 when they do not fit.
template <class Char>
int Deliver(const std::string& converted, Char* out, int outSize) {
    const size_t units = converted.size() / sizeof(Char);
    if (units > static_cast<size_t>(INT32_MAX))
        return 0;
    if (outSize == 0)
        return static_cast<int>(units);
    if (out == nullptr || units > static_cast<size_t>(outSize))
        return 0;
    std::memcpy(out, converted.data(), units * sizeof(Char));
    return static_cast<int>(units);
}

}  // namespace

UINT GetACP() {
    const std::string setting = GetProcessSetting(ANSI_CODE_PAGE_SETTING);
    char* end = nullptr;
    const unsigned long codePage = std::strtoul(setting.c_str(), &end, 10);
    // Anything but a plain code-page number leaves the default.
    if (setting.empty() || *end != '\0' || codePage == CP_ACP || codePage > UINT32_MAX)
        return CP_UTF8;
    return static_cast<UINT>(codePage);
}

bool IsCodePageSupported(UINT codePage) {
    if (codePage == CP_ACP)
        codePage = GetACP();
    // Conversions ask again and again for the same page or two.
    thread_local UINT lastPage = CP_UTF8;
    thread_local bool lastAnswer = true;
    if (codePage != lastPage) {
        lastAnswer = CanOpen(codePage);
        lastPage = codePage;
    }
    return lastAnswer;
}

void SetAnsiCodePage(UINT codePage) {
    SetProcessSetting(ANSI_CODE_PAGE_SETTING,
                      codePage == CP_ACP || codePage == CP_UTF8 ? std::string() : std::to_string(codePage));
}

int WideCharToMultiByte(UINT codePage, LPCWSTR wideText, int wideCount, LPSTR multiByteText,
                        int multiByteSize) {
    if (wideText == nullptr || wideCount < -1 || multiByteSize < 0)
        return 0;
    CConverter converter(IconvName(codePage), "WCHAR_T");
    std::string converted;
    const size_t length = InputLength(wideText, wideCount);
    if (!converter.IsOpen() || !converter.Convert(reinterpret_cast<const char*>(wideText),
                                                  length * sizeof(WCHAR), sizeof(WCHAR), "?", &converted))
        return 0;
    return Deliver(converted, multiByteText, multiByteSize);
}

int MultiByteToWideChar(UINT codePage, LPCSTR multiByteText, int multiByteCount, LPWSTR wideText,
                        int wideSize) {
    if (multiByteText == nullptr || multiByteCount < -1 || wideSize < 0)
        return 0;
    CConverter converter("WCHAR_T", IconvName(codePage));
    std::string converted;
    const WCHAR replacement = 0xFFFD;
    if (!converter.IsOpen() ||
        !converter.Convert(multiByteText, InputLength(multiByteText, multiByteCount), 1,
                           std::string(reinterpret_cast<const char*>(&replacement), sizeof(replacement)),
                           &converted))
        return 0;
    return Deliver(converted, wideText, wideSize);
}
