/*
 * Serves the registry calls from a text file that create, query and set each load afresh, so no
 * values stay in memory between calls. A handle is either a predefined root or a pointer to a heap
 * record made by RegCreateKeyExA and freed by RegCloseKey; KeyPath turns both into the full path
 * the store is searched by. Creating a key and setting a value take the store's lock before
 * loading and keep it until the file is saved, while a query takes none.
 */
#include "platform/win32/Registry.h"

#include <cstdlib>
#include <cstring>

#include "platform/win32/ProcessSetting.h"
#include "platform/win32/RegistryStore.h"

namespace {

// An open key: its full path in the store and the rights it was opened with.
struct SOpenKey {
    std::string path;
    REGSAM access;
};

constexpr const char* REGISTRY_FOLDER_SETTING = "OSTENVAL_REGISTRY_FOLDER";

// Worked out on each call, so a new folder setting takes effect at the next registry call. An
// XDG_CONFIG_HOME that is set but empty counts as unset: with HOME "/h" the result is then
// "/h/.config/ostenval/registry.txt".
std::string StoreFileName() {
    std::string folder = GetProcessSetting(REGISTRY_FOLDER_SETTING);
    if (folder.empty()) {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        const char* home = std::getenv("HOME");
        if (config != nullptr && *config != '\0')
            folder = std::string(config) + "/ostenval";
        else
            folder = std::string(home != nullptr ? home : ".") + "/.config/ostenval";
    }
    return folder + "/registry.txt";
}

const char* RootName(HKEY key) {
    if (key == HKEY_CLASSES_ROOT)
        return "HKEY_CLASSES_ROOT";
    if (key == HKEY_CURRENT_USER)
        return "HKEY_CURRENT_USER";
    if (key == HKEY_LOCAL_MACHINE)
        return "HKEY_LOCAL_MACHINE";
    if (key == HKEY_USERS)
        return "HKEY_USERS";
    return nullptr;
}

// A handle that is neither null nor a root is taken as a pointer as it stands, so callers must
// pass only what RegCreateKeyExA returned and RegCloseKey has not yet freed.
const SOpenKey* OpenKey(HKEY key) {
    if (key == nullptr || RootName(key) != nullptr)
        return nullptr;
    return reinterpret_cast<const SOpenKey*>(key);
}

// The full path of a key given as a root or an open key; empty when the
// handle is neither.
std::string KeyPath(HKEY key) {
    if (const char* root = RootName(key))
        return root;
    const SOpenKey* open = OpenKey(key);
    return open != nullptr ? open->path : std::string();
}

// The sub-key path with its components joined by single backslashes.
std::string JoinSubKey(std::string path, const char* subKey) {
    std::string component;
    // The terminating zero is handled like a separator, so the last component is added too. Empty
    // components are dropped: "\Software\\Tamsel\" under HKEY_CURRENT_USER gives
    // "HKEY_CURRENT_USER\Software\Tamsel".
    for (const char* c = subKey;; ++c) {
        if (*c == '\\' || *c == '\0') {
            if (!component.empty())
                path += '\\' + component;
            component.clear();
            if (*c == '\0')
                break;
        } else {
            component += *c;
        }
    }
    return path;
}

}  // namespace

LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD /*reserved*/, LPSTR /*keyClass*/, DWORD /*options*/,
                        REGSAM access, LPSECURITY_ATTRIBUTES /*security*/, HKEY* result, DWORD* disposition) {
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const std::string parent = KeyPath(key);
    if (parent.empty())
        return ERROR_INVALID_HANDLE;
    const std::string path = JoinSubKey(parent, subKey != nullptr ? subKey : "");
    const std::string fileName = StoreFileName();
    // Taken before the load and released on return, so no other writer's change can fall between
    // this read and the save.
    const CRegistryStoreLock lock(fileName);
    CRegistryStore store = CRegistryStore::Load(fileName);
    const bool existed = store.FindKey(path) != nullptr;
    if (!existed) {
        // Every key on the path exists as a key of its own, as on Windows.
        for (size_t slash = path.find('\\'); slash != std::string::npos; slash = path.find('\\', slash + 1))
            store.AddKey(path.substr(0, slash));
        // For "HKEY_CURRENT_USER\A\B" the loop has added "HKEY_CURRENT_USER" and
        // "HKEY_CURRENT_USER\A"; the whole path has no backslash after it and is added here.
        store.AddKey(path);
        // The lock matters only when something is written: a key that already exists opens even if
        // the lock could not be taken.
        if (!lock.IsHeld() || !store.Save(fileName))
            return ERROR_WRITE_FAULT;
    }
    if (disposition != nullptr)
        *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    *result = reinterpret_cast<HKEY>(new SOpenKey{path, access});
    return ERROR_SUCCESS;
}

LSTATUS RegCloseKey(HKEY key) {
    if (RootName(key) != nullptr)
        return ERROR_SUCCESS;
    const SOpenKey* open = OpenKey(key);
    if (open == nullptr)
        return ERROR_INVALID_HANDLE;
    delete open;
    return ERROR_SUCCESS;
}

LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, DWORD* /*reserved*/, DWORD* type, BYTE* data,
                         DWORD* dataSize) {
    const std::string path = KeyPath(key);
    if (path.empty())
        return ERROR_INVALID_HANDLE;
    if (data != nullptr && dataSize == nullptr)
        return ERROR_INVALID_PARAMETER;
    // A root has no record of rights, so the access check applies to opened keys only.
    const SOpenKey* open = OpenKey(key);
    if (open != nullptr && (open->access & KEY_QUERY_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    // No lock: the store is replaced whole, so a read sees one whole version.
    CRegistryStore store = CRegistryStore::Load(StoreFileName());
    SRegistryKeyRecord* record = store.FindKey(path);
    const SRegistryValue* value =
        record != nullptr ? CRegistryStore::FindValue(*record, valueName != nullptr ? valueName : "")
                          : nullptr;
    if (value == nullptr)
        return ERROR_FILE_NOT_FOUND;
    if (type != nullptr)
        *type = value->type;
    const DWORD size = static_cast<DWORD>(value->data.size());
    // A 4-byte value asked for with *dataSize 3 leaves the buffer untouched and sets *dataSize to
    // 4, so the caller can retry with enough room.
    if (data != nullptr && *dataSize < size) {
        *dataSize = size;
        return ERROR_MORE_DATA;
    }
    if (data != nullptr)
        std::memcpy(data, value->data.data(), size);
    if (dataSize != nullptr)
        *dataSize = size;
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD /*reserved*/, DWORD type, const BYTE* data,
                       DWORD dataSize) {
    const std::string path = KeyPath(key);
    if (path.empty())
        return ERROR_INVALID_HANDLE;
    if (data == nullptr && dataSize > 0)
        return ERROR_INVALID_PARAMETER;
    const SOpenKey* open = OpenKey(key);
    if (open != nullptr && (open->access & KEY_SET_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    const std::string fileName = StoreFileName();
    const CRegistryStoreLock lock(fileName);
    if (!lock.IsHeld())
        return ERROR_WRITE_FAULT;
    CRegistryStore store = CRegistryStore::Load(fileName);
    // Puts the key back if it has gone from the file since the handle was opened.
    SRegistryKeyRecord& record = store.AddKey(path);
    const std::string name = valueName != nullptr ? valueName : "";
    const std::string bytes(reinterpret_cast<const char*>(data), dataSize);
    // An existing value keeps its stored spelling of the name: setting "COUNT" over "Count"
    // changes type and bytes only.
    if (SRegistryValue* value = CRegistryStore::FindValue(record, name))
        *value = SRegistryValue{value->name, type, bytes};
    else
        record.values.push_back(SRegistryValue{name, type, bytes});
    return store.Save(fileName) ? ERROR_SUCCESS : ERROR_WRITE_FAULT;
}

void SetRegistryFolder(const std::string& folder) { SetProcessSetting(REGISTRY_FOLDER_SETTING, folder); }
