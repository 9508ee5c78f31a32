/*
 * Keeps the addresses of library records in one small table and turns them into module handles and
 * back. RegisterSystemLibrary adds a record, FindSystemLibrary gives the record's own address as
 * the handle, and GetSystemLibrary turns that handle into the record again, whose exports
 * GetSystemLibraryExport then searches. Threads share the table, so a mutex guards adding and
 * searching; the exports are read without it.
 */
#include "platform/win32/SystemLibrary.h"

#include <strings.h>

#include <array>
#include <cstring>
#include <mutex>
#include <span>
#include <type_traits>

namespace {

// Plain static storage, with neither a destructor nor heap memory: FreeLibrary
// still asks the table while the module's other statics are destroyed, and an
// unloaded module must leave nothing behind.
constexpr size_t MAX_SYSTEM_LIBRARIES = 8;

struct STable {
    std::mutex mutex;
    std::array<const SSystemLibrary*, MAX_SYSTEM_LIBRARIES> libraries;
    size_t count;

    std::span<const SSystemLibrary* const> Registered() const { return {libraries.data(), count}; }
};
static_assert(std::is_trivially_destructible_v<STable>);

// constinit has the empty table ready before dynamic initialisers run, so a static's constructor
// in another file may already register a library.
constinit STable table = {};

bool IsBareName(LPCSTR fileName) {
    return fileName != nullptr && *fileName != '\0' && std::strpbrk(fileName, "/\\") == nullptr;
}

// Call with table.mutex held and a name that is not null; both callers settle that with
// IsBareName.
const SSystemLibrary* FindByName(LPCSTR fileName) {
    for (const SSystemLibrary* library : table.Registered())
        if (::strcasecmp(library->fileName, fileName) == 0)
            return library;
    return nullptr;
}

HMODULE HandleOf(const SSystemLibrary* library) {
    return reinterpret_cast<HMODULE>(const_cast<SSystemLibrary*>(library));
}

}  // namespace

bool RegisterSystemLibrary(const SSystemLibrary& library) {
    if (!IsBareName(library.fileName))
        return false;
    const std::lock_guard lock(table.mutex);
    const SSystemLibrary* registered = FindByName(library.fileName);
    // The same record again counts as success; a second record under an equal name, say DDRAW.DLL
    // after ddraw.dll, is refused.
    if (registered != nullptr)
        return registered == &library;
    if (table.count == MAX_SYSTEM_LIBRARIES)
        return false;
    table.libraries[table.count++] = &library;
    return true;
}

HMODULE FindSystemLibrary(LPCSTR fileName) {
    if (!IsBareName(fileName))
        return nullptr;
    const std::lock_guard lock(table.mutex);
    const SSystemLibrary* library = FindByName(fileName);
    return library != nullptr ? HandleOf(library) : nullptr;
}

const SSystemLibrary* GetSystemLibrary(HMODULE module) {
    if (module == nullptr)
        return nullptr;
    const std::lock_guard lock(table.mutex);
    // Compares addresses without reading through the handle, so a handle from elsewhere simply
    // matches nothing.
    for (const SSystemLibrary* library : table.Registered())
        if (HandleOf(library) == module)
            return library;
    return nullptr;
}

FARPROC GetSystemLibraryExport(const SSystemLibrary& library, LPCSTR procName) {
    if (procName == nullptr)
        return nullptr;
    for (const SSystemLibraryExport& entry : library.exports)
        if (std::strcmp(entry.name, procName) == 0)
            return entry.address;
    return nullptr;
}
