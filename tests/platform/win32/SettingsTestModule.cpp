// A module of the process-setting tests. It carries its own copy of the
// platform layer, as every deliverable does, and reports what that copy sees.
#include "platform/win32/CodePage.h"
#include "platform/win32/Registry.h"

DLL_EXPORT UINT GetModuleACP() { return GetACP(); }

DLL_EXPORT void SetModuleAnsiCodePage(UINT codePage) { SetAnsiCodePage(codePage); }

// The DWORD value of HKEY_CURRENT_USER itself, read without opening a key so
// that nothing is written; 0 when it cannot be read.
DLL_EXPORT DWORD ReadModuleRegistryDword(LPCSTR valueName) {
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegQueryValueExA(HKEY_CURRENT_USER, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                         &size) != ERROR_SUCCESS)
        return 0;
    return value;
}
