#pragma once
// COM start-up and object creation. Keeps CoInitialize/CoUninitialize
// pairing, ProgID lookup and creation by class identifier; drops apartments,
// out-of-process servers and the system registry: a class is known to the
// module that registers it (see CoRegisterClass).

#include "platform/com/BSTR.h"
#include "platform/com/Unknown.h"

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;

constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0);
constexpr HRESULT CO_E_CLASSSTRING = static_cast<HRESULT>(0x800401F3);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);

// S_OK for the first call, S_FALSE for a nested one.
HRESULT CoInitialize(LPVOID reserved);
void CoUninitialize();

// CO_E_CLASSSTRING for a ProgID no class was registered under.
HRESULT CLSIDFromProgID(LPCOLESTR progID, CLSID* clsid);

// CO_E_NOTINITIALIZED before CoInitialize, REGDB_E_CLASSNOTREG for an unknown
// class or a context without CLSCTX_INPROC_SERVER; no aggregation.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, LPVOID* object);

// Makes a class creatable by its ProgID and class identifier in this module;
// the creator returns a new object with the interface iid, as QueryInterface does.
using ClassCreator = HRESULT (*)(REFIID iid, LPVOID* object);
bool CoRegisterClass(LPCOLESTR progID, REFCLSID clsid, ClassCreator creator);

// A new random identifier (version 4, RFC 4122 variant) from the system's
// random source; E_FAIL and an all-zero identifier when that source fails.
HRESULT CoCreateGuid(GUID* guid);
