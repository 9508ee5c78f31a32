#pragma once
// The map files: a map is kept under one base name as the packed map
// "<base>.cvm" (a structure-saver file: chunk 1 the map, chunk 2 its
// quick-load description) and the XML map "<base>.xml" (root "base": the
// map's members, then "QuickLoadMapInfo"). Readers take whichever of the two
// files in the main data storage was written last; on equal times, or when
// neither time is known, the packed file.

#include <string>

#include "base/RefCount.h"
#include "game/map/info/MapInfo.h"
#include "game/map/info/QuickLoadMapInfo.h"
#include "kavio/IDataStream.h"

// Loads `map` from `name` with its extension (if any) replaced by `extension`
// or by ".xml", whichever is newer; the packed form is read from `chunk` of
// the file's root. False when the chosen file does not open or does not read,
// when a packed file does not hold `chunk` whole, or when its lists would
// create more than its bytes can stand for (CReadBudget); the map then holds
// whatever had been read. The file used is stored in
// `usedName` when it is given.
bool LoadMapInfo(const std::string& name, const std::string& extension, ChunkID chunk, CMapInfo* map,
                 std::string* usedName);
// The same for a quick-load description: from `chunk` of the packed file or
// from the element `node` under the XML file's root.
bool LoadQuickMapInfo(const std::string& name, const std::string& extension, ChunkID chunk, const char* node,
                      SQuickLoadMapInfo* record);

// A file created for `access` (STREAM_ACCESS bits) at `path`, its folders
// created when missing; a path without a backslash names a file in the
// current folder. Null when it cannot be created.
CRefPtr<IDataStream> CreateFileStream(const std::string& path, int access);

// Writes `map` and `quick` into the stream in the packed or the XML form;
// false when no writer could be made or nothing reached the stream.
bool WriteMapFile(IDataStream* stream, bool packed, CMapInfo& map, SQuickLoadMapInfo& quick);
// Writes `map` and `quick` as the packed map `path` + ".cvm" or the XML map
// `path` + ".xml". False when the file cannot be created or written.
bool SaveMapFile(const std::string& path, bool packed, CMapInfo& map, SQuickLoadMapInfo& quick);
