/*
 * Wraps one registry handle, with a null hKey meaning closed. Open closes any earlier key first,
 * so one object can serve several keys in turn, and the destructor closes the last. Both value
 * methods check the handle before they call the registry.
 */
#include "base/RegistryKey.h"

#include <algorithm>
#include <vector>

CRegistryKey::~CRegistryKey() { Close(); }

void CRegistryKey::Open(HKEY root, REGSAM access, const char* subKey) {
    Close();
    if (RegCreateKeyExA(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &hKey, nullptr) !=
        ERROR_SUCCESS)
        hKey = nullptr;
}

void CRegistryKey::Close() {
    if (hKey != nullptr)
        RegCloseKey(hKey);
    hKey = nullptr;
}

LSTATUS CRegistryKey::GetValue(const char* name, std::string* out, const std::string& defaultValue) {
    if (out == nullptr || hKey == nullptr)
        return ERROR_INVALID_PARAMETER;
    *out = defaultValue;
    std::vector<BYTE> buffer(4095);
    DWORD type = REG_NONE;
    DWORD size = static_cast<DWORD>(buffer.size());
    // size goes in as the buffer's capacity and comes back as the bytes stored, which bounds the
    // search for the zero below.
    const LSTATUS result = RegQueryValueExA(hKey, name, nullptr, &type, buffer.data(), &size);
    if (result == ERROR_SUCCESS && type == REG_SZ) {
        // A stored text need not end in a zero; it ends at the first one.
        const char* text = reinterpret_cast<const char*>(buffer.data());
        out->assign(text, std::find(text, text + size, '\0'));
    }
    return result;
}

LSTATUS CRegistryKey::SetValue(const char* name, const std::string& value) {
    if (hKey == nullptr)
        return ERROR_INVALID_HANDLE;
    // The size counts the ending zero, so "abc" is stored as 4 bytes.
    return RegSetValueExA(hKey, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>(value.size() + 1));
}
