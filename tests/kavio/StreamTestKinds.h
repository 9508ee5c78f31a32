#pragma once
// Makes streams of every kind over given contents, positioned at 0 and open
// for reading and writing, so one table of cases runs over all of them.

#include <string>
#include <vector>

#include "kavio/IDataStream.h"
#include "kavio/MemFileStream.h"

enum class StreamKind { Memory };

inline std::vector<StreamKind> AllStreamKinds() { return {StreamKind::Memory}; }

inline std::string StreamKindName(StreamKind kind) {
    switch (kind) {
        case StreamKind::Memory:
            return "Memory";
    }
    return "Unknown";
}

class CStreamMaker {
public:
    CRefPtr<IDataStream> Make(StreamKind /*kind*/, const std::vector<unsigned char>& contents) {
        CRefPtr<IDataStream> stream = new CMemFileStream;
        stream->Write(contents.data(), static_cast<int>(contents.size()));
        stream->Seek(0, SEEK_ORIGIN_BASE);
        return stream;
    }
};
