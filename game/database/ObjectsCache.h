#pragma once
// The binary cache "objects.gdb" of the descriptions of "objects.xml", so
// that start-up does not parse the large XML: chunk 1 the last-write stamp of
// the "objects.xml" it was made from (4 bytes), chunk 2 the descriptions.
// "modobjects.xml" never enters it.

#include <cstdint>
#include <vector>

#include "game/database/GDBObjectDesc.h"

class IDataStorage;
class IStructureSaver;

constexpr char OBJECTS_CACHE[] = "objects.gdb";

// The descriptions of a cache, read by the saver, made from the stamp; false,
// with `descs` untouched, when the cache holds another stamp or is damaged.
bool ReadObjectsCache(IStructureSaver* saver, uint32_t stamp, std::vector<SGDBObjectDesc>& descs);

// Writes the cache into the folder that the storage's name gives. The bytes
// go to a temporary file first, which replaces "objects.gdb" only once every
// byte was written; false, and no cache half written, otherwise.
bool WriteObjectsCache(IDataStorage* storage, uint32_t stamp, std::vector<SGDBObjectDesc>& descs);
