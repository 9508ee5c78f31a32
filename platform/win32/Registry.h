#pragma once
// The registry as a small text store: one file, "registry.txt" in the folder
// "ostenval" under $XDG_CONFIG_HOME (~/.config when that is not set), unless
// SetRegistryFolder points elsewhere (tests use a temporary folder). Key paths
// and value names are compared without regard to ASCII case, as on Windows;
// every call reads the file, and every change rewrites it whole, holding a
// lock from its read to its write, so changes made at once by several threads
// or processes are all kept.
// Kept: the predefined roots, keys created along their path, values of any
// type as bytes (REG_SZ and REG_DWORD written readably), access rights of a
// key (query and set), and the Win32 error codes the callers test.
// Dropped: volatile keys, classes, security descriptors, notifications,
// enumeration and deletion.

#include <string>

#include "platform/win32/Types.h"

using HKEY = struct HKEY__*;
using REGSAM = DWORD;
using LSTATUS = LONG;

inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000000));
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002));
inline const HKEY HKEY_USERS = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000003));

constexpr LSTATUS ERROR_SUCCESS = 0;
constexpr LSTATUS ERROR_FILE_NOT_FOUND = 2;
constexpr LSTATUS ERROR_ACCESS_DENIED = 5;
constexpr LSTATUS ERROR_INVALID_HANDLE = 6;
constexpr LSTATUS ERROR_WRITE_FAULT = 29;
constexpr LSTATUS ERROR_INVALID_PARAMETER = 87;
constexpr LSTATUS ERROR_MORE_DATA = 234;

constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_BINARY = 3;
constexpr DWORD REG_DWORD = 4;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Creates the key and the keys on its path when missing.
LSTATUS RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR keyClass, DWORD options, REGSAM access,
                        LPSECURITY_ATTRIBUTES security, HKEY* result, DWORD* disposition);
LSTATUS RegCloseKey(HKEY key);
// With `data` null only the type and size are reported; ERROR_MORE_DATA, with
// the size needed in *dataSize, when the value does not fit.
LSTATUS RegQueryValueExA(HKEY key, LPCSTR valueName, DWORD* reserved, DWORD* type, BYTE* data,
                         DWORD* dataSize);
LSTATUS RegSetValueExA(HKEY key, LPCSTR valueName, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD dataSize);

// The folder that holds the store, for the whole process (ProcessSetting.h);
// empty restores the default.
void SetRegistryFolder(const std::string& folder);
