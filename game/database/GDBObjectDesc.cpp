/*
 * Carries object descriptions to and from XML and binary chunks, with one routine per form serving
 * both directions by asking the tree or saver whether it is reading. XML holds the two kinds as
 * names, the binary form as bare codes. A binary list takes its length from the chunk count, then
 * gives each entry its own chunk.
 */
#include "game/database/GDBObjectDesc.h"

#include "game/database/ObjectKinds.h"
#include "game/database/TreeForms.h"
#include "kavio/IStructureSaver.h"

namespace {

constexpr ChunkID CHUNK_DESC = 1;
constexpr ChunkID CHUNK_NAME = 1;
constexpr ChunkID CHUNK_PATH = 2;
constexpr ChunkID CHUNK_VISUAL_TYPE = 3;
constexpr ChunkID CHUNK_GAME_TYPE = 4;

void SerializeKindName(IDataTree* tree, const char* key, int32_t& code, const char* (*nameOf)(int32_t),
                       int32_t (*codeOf)(const char*)) {
    std::string name = tree->IsReading() ? std::string() : nameOf(code);
    SerializeChunk(tree, key, name);
    // Overwrites the code on every read, so a value set beforehand never survives as a default.
    if (tree->IsReading())
        code = codeOf(name.c_str());
}

}  // namespace

void SGDBObjectDesc::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "name", name);
    SerializeChunk(tree, "path", path);
    SerializeKindName(tree, "type", visualType, VisualTypeName, VisualTypeCode);
    SerializeKindName(tree, "game_type", gameType, GameTypeName, GameTypeCode);
}

bool SGDBObjectDesc::Serialize(IStructureSaver* saver) {
    // Counts all four before reading any, so a false answer leaves the fields unchanged.
    if (saver->IsReading())
        for (ChunkID id : {CHUNK_NAME, CHUNK_PATH, CHUNK_VISUAL_TYPE, CHUNK_GAME_TYPE})
            if (saver->CountChunks(id) == 0)
                return false;
    SerializeChunk(saver, CHUNK_NAME, name);
    SerializeChunk(saver, CHUNK_PATH, path);
    SerializeChunk(saver, CHUNK_VISUAL_TYPE, visualType);
    SerializeChunk(saver, CHUNK_GAME_TYPE, gameType);
    return true;
}

void SerializeDescs(IDataTree* tree, std::vector<SGDBObjectDesc>& descs) {
    SerializeItems(tree, "Objects", descs);
}

bool SerializeDescs(IStructureSaver* saver, std::vector<SGDBObjectDesc>& descs) {
    if (saver->IsReading())
        descs.assign(static_cast<size_t>(saver->CountChunks(CHUNK_DESC)), SGDBObjectDesc{});
    for (size_t i = 0; i < descs.size(); ++i) {
        // Occurrences count from 1: descs[0] is occurrence 1.
        saver->SetChunkCounter(static_cast<int>(i + 1));
        if (!saver->StartChunk(CHUNK_DESC))
            return false;
        const bool complete = descs[i].Serialize(saver);
        // Closed before the result is tested, so an incomplete entry still leaves the chunks
        // paired. If the second of three fails, the list keeps three entries, the last two at
        // their defaults.
        saver->FinishChunk();
        if (!complete)
            return false;
    }
    return true;
}
