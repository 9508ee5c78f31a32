#pragma once
// Memory streams over a text, and the whole text of a stream, for the tests.

#include <string>

#include "kavio/streams/MemFileStream.h"

inline CRefPtr<IDataStream> TextStream(const std::string& text) {
    CRefPtr<IDataStream> stream = new CMemFileStream;
    stream->Write(text.data(), static_cast<int>(text.size()));
    stream->Seek(0, SEEK_ORIGIN_BASE);
    return stream;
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
