#pragma once
// A registry key opened (and created when missing) under a root key, with
// string values read and written. Results are Win32 error codes (0 success).

#include <string>

#include "platform/win32/Registry.h"

class CRegistryKey {
public:
    CRegistryKey() = default;
    ~CRegistryKey();
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    // Creates the key when it does not exist; the key stays closed on failure.
    void Open(HKEY root, REGSAM access, const char* subKey);
    void Close();
    bool IsOpen() const { return hKey != nullptr; }

    // `out` receives the default, then the value when it is a string of fewer
    // than 4095 bytes. ERROR_INVALID_PARAMETER without `out` or an open key;
    // otherwise the code of the query (0 also for a value of another type).
    LSTATUS GetValue(const char* name, std::string* out, const std::string& defaultValue);
    LSTATUS SetValue(const char* name, const std::string& value);

private:
    HKEY hKey = nullptr;
};
