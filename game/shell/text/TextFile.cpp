/*
 * Reads a whole file of the main storage into memory, skips a leading byte-order mark and has
 * FromUtf16Le decode the rest.
 */
#include "game/shell/text/TextFile.h"

#include <algorithm>
#include <string_view>

#include "base/KavioBinding.h"
#include "base/WideText.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"

namespace {

constexpr std::string_view UTF16LE_MARK = "\xFF\xFE";

}  // namespace

std::optional<std::wstring> ReadTextFile(const std::string& name) {
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    CRefPtr<IDataStream> stream =
        storage != nullptr ? storage->OpenStream(name.c_str(), STREAM_ACCESS_READ) : nullptr;
    if (!stream)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(std::max(stream->GetSize(), 0)), '\0');
    // A short read cuts the buffer to the bytes that arrived. A negative count becomes 0, which
    // yields an empty text, not a missing one.
    bytes.resize(
        static_cast<size_t>(std::max(stream->Read(bytes.data(), static_cast<int>(bytes.size())), 0)));
    const size_t start = bytes.starts_with(UTF16LE_MARK) ? UTF16LE_MARK.size() : 0;
    return FromUtf16Le(bytes.data() + start, bytes.size() - start);
}
