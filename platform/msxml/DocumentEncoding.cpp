/*
 * Turns a document's raw bytes into UTF-8 text and back, with iconv doing the conversions.
 * Decoding picks the source encoding from a byte-order mark, then from the zero byte beside an
 * opening '<', and last from the XML declaration. Encoding takes the name it is given. Both go
 * through one conversion loop, which reports failure as nullopt. The final bytes then go to a COM
 * stream in a single write.
 */
#include "platform/msxml/DocumentEncoding.h"

#include <iconv.h>

#include <strings.h>
#include <cerrno>
#include <cstdio>
#include <limits>

namespace {

// An empty name counts as UTF-8, so a document without a declared encoding takes the UTF-8 path.
bool IsUTF8Name(const std::string& name) {
    return name.empty() || strcasecmp(name.c_str(), "UTF-8") == 0 || strcasecmp(name.c_str(), "UTF8") == 0;
}

bool IsUTF16Name(const std::string& name) {
    return strcasecmp(name.c_str(), "UTF-16") == 0 || strcasecmp(name.c_str(), "UTF16") == 0;
}

// The length of the UTF-8 sequence that starts with byte c.
size_t SequenceLength(unsigned char c) { return c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1; }

// Or-ing the bytes together keeps a high bit set by any of them, so one comparison at the end
// decides; empty input counts as ASCII.
bool IsASCII(std::string_view bytes) {
    unsigned char all = 0;
    for (const char c : bytes)
        all |= static_cast<unsigned char>(c);
    return all < 0x80;
}

// The text must not be empty. For E2 82 AC the length is 3, the first byte masked with 0x0F gives
// 2, and adding six bits from each following byte gives 0x82, then 0x20AC, printed as 8364.
unsigned DecodeSequence(std::string_view text) {
    const auto first = static_cast<unsigned char>(text[0]);
    const size_t length = SequenceLength(first);
    unsigned c = length == 1 ? first : first & (0x7F >> length);
    for (size_t i = 1; i < length && i < text.size(); ++i)
        c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    return c;
}

// Converts in with iconv. When references is set, a UTF-8 character the
// target lacks is written as a character reference; otherwise it fails.
std::optional<std::string> Transcode(const char* from, const char* to, std::string_view in, bool references) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string out;
    char buffer[4096];
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    bool ok = true;
    while (ok) {
        char* dst = buffer;
        size_t dstLeft = sizeof(buffer);
        // iconv advances src and srcLeft past what it converted, so each round resumes where the
        // last one stopped.
        const size_t result = iconv(cd, srcLeft ? &src : nullptr, &srcLeft, &dst, &dstLeft);
        out.append(buffer, dst - buffer);
        if (result != static_cast<size_t>(-1)) {
            if (srcLeft == 0)
                break;
        } else if (errno == E2BIG) {
            // The output buffer was full; its content is already in out, so the next round starts
            // with it empty.
            continue;
        } else if (errno == EILSEQ && references && srcLeft > 0) {
            const size_t length = std::min(SequenceLength(static_cast<unsigned char>(*src)), srcLeft);
            char reference[16];
            const int n = std::snprintf(reference, sizeof(reference), "&#%u;", DecodeSequence({src, length}));
            // The reference itself is ASCII, which every 8-bit encoding carries.
            out.append(reference, n);
            // iconv stops at the character it could not convert, so it must be stepped over here
            // or the loop would meet it again.
            src += length;
            srcLeft -= length;
        } else {
            // This includes input that ends in the middle of a character.
            ok = false;
        }
    }
    iconv_close(cd);
    if (!ok)
        return std::nullopt;
    return out;
}

}  // namespace

std::string FindDeclaredEncoding(std::string_view declaration) {
    const size_t end = declaration.find("?>");
    declaration = declaration.substr(0, end);
    const size_t key = declaration.find("encoding");
    if (key == std::string_view::npos)
        return {};
    size_t i = declaration.find_first_not_of(" \t\r\n", key + 8);
    if (i == std::string_view::npos || declaration[i] != '=')
        return {};
    i = declaration.find_first_not_of(" \t\r\n", i + 1);
    if (i == std::string_view::npos || (declaration[i] != '"' && declaration[i] != '\''))
        return {};
    // The value ends at the same kind of quote that opened it, so the other kind may stand inside.
    const size_t close = declaration.find(declaration[i], i + 1);
    if (close == std::string_view::npos)
        return {};
    return std::string(declaration.substr(i + 1, close - i - 1));
}

std::optional<std::string> DecodeDocument(std::string text) {
    const std::string_view bytes = text;
    auto startsWith = [&](std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; };
    // UTF-8 goes through the converter too, which refuses what is not UTF-8:
    // an overlong zero would otherwise end the narrow form of a text early.
    if (startsWith("\xEF\xBB\xBF"))
        return Transcode("UTF-8", "UTF-8", bytes.substr(3), false);
    if (startsWith("\xFF\xFE"))
        return Transcode("UTF-16LE", "UTF-8", bytes.substr(2), false);
    if (startsWith("\xFE\xFF"))
        return Transcode("UTF-16BE", "UTF-8", bytes.substr(2), false);
    // The length is given because the literal would otherwise end at its zero byte.
    if (startsWith(std::string_view("<\0", 2)))
        return Transcode("UTF-16LE", "UTF-8", bytes, false);
    if (startsWith(std::string_view("\0<", 2)))
        return Transcode("UTF-16BE", "UTF-8", bytes, false);
    const std::string encoding = startsWith("<?xml") ? FindDeclaredEncoding(bytes.substr(5)) : std::string();
    if (!IsUTF8Name(encoding))
        return Transcode(encoding.c_str(), "UTF-8", bytes, false);
    // ASCII is UTF-8 as it stands, and is far quicker to tell than to convert.
    if (IsASCII(bytes))
        return text;
    return Transcode("UTF-8", "UTF-8", bytes, false);
}

std::optional<std::string> EncodeDocument(std::string_view text, const std::string& encoding) {
    if (IsUTF8Name(encoding))
        return std::string(text);
    if (IsUTF16Name(encoding)) {
        auto wide = Transcode("UTF-8", "UTF-16LE", text, false);
        // DecodeDocument recognises this mark as little-endian UTF-16 and strips it.
        if (wide)
            wide->insert(0, "\xFF\xFE");
        return wide;
    }
    return Transcode("UTF-8", encoding.c_str(), text, true);
}

HRESULT WriteDocumentBytes(IStream* stream, const void* bytes, size_t size) {
    // Checked before the cast: 4294967296 bytes would narrow to a count of 0.
    if (size > std::numeric_limits<ULONG>::max())
        return STG_E_MEDIUMFULL;
    ULONG written = 0;
    const auto count = static_cast<ULONG>(size);
    if (HRESULT hr = stream->Write(bytes, count, &written); FAILED(hr))
        return hr;
    return written == count ? S_OK : E_FAIL;
}
