/*
 * Maps positions inside a range onto an underlying stream. Read and Write hand AtPosition a
 * transfer; it checks nPos, adds nBegin and moves nPos by what was done. The transfer runs inside
 * SeekingTo, which moves the shared stream and puts it back; Read gets there through the virtual
 * ReadUnderlying, so a subclass can replace that step. Seek only sets nPos and leaves refusing bad
 * positions to the transfers.
 */
#include "base/StreamRangeAdaptor.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

CStreamRangeAdaptor::CStreamRangeAdaptor(IDataStream* stream, int begin, int end, const char* name,
                                         const SStorageElementStats* givenStats)
    : pStream(stream), sName(name ? name : ""), nBegin(begin), nEnd(end) {
    if (givenStats) {
        oStats = *givenStats;
        // The name points into this object's sName, so the record that GetStats copies out must
        // not outlive the adaptor.
        oStats.pszName = sName.c_str();
        bHasStats = true;
    }
}

template <class Transfer>
int CStreamRangeAdaptor::AtPosition(int len, Transfer transfer) {
    // Summed in 64 bits, since nBegin + nPos can pass the int range; the count is cut below for
    // the same reason.
    const int64_t at = int64_t{nBegin} + nPos;
    if (!pStream || len <= 0 || nPos < 0 || at > std::numeric_limits<int>::max())
        return 0;
    const int done = transfer(static_cast<int>(at),
                              static_cast<int>(std::min<int64_t>(len, std::numeric_limits<int>::max() - at)));
    if (done > 0)
        nPos += done;
    return done;
}

template <class Transfer>
int CStreamRangeAdaptor::SeekingTo(int at, Transfer transfer) {
    // pStream is used unchecked here, because AtPosition has already refused a missing stream.
    const int kept = pStream->GetPos();
    pStream->Seek(at, SEEK_ORIGIN_BASE);
    const int done = transfer();
    pStream->Seek(kept, SEEK_ORIGIN_BASE);
    return done;
}

int CStreamRangeAdaptor::ReadUnderlying(int at, void* dst, int len) {
    return SeekingTo(at, [&] { return pStream->Read(dst, len); });
}

int CStreamRangeAdaptor::Read(void* dst, int len) {
    // For the range 100 to 150 at nPos 30, 20 bytes are left, so a read of 40 takes 20 from
    // position 130. A negative nPos makes left larger than the range, but AtPosition then refuses
    // it.
    const int64_t left = int64_t{GetSize()} - nPos;
    if (left <= 0)
        return 0;
    return AtPosition(static_cast<int>(std::min<int64_t>(len, left)),
                      [&](int at, int count) { return ReadUnderlying(at, dst, count); });
}

int CStreamRangeAdaptor::Write(const void* src, int len) {
    return AtPosition(
        len, [&](int at, int count) { return SeekingTo(at, [&] { return pStream->Write(src, count); }); });
}

int CStreamRangeAdaptor::Seek(int offset, int origin) {
    // Wrapping arithmetic: a wild offset gives a wild position, which every
    // transfer then refuses.
    const auto add = [](int a, int b) {
        return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    };
    switch (origin) {
        case SEEK_ORIGIN_BASE:
            nPos = offset;
            break;
        case SEEK_ORIGIN_CURRENT:
            nPos = add(nPos, offset);
            break;
        case SEEK_ORIGIN_END:
            nPos = add(GetSize(), offset);
            break;
        default:
            break;
    }
    return nPos;
}

int CStreamRangeAdaptor::CopyTo(IDataStream* dst, int len) {
    if (len <= 0 || !dst)
        return 0;
    // Never more than the range holds from the position, however large the
    // request; a position before the range reaches nothing at all.
    const int64_t left = nPos < 0 ? 0 : int64_t{GetSize()} - nPos;
    if (left <= 0)
        return 0;
    std::vector<char> buffer(static_cast<size_t>(std::min<int64_t>(len, left)));
    const int read = Read(buffer.data(), static_cast<int>(buffer.size()));
    return read > 0 ? dst->Write(buffer.data(), read) : 0;
}

void CStreamRangeAdaptor::GetStats(SStorageElementStats* out) {
    if (!out)
        return;
    if (bHasStats) {
        *out = oStats;
        return;
    }
    if (pStream)
        pStream->GetStats(out);
    // The underlying record describes the whole stream, so its size and name are replaced by the
    // range's.
    out->nSize = GetSize();
    out->pszName = sName.c_str();
}

void CStreamRangeAdaptor::ClearContents() {
    pStream.Reset();
    sName.clear();
    oStats = {};
    bHasStats = false;
    nBegin = nEnd = nPos = 0;
}
