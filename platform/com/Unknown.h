#pragma once
// COM identities and the root interface. Keeps GUID comparison, QueryInterface
// and the count-based lifetime of IUnknown; drops IDispatch, apartments and
// marshalling: every object lives in the calling module.

#include <cstring>

#include "platform/win32/Types.h"

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

inline bool IsEqualGUID(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
inline bool operator==(const GUID& a, const GUID& b) { return IsEqualGUID(a, b); }

constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);

class IUnknown {
public:
    // S_OK with a new reference in *object, or E_NOINTERFACE with null.
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    // Deletes the object when the count reaches zero; returns the new count.
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};

inline constexpr IID IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// COM reference counting for an implementation of the interface I: a new
// object holds one reference, and the last Release deletes it.
template <class I>
class CTComObject : public I {
public:
    ULONG AddRef() override { return ++nRefCount; }
    ULONG Release() override {
        const ULONG count = --nRefCount;
        if (count == 0)
            delete this;
        return count;
    }
    virtual ~CTComObject() = default;

private:
    ULONG nRefCount = 1;
};
