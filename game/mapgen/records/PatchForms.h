#pragma once
// The two forms of a patch, kept apart from the patch itself so that the
// generator's placement keeps its plain records. A placed patch goes through
// the same forms and keeps only its patch part in a file.
//
// Binary, inside the patch's chunk: 1 Size (8 bytes), 2 FileName, 3 Place
// (strings). XML, inside the patch's element: "Size" with "x" and "y",
// "FileName" and "Place" as elements' text.

#include <vector>

#include "game/mapgen/placing/Patch.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

// Both return 0.
int SerializePatch(IStructureSaver* saver, SRMPatch& patch);
int SerializeTreePatch(IDataTree* tree, SRMPatch& patch);

// A list of patches in the record list forms: as chunk `chunk`, patch i the
// occurrence i + 1 of chunk 1; as the container `name`, one patch per item.
void SerializePatches(IStructureSaver* saver, ChunkID chunk, std::vector<SRMPatch>& patches);
void SerializeTreePatches(IDataTree* tree, const char* name, std::vector<SRMPatch>& patches);
