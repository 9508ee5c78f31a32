#pragma once
// Makes streams of every kind over given contents, positioned at 0 and open
// for reading and writing, so one table of cases runs over all of them.

#include <string>
#include <vector>

#include "kavio/IDataStream.h"
#include "kavio/streams/FileStream.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/TempFolder.h"

enum class StreamKind { Memory, File };

inline std::vector<StreamKind> AllStreamKinds() { return {StreamKind::Memory, StreamKind::File}; }

inline std::string StreamKindName(StreamKind kind) { return kind == StreamKind::Memory ? "Memory" : "File"; }

class CStreamMaker {
public:
    CRefPtr<IDataStream> Make(StreamKind kind, const std::vector<unsigned char>& contents) {
        if (kind == StreamKind::Memory)
            return MemoryStream(contents);
        const std::string name = "stream" + std::to_string(++nFiles);
        oFolder.Write(name, std::string(contents.begin(), contents.end()));
        return new CFileStream(oFolder.Windows(name).c_str(), STREAM_ACCESS_READ | STREAM_ACCESS_WRITE);
    }

private:
    CTempFolder oFolder;
    int nFiles = 0;
};
