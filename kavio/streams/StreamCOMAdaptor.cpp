/*
 * Carries COM stream calls over to one data stream, fitting COM's unsigned counts to signed 32-bit
 * ones and handing results back through optional out parameters. Reads, writes and copies share
 * the data stream's single position, so each goes on where the last one ended. They answer S_OK
 * whatever the data stream returns; the counts tell how much was moved.
 */
#include "kavio/streams/StreamCOMAdaptor.h"

#include <algorithm>
#include <vector>

namespace {

// Counts of a data stream are signed 32-bit; COM's are unsigned.
int ToStreamCount(ULONGLONG count) { return static_cast<int>(std::min<ULONGLONG>(count, 0x7FFFFFFF)); }

// COM callers may pass null for a result they do not want.
template <class T>
void SetOut(T* out, T value) {
    if (out)
        *out = value;
}

}  // namespace

HRESULT CStreamCOMAdaptor::QueryInterface(REFIID iid, void** object) {
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IStream) {
        *object = static_cast<IStream*>(this);
        // The pointer handed out carries its own reference, which the caller releases.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT CStreamCOMAdaptor::Read(void* data, ULONG size, ULONG* read) {
    // A memory stream positioned past its end answers a negative count.
    const int count = std::max(pStream->Read(data, ToStreamCount(size)), 0);
    SetOut(read, static_cast<ULONG>(count));
    return S_OK;
}

HRESULT CStreamCOMAdaptor::Write(const void* data, ULONG size, ULONG* written) {
    SetOut(written, static_cast<ULONG>(std::max(pStream->Write(data, ToStreamCount(size)), 0)));
    return S_OK;
}

HRESULT CStreamCOMAdaptor::Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) {
    const int position = pStream->Seek(static_cast<int>(move.QuadPart), static_cast<int>(origin));
    // Widened with its sign: position -1 comes out as 0xFFFFFFFFFFFFFFFF.
    SetOut(newPosition, ULARGE_INTEGER{static_cast<ULONGLONG>(static_cast<LONGLONG>(position))});
    return S_OK;
}

HRESULT CStreamCOMAdaptor::SetSize(ULARGE_INTEGER newSize) {
    pStream->SetSize(static_cast<int>(newSize.QuadPart));
    return S_OK;
}

HRESULT CStreamCOMAdaptor::CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                                  ULARGE_INTEGER* written) {
    // Never more than the stream holds, whatever count was asked for.
    const int left = std::max(pStream->GetSize() - pStream->GetPos(), 0);
    // With 10 bytes left, a request for 4 gives a buffer of 4, one for 100 a buffer of 10.
    std::vector<char> buffer(std::min<ULONGLONG>(static_cast<uint32_t>(size.QuadPart), left));
    const int count = std::max(pStream->Read(buffer.data(), ToStreamCount(buffer.size())), 0);
    ULONG targetWritten = 0;
    // Without a target the bytes are still read and the position moves on; written stays 0.
    if (target)
        target->Write(buffer.data(), static_cast<ULONG>(count), &targetWritten);
    SetOut(read, ULARGE_INTEGER{static_cast<ULONGLONG>(count)});
    SetOut(written, ULARGE_INTEGER{targetWritten});
    return S_OK;
}

HRESULT CStreamCOMAdaptor::Commit(DWORD /*flags*/) {
    pStream->Flush();
    return S_OK;
}

HRESULT CStreamCOMAdaptor::Clone(IStream** clone) {
    SetOut(clone, static_cast<IStream*>(nullptr));
    return E_NOTIMPL;
}
