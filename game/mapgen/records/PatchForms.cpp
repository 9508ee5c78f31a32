/*
 * Reads and writes single patches and lists of them. The list forms call Serialize and
 * SerializeTree as members of each element, which SRMPatch does not have, so a list is copied into
 * SPatchEntry objects, passed through the shared form and, after reading, copied back. The member
 * functions only lead back to the free functions here, so a patch has the same layout alone and in
 * a list.
 */
#include "game/mapgen/records/PatchForms.h"

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"

namespace {

constexpr ChunkID CHUNK_PATCH_SIZE = 1;
constexpr ChunkID CHUNK_PATCH_FILE_NAME = 2;
constexpr ChunkID CHUNK_PATCH_PLACE = 3;

// A patch with its forms as members, so that lists of patches take the
// shared record list forms.
struct SPatchEntry : SRMPatch {
    int Serialize(IStructureSaver* saver) { return SerializePatch(saver, *this); }
    int SerializeTree(IDataTree* tree) { return SerializeTreePatch(tree, *this); }
};

// Assigns through the base reference, since a plain patch cannot be assigned to an entry directly.
std::vector<SPatchEntry> ToEntries(const std::vector<SRMPatch>& patches) {
    std::vector<SPatchEntry> entries(patches.size());
    for (size_t i = 0; i < patches.size(); ++i)
        static_cast<SRMPatch&>(entries[i]) = patches[i];
    return entries;
}

// Builds each patch from the base part of its entry; nothing is lost, as an entry adds no data.
std::vector<SRMPatch> ToPatches(const std::vector<SPatchEntry>& entries) {
    return std::vector<SRMPatch>(entries.begin(), entries.end());
}

}  // namespace

int SerializePatch(IStructureSaver* saver, SRMPatch& patch) {
    // The size goes out as 8 raw bytes, so SIntPoint must stay two 32-bit integers without
    // padding.
    SerializeRaw8(saver, CHUNK_PATCH_SIZE, &patch.Size);
    SerializeString(saver, CHUNK_PATCH_FILE_NAME, patch.FileName);
    SerializeString(saver, CHUNK_PATCH_PLACE, patch.Place);
    return 0;
}

int SerializeTreePatch(IDataTree* tree, SRMPatch& patch) {
    SerializeTreeIntPoint(tree, "Size", patch.Size);
    SerializeTreeString(tree, "FileName", patch.FileName);
    SerializeTreeString(tree, "Place", patch.Place);
    return 0;
}

void SerializePatches(IStructureSaver* saver, ChunkID chunk, std::vector<SRMPatch>& patches) {
    // Filled even before reading: if the chunk is missing, the entries stay as they are and the
    // copy back restores the same list.
    std::vector<SPatchEntry> entries = ToEntries(patches);
    SerializeRecordVector(saver, chunk, entries);
    // Writing leaves the entries unchanged, so the caller's list needs no update.
    if (saver->IsReading())
        patches = ToPatches(entries);
}

void SerializeTreePatches(IDataTree* tree, const char* name, std::vector<SRMPatch>& patches) {
    std::vector<SPatchEntry> entries = ToEntries(patches);
    SerializeTreeRecordVector(tree, name, entries);
    if (tree->IsReading())
        patches = ToPatches(entries);
}
