#pragma once
// Structure-saver files made in memory by our tools: what `write` puts at the
// top level of a writing saver, as the whole file Kavio's saver writes.

#include <cstdint>
#include <functional>
#include <vector>

#include "base/KavioBinding.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/streams/MemFileStream.h"

inline std::vector<uint8_t> SaverFileBytes(const std::function<void(IStructureSaver*)>& write) {
    CRefPtr<IDataStream> stream = new CMemFileStream;
    {
        // The saver writes the stream when its last reference goes.
        CRefPtr<IStructureSaver> saver =
            GetKavioBinding().pSLS->CreateStructureSaver(stream, SSM_WRITE, nullptr);
        write(saver);
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(stream->GetSize()));
    stream->Seek(0, SEEK_ORIGIN_BASE);
    stream->Read(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}
