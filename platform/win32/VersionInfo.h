#pragma once
// File version records: the fixed part of a file's version resource, which a
// player's bug report quotes. On Linux a file carries it as an ELF section of
// its own (ElfVersionRecord.h); the calls read it from there.
// Kept: the root block's VS_FIXEDFILEINFO through sub-block "\\".
// Dropped: the rest of the block (it holds the record alone), string tables,
// translations and every other sub-block, copies cut to a short buffer, and
// files of other formats than ELF64.

#include "platform/win32/Types.h"

constexpr DWORD VS_FFI_SIGNATURE = 0xFEEF04BD;
constexpr DWORD VS_FFI_STRUCVERSION = 0x00010000;
constexpr DWORD VS_FFI_FILEFLAGSMASK = 0x0000003F;
constexpr DWORD VOS_NT_WINDOWS32 = 0x00040004;
constexpr DWORD VFT_APP = 0x1;
constexpr DWORD VFT_DLL = 0x2;

struct VS_FIXEDFILEINFO {
    DWORD dwSignature;
    DWORD dwStrucVersion;
    DWORD dwFileVersionMS;
    DWORD dwFileVersionLS;
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
    DWORD dwFileFlagsMask;
    DWORD dwFileFlags;
    DWORD dwFileOS;
    DWORD dwFileType;
    DWORD dwFileSubtype;
    DWORD dwFileDateMS;
    DWORD dwFileDateLS;
};

// The bytes GetFileVersionInfoA needs for the file's version block; 0 when the
// file cannot be read or has no version record. The handle is always 0.
DWORD GetFileVersionInfoSizeA(LPCSTR fileName, DWORD* handle);
// Copies the file's version block into `data`; FALSE when the file has no
// record or `length` is smaller than GetFileVersionInfoSizeA's answer.
BOOL GetFileVersionInfoA(LPCSTR fileName, DWORD handle, DWORD length, LPVOID data);
// For sub-block "\\", points `buffer` at the VS_FIXEDFILEINFO inside `block`
// (no copy: it lives as long as the block) and gives its size; FALSE for any
// other sub-block or a block that holds no record.
BOOL VerQueryValueA(LPCVOID block, LPCSTR subBlock, LPVOID* buffer, UINT* length);
