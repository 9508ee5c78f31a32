#include "kavio/streams/MemFileStream.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/SavedReference.h"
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
    if (nPosition < 0)
        return 0;
    const int64_t count =
        std::min<int64_t>(std::max(length, 0), static_cast<int64_t>(oBytes.Size()) - nPosition);
    if (count > 0)
        std::memcpy(dst, oBytes.Data() + nPosition, static_cast<size_t>(count));
    nPosition = static_cast<int>(nPosition + count);
    return static_cast<int>(count);
}

int CMemFileStream::Write(const void* src, int length) {
    if (length < 0 || nPosition < 0)
        return 0;
    const int64_t need = static_cast<int64_t>(nPosition) + length;
    if (need > INT_MAX)
        return 0;
    if (need > static_cast<int64_t>(oBytes.Size())) {
        auto target = static_cast<size_t>(static_cast<double>(need) * GROWTH_FACTOR);
        if (oBytes.Capacity() == 0)
            target = std::max(target, INITIAL_CAPACITY);
        if (oBytes.Capacity() < target)
            oBytes.Reallocate(target);
        // Only a gap before the position is zeroed: the bytes written are
        // copied once, not zeroed first.
        oBytes.Resize(std::max(oBytes.Size(), static_cast<size_t>(nPosition)));
        oBytes.SetSize(static_cast<size_t>(need));
    }
    if (length > 0)
        std::memcpy(oBytes.Data() + nPosition, src, static_cast<size_t>(length));
    nPosition = static_cast<int>(need);
    return length;
}

int CMemFileStream::LockBegin() { return nBase = nPosition; }

int CMemFileStream::UnlockBegin() { return std::exchange(nBase, 0); }

int CMemFileStream::GetPos() { return ClampToInt(static_cast<int64_t>(nPosition) - nBase); }

int CMemFileStream::Seek(int offset, int origin) {
    switch (origin) {
        case SEEK_ORIGIN_BASE:
            nPosition = ClampToInt(static_cast<int64_t>(nBase) + offset);
            break;
        case SEEK_ORIGIN_CURRENT:
            nPosition = ClampToInt(static_cast<int64_t>(nPosition) + offset);
            break;
        case SEEK_ORIGIN_END:
            nPosition = ClampToInt(static_cast<int64_t>(oBytes.Size()) + offset);
            break;
        default:
            break;
    }
    return nPosition;
}

int CMemFileStream::GetSize() { return ClampToInt(static_cast<int64_t>(oBytes.Size()) - nBase); }

bool CMemFileStream::SetSize(int size) {
    const int64_t end = static_cast<int64_t>(nBase) + size;
    if (end < 0 || end > INT_MAX)
        return false;
    oBytes.Resize(static_cast<size_t>(end));
    if (nPosition > end)
        nPosition = static_cast<int>(end);
    return true;
}

uint8_t* CMemFileStream::SetSizeForFilling(int size) {
    const int64_t end = static_cast<int64_t>(nBase) + size;
    if (size < 0 || nBase < 0 || end > INT_MAX)
        return nullptr;
    // The size comes from an archive's directory: memory that cannot be had
    // refuses this entry rather than escaping into the storage's caller.
    try {
        if (static_cast<size_t>(end) > oBytes.Capacity())
            oBytes.Reallocate(static_cast<size_t>(end));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // Only what the caller is given is left to it; a gap before the base is
    // zeroed, as SetSize would.
    const auto base = static_cast<size_t>(nBase);
    if (base > oBytes.Size())
        std::memset(oBytes.Data() + oBytes.Size(), 0, base - oBytes.Size());
    oBytes.SetSize(static_cast<size_t>(end));
    if (nPosition > end)
        nPosition = static_cast<int>(end);
    return oBytes.Data() + nBase;
}

int CMemFileStream::CopyTo(IDataStream* dst, int length) {
    if (nPosition < 0)
        return 0;
    const int start = nPosition;
    const int64_t count = std::min<int64_t>(std::max(length, 0), static_cast<int64_t>(oBytes.Size()) - start);
    nPosition = static_cast<int>(start + count);
    if (count <= 0 || dst == nullptr)
        return 0;
    // Another memory stream writes into bytes of its own. Any other
    // destination may write back into ours, as we do ourselves or a range
    // adaptor over us does, and move them while they are read: they are
    // copied out first.
    const auto* other = dynamic_cast<const CMemFileStream*>(dst);
    if (other != nullptr && other != this)
        return dst->Write(oBytes.Data() + start, static_cast<int>(count));
    const std::vector<unsigned char> bytes(oBytes.Data() + start, oBytes.Data() + start + count);
    return dst->Write(bytes.data(), static_cast<int>(count));
}

void CMemFileStream::Flush() {}

void CMemFileStream::GetStats(SStorageElementStats* out) {
    if (out == nullptr)
        return;
    *out = oStats;
    out->nSize = GetSize();
}

int CMemFileStream::Serialize(IStructureSaver* saver) {
    if (saver->StartChunk(CHUNK_ATTACHED)) {
        if (saver->IsReading())
            Attach(AdmitLoaded(saver, saver->LoadObject(), REF_ORDINARY));
        else
            saver->StoreObject(pAttached);
        saver->FinishChunk();
    }
    if (saver->StartChunk(CHUNK_BYTES)) {
        SerializeBytes(saver);
        saver->FinishChunk();
    }
    saver->DataChunk(CHUNK_BASE, &nBase, sizeof(nBase));
    saver->DataChunk(CHUNK_POSITION, &nPosition, sizeof(nPosition));
    if (saver->IsReading()) {
        // Saved places are kept inside the restored bytes: a base beyond
        // them would make the size negative, a position far beyond them
        // would make the next write fill gigabytes.
        const int size = static_cast<int>(oBytes.Size());
        nBase = std::clamp(nBase, 0, size);
        nPosition = std::clamp(nPosition, 0, size);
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
        link = stream ? stream->pAttached.Get() : nullptr;
    }
    pAttached = object;
}

void CMemFileStream::SerializeBytes(IStructureSaver* saver) {
    if (!saver->IsReading()) {
        WriteCountedBytes(saver,
                          std::string_view(reinterpret_cast<const char*>(oBytes.Data()), oBytes.Size()), 1,
                          EMPTY_BYTES_LEFT_OUT);
        return;
    }
    // The saver's stream form is the same count and bytes; it hands over only
    // the bytes it holds, so a damaged count cannot make us allocate more.
    oBytes.Resize(0);
    nBase = nPosition = 0;
    saver->DataChunkStream(this);
}

void CMemFileStream::SerializeName(IStructureSaver* saver) {
    if (!saver->IsReading()) {
        WriteCountedBytes(saver, sName);
        return;
    }
    sName = ReadCountedBytes(saver);
    if (oStats.pszName != nullptr)
        oStats.pszName = sName.c_str();
}

void CMemFileStream::SerializeStats(IStructureSaver* saver) {
    unsigned char saved[SAVED_STATS_SIZE] = {};
    if (!saver->IsReading()) {
        PutField(saved, 4, static_cast<uint32_t>(oStats.nType));
        PutField(saved, 8, static_cast<uint32_t>(oStats.nSize));
        PutField(saved, 12, oStats.ctime);
        PutField(saved, 16, oStats.mtime);
        PutField(saved, 20, oStats.atime);
        saver->DataChunk(CHUNK_STATS, saved, SAVED_STATS_SIZE);
        return;
    }
    saver->DataChunk(CHUNK_STATS, saved, SAVED_STATS_SIZE);
    oStats.pszName = sName.c_str();
    oStats.nType = static_cast<int>(GetField(saved, 4));
    oStats.nSize = static_cast<int>(GetField(saved, 8));
    oStats.ctime = GetField(saved, 12);
    oStats.mtime = GetField(saved, 16);
    oStats.atime = GetField(saved, 20);
}

void CMemFileStream::SetName(const std::string& newName) {
    sName = newName;
    if (oStats.pszName != nullptr)
        oStats.pszName = sName.c_str();
}

void CMemFileStream::SetStats(const SStorageElementStats& newStats) {
    oStats = newStats;
    oStats.pszName = sName.c_str();
}

void CMemFileStream::ClearContents() {
    pAttached.Reset();
    Reset();
}

void CMemFileStream::Reset() {
    oBytes.Free();
    nBase = 0;
    nPosition = 0;
    std::string().swap(sName);
    oStats = {};
}
