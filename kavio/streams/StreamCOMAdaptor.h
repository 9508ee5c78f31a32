#pragma once
// A COM IStream over an IDataStream, through which XML documents are loaded
// from and saved to the system's streams. Positions are the data stream's,
// cut to 32 bits.

#include "base/RefCount.h"
#include "kavio/IDataStream.h"
#include "platform/com/Stream.h"

class CStreamCOMAdaptor final : public CTComObject<IStream> {
public:
    // Holds one reference of the stream; the new adaptor holds one COM reference.
    explicit CStreamCOMAdaptor(IDataStream* stream) : pStream(stream) {}

    // IUnknown and IStream only; ISequentialStream is not given out.
    HRESULT QueryInterface(REFIID iid, void** object) override;
    // S_OK, also at the end of the data (then with 0 bytes read).
    HRESULT Read(void* data, ULONG size, ULONG* read) override;
    HRESULT Write(const void* data, ULONG size, ULONG* written) override;
    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override;
    HRESULT SetSize(ULARGE_INTEGER newSize) override;
    HRESULT CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                   ULARGE_INTEGER* written) override;
    // Flushes the data stream.
    HRESULT Commit(DWORD flags) override;
    HRESULT Revert() override { return S_OK; }
    HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    HRESULT Stat(STATSTG*, DWORD) override { return STG_E_ACCESSDENIED; }
    // There is no second stream over the same data: E_NOTIMPL and null.
    HRESULT Clone(IStream** clone) override;

private:
    CRefPtr<IDataStream> pStream;
};
