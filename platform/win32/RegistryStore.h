#pragma once
// The registry's text file: keys by full path (the root's name, then the
// sub-keys, joined by '\'), each with its values. Names and texts are written
// with '\', '"' and ']' escaped by a backslash and control bytes as \xHH. A
// line that cannot be read is skipped, so a damaged file loses that line only.
//
//   [HKEY_LOCAL_MACHINE\\Software\\Tamsel\\Ostenval]
//   "InstallFolder"=sz:"\\opt\\game\\game.exe"
//   "Count"=dword:0000002a
//   "Blob"=hex(3):01,ab

#include <string>
#include <vector>

#include "platform/win32/Types.h"

struct SRegistryValue {
    std::string name;
    DWORD type;
    std::string data;  // the value's bytes, a REG_SZ with its terminating zero
};

struct SRegistryKeyRecord {
    std::string path;
    std::vector<SRegistryValue> values;
};

class CRegistryStore {
public:
    // Reads the file; an absent file is an empty store.
    static CRegistryStore Load(const std::string& fileName);
    // Writes the file whole through a temporary file; false when it cannot.
    bool Save(const std::string& fileName) const;

    // Null when absent. Paths and names compare without regard to ASCII case.
    SRegistryKeyRecord* FindKey(const std::string& path);
    SRegistryKeyRecord& AddKey(const std::string& path);
    static SRegistryValue* FindValue(SRegistryKeyRecord& key, const std::string& name);

private:
    std::vector<SRegistryKeyRecord> keys;
};
