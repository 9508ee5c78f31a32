#pragma once
// Memory streams made from bytes or text, and the whole content of a stream
// read back, for the tests, the fuzz targets and the benchmarks.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "kavio/streams/MemFileStream.h"

using Bytes = std::vector<uint8_t>;

// A memory stream holding a copy of the bytes, at position 0; null when they
// are more than a stream's 32-bit size can hold.
inline CRefPtr<IDataStream> MemoryStream(const void* data, size_t size) {
    if (size > 0x7FFFFFFF)
        return nullptr;
    CRefPtr<IDataStream> stream = new CMemFileStream;
    stream->Write(data, static_cast<int>(size));
    stream->Seek(0, SEEK_ORIGIN_BASE);
    return stream;
}

inline CRefPtr<IDataStream> MemoryStream(std::string_view text) {
    return MemoryStream(text.data(), text.size());
}

inline CRefPtr<IDataStream> MemoryStream(const Bytes& bytes) {
    return MemoryStream(bytes.data(), bytes.size());
}

// The whole content, leaving the position where it was.
inline std::string StreamText(IDataStream* stream) {
    const int position = stream->GetPos();
    std::string text(static_cast<size_t>(stream->GetSize()), '\0');
    stream->Seek(0, SEEK_ORIGIN_BASE);
    stream->Read(text.data(), static_cast<int>(text.size()));
    stream->Seek(position, SEEK_ORIGIN_BASE);
    return text;
}

inline Bytes StreamBytes(IDataStream* stream) {
    const std::string text = StreamText(stream);
    return Bytes(text.begin(), text.end());
}
