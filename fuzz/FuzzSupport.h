#pragma once
// What fuzz targets and their seed programs share: the input as a memory
// stream, the names of a double-zero list, the seed folder from the command
// line and the writing of a seed.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "kavio/streams/MemFileStream.h"

// The input as a memory stream at position 0; null when it is too large for
// a stream's 32-bit size.
inline CRefPtr<IDataStream> InputStream(const uint8_t* data, size_t size) {
    if (size > 0x7FFFFFFF)
        return nullptr;
    CRefPtr<IDataStream> stream = new CMemFileStream;
    stream->Write(data, static_cast<int>(size));
    stream->Seek(0, SEEK_ORIGIN_BASE);
    return stream;
}

// The names of a double-zero list of `used` bytes.
inline std::vector<std::string> SplitList(const char* list, int used) {
    std::vector<std::string> names;
    for (int i = 0; i < used && list[i];) {
        names.emplace_back(list + i);
        i += static_cast<int>(names.back().size()) + 1;
    }
    return names;
}

// The folder a seed program writes into, its only argument; empty (after a
// usage line) when it was not given.
inline std::string SeedFolder(int argc, char** argv) {
    if (argc == 2)
        return argv[1];
    std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
    return {};
}

// The whole content of a stream.
inline std::string StreamBytes(IDataStream* stream) {
    std::string bytes(static_cast<size_t>(stream->GetSize()), '\0');
    stream->Seek(0, SEEK_ORIGIN_BASE);
    stream->Read(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

inline void WriteSeed(const std::string& folder, const std::string& name, const std::string& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteSeed(const std::string& folder, const std::string& name, IDataStream* stream) {
    WriteSeed(folder, name, StreamBytes(stream));
}
