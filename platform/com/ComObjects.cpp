/*
 * Keeps a table of creatable classes in the module and a count of COM initialisations.
 * Registration fills the table, the ProgID lookup turns a name into a class identifier, and
 * creation finds that identifier and calls its creator. Creation needs a positive count;
 * registration and lookup do not.
 */
#include "platform/com/ComObjects.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/SystemRandom.h"

namespace {

struct SClassEntry {
    std::wstring szProgID;
    CLSID clsid;
    ClassCreator pfnCreator;
};

// Function-local so that registrations from static initialisers find it built.
std::vector<SClassEntry>& Classes() {
    static std::vector<SClassEntry> classes;
    return classes;
}

int nInitCount = 0;

}  // namespace

HRESULT CoInitialize(LPVOID /*reserved*/) { return nInitCount++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
    if (nInitCount > 0)
        --nInitCount;
}

HRESULT CLSIDFromProgID(LPCOLESTR progID, CLSID* clsid) {
    if (!progID || !clsid)
        return E_INVALIDARG;
    // The comparison is exact, including case.
    for (const SClassEntry& entry : Classes()) {
        if (entry.szProgID == progID) {
            *clsid = entry.clsid;
            return S_OK;
        }
    }
    return CO_E_CLASSSTRING;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, LPVOID* object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (nInitCount == 0)
        return CO_E_NOTINITIALIZED;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    // Other context bits may be set as well: 0x5 passes, 0x4 alone does not.
    if ((context & CLSCTX_INPROC_SERVER) == 0)
        return REGDB_E_CLASSNOTREG;
    for (const SClassEntry& entry : Classes()) {
        if (entry.clsid == clsid)
            return entry.pfnCreator(iid, object);
    }
    return REGDB_E_CLASSNOTREG;
}

bool CoRegisterClass(LPCOLESTR progID, REFCLSID clsid, ClassCreator creator) {
    // The first registration of an identifier stays. A repeat is ignored, even with another ProgID
    // or creator, and still returns true.
    for (const SClassEntry& entry : Classes()) {
        if (entry.clsid == clsid)
            return true;
    }
    Classes().push_back({progID, clsid, creator});
    return true;
}

HRESULT CoCreateGuid(GUID* guid) {
    BYTE bytes[sizeof(GUID)] = {};
    if (!RtlGenRandom(bytes, sizeof(bytes))) {
        std::memset(guid, 0, sizeof(GUID));
        return E_FAIL;
    }
    // The version in the high nibble of Data3, the variant in the top bits of Data4[0].
    std::memcpy(guid, bytes, sizeof(GUID));
    // A random Data3 of 0xABCD becomes 0x4BCD, and below a Data4[0] of 0xFF becomes 0xBF.
    guid->Data3 = static_cast<WORD>((guid->Data3 & 0x0FFF) | 0x4000);
    guid->Data4[0] = static_cast<BYTE>((guid->Data4[0] & 0x3F) | 0x80);
    return S_OK;
}
