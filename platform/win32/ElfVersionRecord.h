#pragma once
// Where a file of ours keeps its VS_FIXEDFILEINFO on Linux: every deliverable
// carries one in an ELF section named VERSION_RECORD_SECTION, made by the
// build from the project's version, and the version calls (VersionInfo.h)
// read it back through the file's section headers. The file is outside data:
// anything that is not a well-formed little-endian ELF64 file holding exactly
// one record with the right signature in that section has no record.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/win32/VersionInfo.h"

// A macro, since a section attribute takes only a literal.
#define VERSION_RECORD_SECTION ".ostenval_version"

// Copies `count` bytes from `offset` of the file into `into`; false when they
// cannot all be read.
using ReadFileBytes = std::function<bool(uint64_t offset, void* into, size_t count)>;

// The record of a file of `fileSize` bytes, read through `read` only where the
// size says the bytes are there; false when the file holds none.
bool ReadElfVersionRecord(uint64_t fileSize, const ReadFileBytes& read, VS_FIXEDFILEINFO* record);
