#include "kavio/streams/MemFileStream.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "kavio/streams/StreamArithmetic.h"

namespace {

// Reserved by the first write, not at creation: an object table may re-create
// a great many streams that never hold a byte.
constexpr size_t INITIAL_CAPACITY = 1024;
// Growth to 1.3 times the needed size keeps a run of small writes from
// reallocating often; the factor and its truncation are fixed.
constexpr double GROWTH_FACTOR = 1.3;

// Saved form of SStorageElementStats: six 4-byte fields. The name field is
// written as 0; on reading it is pointed at the restored name.
constexpr int SAVED_STATS_SIZE = 24;

void PutField(unsigned char* out, int offset, uint32_t value) {
    std::memcpy(out + offset, &value, sizeof(value));
}

uint32_t GetField(const unsigned char* in, int offset) {
    uint32_t value;
    std::memcpy(&value, in + offset, sizeof(value));
    return value;
}

}  // namespace

CMemFileStream::CMemFileStream() = default;

int CMemFileStream::Read(void* dst, int length) {
    // Nothing lies before the start of the data.
    if (position < 0)
        return 0;
    const int64_t count =
        std::min<int64_t>(std::max(length, 0), static_cast<int64_t>(data.size()) - position);
    if (count > 0)
        std::memcpy(dst, data.data() + position, static_cast<size_t>(count));
    position = static_cast<int>(position + count);
    return static_cast<int>(count);
}

int CMemFileStream::Write(const void* src, int length) {
    if (length < 0 || position < 0)
        return 0;
    const int64_t need = static_cast<int64_t>(position) + length;
    if (need > INT_MAX)
        return 0;
    if (need > static_cast<int64_t>(data.size())) {
        auto target = static_cast<size_t>(static_cast<double>(need) * GROWTH_FACTOR);
        if (data.capacity() == 0)
            target = std::max(target, INITIAL_CAPACITY);
        if (data.capacity() < target)
            data.reserve(target);
        data.resize(static_cast<size_t>(need));
    }
    if (length > 0)
        std::memcpy(data.data() + position, src, static_cast<size_t>(length));
    position = static_cast<int>(need);
    return length;
}

int CMemFileStream::LockBegin() { return base = position; }

int CMemFileStream::UnlockBegin() { return std::exchange(base, 0); }

int CMemFileStream::GetPos() { return ClampToInt(static_cast<int64_t>(position) - base); }

int CMemFileStream::Seek(int offset, int origin) {
    switch (origin) {
        case SEEK_ORIGIN_BASE:
            position = ClampToInt(static_cast<int64_t>(base) + offset);
            break;
        case SEEK_ORIGIN_CURRENT:
            position = ClampToInt(static_cast<int64_t>(position) + offset);
            break;
        case SEEK_ORIGIN_END:
            position = ClampToInt(static_cast<int64_t>(data.size()) + offset);
            break;
        default:
            break;
    }
    return position;
}

int CMemFileStream::GetSize() { return ClampToInt(static_cast<int64_t>(data.size()) - base); }

bool CMemFileStream::SetSize(int size) {
    const int64_t end = static_cast<int64_t>(base) + size;
    if (end < 0 || end > INT_MAX)
        return false;
    data.resize(static_cast<size_t>(end));
    if (position > end)
        position = static_cast<int>(end);
    return true;
}

int CMemFileStream::CopyTo(IDataStream* dst, int length) {
    if (position < 0)
        return 0;
    const int start = position;
    const int64_t count = std::min<int64_t>(std::max(length, 0), static_cast<int64_t>(data.size()) - start);
    position = static_cast<int>(start + count);
    if (count <= 0 || dst == nullptr)
        return 0;
    // Another memory stream writes into bytes of its own. Any other
    // destination may write back into ours, as we do ourselves or a range
    // adaptor over us does, and move them while they are read: they are
    // copied out first.
    const auto* other = dynamic_cast<const CMemFileStream*>(dst);
    if (other != nullptr && other != this)
        return dst->Write(data.data() + start, static_cast<int>(count));
    const std::vector<unsigned char> bytes(data.begin() + start, data.begin() + start + count);
    return dst->Write(bytes.data(), static_cast<int>(count));
}

void CMemFileStream::Flush() {}

void CMemFileStream::GetStats(SStorageElementStats* out) {
    if (out == nullptr)
        return;
    *out = stats;
    out->nSize = GetSize();
}

int CMemFileStream::Serialize(IStructureSaver* saver) {
    if (saver->StartChunk(CHUNK_ATTACHED)) {
        if (saver->IsReading())
            Attach(saver->LoadObject());
        else
            saver->StoreObject(attached);
        saver->FinishChunk();
    }
    if (saver->StartChunk(CHUNK_BYTES)) {
        SerializeBytes(saver);
        saver->FinishChunk();
    }
    saver->DataChunk(CHUNK_BASE, &base, sizeof(base));
    saver->DataChunk(CHUNK_POSITION, &position, sizeof(position));
    if (saver->IsReading()) {
        // Saved places are kept inside the restored bytes: a base beyond
        // them would make the size negative, a position far beyond them
        // would make the next write fill gigabytes.
        const int size = static_cast<int>(data.size());
        base = std::clamp(base, 0, size);
        position = std::clamp(position, 0, size);
    }
    if (saver->StartChunk(CHUNK_NAME)) {
        SerializeName(saver);
        saver->FinishChunk();
    }
    SerializeStats(saver);
    return 0;
}

void CMemFileStream::Attach(IRefCount* object) {
    // A damaged stream may make streams hold each other in a ring that would
    // never be freed; such a link is left out.
    for (IRefCount* link = object; link != nullptr;) {
        if (link == this)
            return;
        const auto* stream = dynamic_cast<CMemFileStream*>(link);
        link = stream ? stream->attached.Get() : nullptr;
    }
    attached = object;
}

void CMemFileStream::SerializeBytes(IStructureSaver* saver) {
    if (!saver->IsReading()) {
        WriteCountedBytes(saver, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), 1,
                          EMPTY_BYTES_LEFT_OUT);
        return;
    }
    data.clear();
    base = position = 0;
    const std::string bytes = ReadCountedBytes(saver);
    Write(bytes.data(), static_cast<int>(bytes.size()));
    position = 0;
}

void CMemFileStream::SerializeName(IStructureSaver* saver) {
    if (!saver->IsReading()) {
        WriteCountedBytes(saver, name);
        return;
    }
    name = ReadCountedBytes(saver);
    if (stats.pszName != nullptr)
        stats.pszName = name.c_str();
}

void CMemFileStream::SerializeStats(IStructureSaver* saver) {
    unsigned char saved[SAVED_STATS_SIZE] = {};
    if (!saver->IsReading()) {
        PutField(saved, 4, static_cast<uint32_t>(stats.nType));
        PutField(saved, 8, static_cast<uint32_t>(stats.nSize));
        PutField(saved, 12, stats.ctime);
        PutField(saved, 16, stats.mtime);
        PutField(saved, 20, stats.atime);
        saver->DataChunk(CHUNK_STATS, saved, SAVED_STATS_SIZE);
        return;
    }
    saver->DataChunk(CHUNK_STATS, saved, SAVED_STATS_SIZE);
    stats.pszName = name.c_str();
    stats.nType = static_cast<int>(GetField(saved, 4));
    stats.nSize = static_cast<int>(GetField(saved, 8));
    stats.ctime = GetField(saved, 12);
    stats.mtime = GetField(saved, 16);
    stats.atime = GetField(saved, 20);
}

void CMemFileStream::SetName(const std::string& newName) {
    name = newName;
    if (stats.pszName != nullptr)
        stats.pszName = name.c_str();
}

void CMemFileStream::SetStats(const SStorageElementStats& newStats) {
    stats = newStats;
    stats.pszName = name.c_str();
}

void CMemFileStream::ClearContents() {
    attached.Reset();
    Reset();
}

void CMemFileStream::Reset() {
    std::vector<unsigned char>().swap(data);
    base = 0;
    position = 0;
    std::string().swap(name);
    stats = {};
}
