#pragma once
// The registry's text file: keys by full path (the root's name, then the
// sub-keys, joined by '\'), each with its values. Names and texts are written
// with '\', '"' and ']' escaped by a backslash and control bytes as \xHH. A
// line that cannot be read is skipped, so a damaged file loses that line only.
//
// Several processes may change the store at once: each change holds the lock
// file beside the store (CRegistryStoreLock) while it reads, changes and
// writes, and writes through a temporary file of its own that then replaces
// the store whole, so a reader without the lock sees one whole version.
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
    // Writes the file whole through a temporary file of this writer's own;
    // false when it cannot. The caller holds the store's lock.
    bool Save(const std::string& fileName) const;

    // Null when absent. Paths and names compare without regard to ASCII case.
    SRegistryKeyRecord* FindKey(const std::string& path);
    SRegistryKeyRecord& AddKey(const std::string& path);
    static SRegistryValue* FindValue(SRegistryKeyRecord& key, const std::string& name);

private:
    std::vector<SRegistryKeyRecord> keys;
};

// Holds the store's lock, "<store>.lock" beside it, from construction to
// destruction, waiting while another thread or process holds it. The store's
// folder is created when missing. The lock file stays: removing it would let
// two writers lock two different files.
class CRegistryStoreLock {
public:
    explicit CRegistryStoreLock(const std::string& fileName);
    ~CRegistryStoreLock();
    CRegistryStoreLock(const CRegistryStoreLock&) = delete;
    CRegistryStoreLock& operator=(const CRegistryStoreLock&) = delete;

    // False when the lock file could not be made or locked.
    bool IsHeld() const { return hLockFile >= 0; }

private:
    int hLockFile = -1;
};
