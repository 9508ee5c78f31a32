// Reads arbitrary bytes as a saved structure and walks everything in it: every
// chunk id at every level by occurrence and in reading order, as data, as a
// nested level, as an object reference and as a stored stream. Memory streams
// are the saved objects, re-created and restored from the object table.

#include <cstddef>
#include <cstdint>

#include "kavio/serial/StructureSaver2.h"
#include "tests/support/MemoryStreams.h"

namespace {

constexpr int MAX_DEPTH = 6;
// Lookups per input: keeps every run short whatever the input holds.
constexpr int MAX_LOOKUPS = 20000;
constexpr int NO_ID = 255;

IObjectFactory* Factory() {
    static CBasicObjectFactory factory;
    static const bool registered = (factory.RegisterType<CMemFileStream>(CLASS_ID_MEM_FILE_STREAM), true);
    (void)registered;
    return &factory;
}

void Walk(IStructureSaver* saver, int depth, int& budget) {
    for (int id = 0; id < NO_ID && budget > 0; ++id) {
        const int count = saver->CountChunks(static_cast<ChunkID>(id));
        for (int i = 1; i <= count && --budget > 0; ++i) {
            uint8_t field[16];
            saver->SetChunkCounter(i);
            saver->DataChunk(static_cast<ChunkID>(id), field, sizeof(field));
            if (!saver->StartChunk(static_cast<ChunkID>(id)))
                continue;
            CRefPtr<IRefCount> object = saver->LoadObject();
            CRefPtr<IDataStream> stream = new CMemFileStream;
            saver->DataChunkStream(stream);
            if (depth < MAX_DEPTH)
                Walk(saver, depth + 1, budget);
            saver->FinishChunk();
        }
    }
    // Reading order, through the lookup cache.
    saver->SetChunkCounter(0);
    for (int id = 0; id < 8 && --budget > 0; ++id) {
        uint8_t field[4];
        saver->DataChunk(static_cast<ChunkID>(id), field, sizeof(field));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CRefPtr<IDataStream> stream = MemoryStream(data, size);
    if (!stream)
        return 0;
    CRefPtr<IStructureSaver> saver = new CStructureSaver2(stream, SSM_READ, nullptr, Factory(), nullptr);
    int budget = MAX_LOOKUPS;
    Walk(saver, 0, budget);
    return 0;
}
