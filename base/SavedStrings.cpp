#include "base/SavedStrings.h"

#include <algorithm>

#include "base/WideText.h"
#include "kavio/IDataStream.h"

namespace {

constexpr int UTF16_UNIT = 2;

// Collects the bytes the saver hands over in its stream form, which never
// holds more than the chunk does, whatever its stored length says. It only
// appends: nothing reads it back as a stream.
class CByteSink : public CTRefCount<IDataStream> {
public:
    std::string sBytes;

    int Read(void* /*dst*/, int /*length*/) override { return 0; }
    int Write(const void* src, int length) override {
        sBytes.append(static_cast<const char*>(src), static_cast<size_t>(std::max(length, 0)));
        return std::max(length, 0);
    }
    int LockBegin() override { return 0; }
    int UnlockBegin() override { return 0; }
    int GetPos() override { return GetSize(); }
    int Seek(int /*offset*/, int /*origin*/) override { return GetPos(); }
    int GetSize() override { return static_cast<int>(sBytes.size()); }
    bool SetSize(int /*size*/) override { return false; }
    int CopyTo(IDataStream* /*dst*/, int /*length*/) override { return 0; }
    void Flush() override {}
    void GetStats(SStorageElementStats* stats) override {
        *stats = SStorageElementStats{};
        stats->nType = SET_STREAM;
        stats->nSize = GetSize();
    }
};

}  // namespace

void WriteCountedBytes(IStructureSaver* saver, std::string_view bytes, int unitSize,
                       EMPTY_BYTES_CHUNK empty) {
    int32_t count = static_cast<int32_t>(bytes.size() / static_cast<size_t>(std::max(unitSize, 1)));
    saver->DataChunk(CHUNK_COUNT, &count, sizeof(count));
    if (!bytes.empty() || empty == EMPTY_BYTES_WRITTEN)
        saver->DataChunk(CHUNK_COUNTED_BYTES, const_cast<char*>(bytes.data()),
                         static_cast<int>(bytes.size()));
}

std::string ReadCountedBytes(IStructureSaver* saver, int unitSize) {
    // The saver's stream form hands over at most `count` bytes, and never
    // more than the chunk holds.
    CRefPtr<CByteSink> sink = new CByteSink;
    saver->DataChunkStream(sink);
    std::string bytes = std::move(sink->sBytes);
    if (unitSize <= 1)
        return bytes;
    // When the chunk holds `count` bytes it holds at least 1/unitSize of
    // the items, so reading all of them allocates at most unitSize times
    // what is loaded.
    int32_t count = 0;
    saver->DataChunk(CHUNK_COUNT, &count, sizeof(count));
    if (count > 0 && bytes.size() == static_cast<size_t>(count)) {
        bytes.assign(std::min<size_t>(static_cast<size_t>(unitSize) * static_cast<size_t>(count), INT32_MAX),
                     '\0');
        saver->DataChunk(CHUNK_COUNTED_BYTES, bytes.data(), static_cast<int>(bytes.size()));
    }
    return bytes;
}

void SerializeStringChunk(IStructureSaver* saver, ChunkID id, std::string& value) {
    if (!saver->StartChunk(id))
        return;
    if (saver->IsReading())
        value = ReadCountedBytes(saver);
    else
        WriteCountedBytes(saver, value);
    saver->FinishChunk();
}

void SerializeStringChunk(IStructureSaver* saver, ChunkID id, std::wstring& value) {
    if (!saver->StartChunk(id))
        return;
    if (saver->IsReading()) {
        const std::string bytes = ReadCountedBytes(saver, UTF16_UNIT);
        value = FromUtf16Le(bytes.data(), bytes.size());
    } else {
        WriteCountedBytes(saver, ToUtf16Le(value), UTF16_UNIT);
    }
    saver->FinishChunk();
}
