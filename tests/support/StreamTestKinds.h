#pragma once
// Makes streams of every kind over given contents, positioned at 0 and open
// for reading and writing, so one table of cases runs over all of them.

#include <string>
#include <vector>

#include "kavio/IDataStream.h"
#include "kavio/streams/FileStream.h"
#include "kavio/streams/MemFileStream.h"
#include "tests/support/TempFolder.h"

enum class StreamKind { Memory, File };

inline std::vector<StreamKind> AllStreamKinds() { return {StreamKind::Memory, StreamKind::File}; }

inline std::string StreamKindName(StreamKind kind) { return kind == StreamKind::Memory ? "Memory" : "File"; }

class CStreamMaker {
public:
    CRefPtr<IDataStream> Make(StreamKind kind, const std::vector<unsigned char>& contents) {
        if (kind == StreamKind::File) {
            const std::string name = "stream" + std::to_string(++files);
            folder.Write(name, std::string(contents.begin(), contents.end()));
            return new CFileStream(folder.Windows(name).c_str(), STREAM_ACCESS_READ | STREAM_ACCESS_WRITE);
        }
        CRefPtr<IDataStream> stream = new CMemFileStream;
        stream->Write(contents.data(), static_cast<int>(contents.size()));
        stream->Seek(0, SEEK_ORIGIN_BASE);
        return stream;
    }

private:
    CTempFolder folder;
    int files = 0;
};
