#include "base/AnsiText.h"

#include <climits>

#include "platform/win32/CodePage.h"

namespace {

// `convert` is one of the code page's two conversions, already bound to
// CP_ACP: asked first for the size, then for the text.
template <class Out, class In, class Convert>
Out ConvertUpToZero(const In& text, Convert convert) {
    const In upToZero = text.substr(0, text.find(typename In::value_type{}));
    if (upToZero.empty() || upToZero.size() > static_cast<size_t>(INT_MAX))
        return {};
    const int size = static_cast<int>(upToZero.size());
    const int count = convert(upToZero.data(), size, nullptr, 0);
    if (count <= 0)
        return {};
    Out converted(static_cast<size_t>(count), typename Out::value_type{});
    convert(upToZero.data(), size, converted.data(), count);
    return converted;
}

}  // namespace

std::string ToAnsiText(const std::wstring& text) {
    return ConvertUpToZero<std::string>(text, [](LPCWSTR in, int inCount, LPSTR out, int outSize) {
        return WideCharToMultiByte(CP_ACP, in, inCount, out, outSize);
    });
}

std::wstring FromAnsiText(const std::string& text) {
    return ConvertUpToZero<std::wstring>(text, [](LPCSTR in, int inCount, LPWSTR out, int outSize) {
        return MultiByteToWideChar(CP_ACP, in, inCount, out, outSize);
    });
}
