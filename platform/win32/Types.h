#pragma once
// The Win32 scalar types, handles and a few constants that our code is written
// against. Widths are fixed (DWORD is 32 bits even though long is 64 here);
// handles are opaque pointers.

#include <cstdint>

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using INT = int32_t;
using LONG = int32_t;
using ULONG = uint32_t;
using LONGLONG = int64_t;
using ULONGLONG = uint64_t;
using BOOL = int32_t;
using HRESULT = int32_t;
using WCHAR = wchar_t;
using CHAR = char;

using LPSTR = char*;
using LPCSTR = const char*;
using LPVOID = void*;
using LPCVOID = const void*;

using HANDLE = void*;
using HMODULE = struct HMODULE__*;
using HINSTANCE = HMODULE;
using HWND = struct HWND__*;
using FARPROC = void (*)();

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));

constexpr DWORD MAX_PATH = 260;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// A 64-bit integer as Win32 passes it, readable whole or in halves (low half
// first, as the machine keeps it). The whole comes first, so that braces
// initialise it: LARGE_INTEGER{-1}.
union LARGE_INTEGER {
    LONGLONG QuadPart;
    struct {
        DWORD LowPart;
        LONG HighPart;
    };
};
union ULARGE_INTEGER {
    ULONGLONG QuadPart;
    struct {
        DWORD LowPart;
        DWORD HighPart;
    };
};

// 100-nanosecond intervals since 1601-01-01 UTC, split in two halves.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

// A window is known to the engine only by its opaque handle.
using HWND = struct HWND__*;

// A rectangle in pixels; right and bottom lie just outside it.
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// Of the security attributes only the inheritance of a handle is kept.
struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;

// The only symbols a module lets out of itself (the rest is hidden).
#define DLL_EXPORT extern "C" __attribute__((visibility("default")))
