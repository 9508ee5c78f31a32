#pragma once
// A byte range of another stream seen as a stream of its own: position 0 is
// the range's first byte and the size is the range's length. Several adaptors
// may share one underlying stream: each keeps its own position and puts the
// underlying stream's position back after every call. Serves stored archive
// entries and the body of a saved game behind its header.

#include <string>

#include "base/RefCount.h"
#include "kavio/IDataStream.h"

class CStreamRangeAdaptor : public CTRefCount<IDataStream> {
public:
    // The range is [begin, end) of `stream`, on which a reference is taken.
    // `stats`, when given, is what GetStats reports (named after the adaptor);
    // otherwise the underlying stream's record is reported for the range.
    CStreamRangeAdaptor(IDataStream* stream, int begin, int end, const char* name,
                        const SStorageElementStats* stats);

    // Reads never pass the range's end; a position outside the range reads nothing.
    int Read(void* dst, int len) override;
    // Writes may run past the range's end, never before its start.
    int Write(const void* src, int len) override;
    int LockBegin() override { return -1; }
    int UnlockBegin() override { return -1; }
    int GetPos() override { return nPos; }
    int Seek(int offset, int origin) override;
    int GetSize() override { return nEnd - nBegin; }
    bool SetSize(int /*size*/) override { return false; }
    int CopyTo(IDataStream* dst, int len) override;
    void Flush() override {}
    void GetStats(SStorageElementStats* out) override;

protected:
    void ClearContents() override;
    // Reads from the underlying stream at its position `at` and leaves that
    // stream's position as it found it. Seeks there and back; a stream that
    // can read at an offset does it in one step.
    virtual int ReadUnderlying(int at, void* dst, int len);

private:
    // Runs `transfer` (given the underlying position and a count) at the
    // adaptor's position and advances it by what was done; 0 when the
    // position lies before the range or beyond what an int position can
    // address.
    template <class Transfer>
    int AtPosition(int len, Transfer transfer);
    // Runs `transfer` with the underlying stream at `at`, then puts the
    // stream's position back.
    template <class Transfer>
    int SeekingTo(int at, Transfer transfer);

    CRefPtr<IDataStream> pStream;
    std::string sName;
    SStorageElementStats oStats{};
    bool bHasStats = false;
    int nBegin = 0;
    int nEnd = 0;
    int nPos = 0;
};
