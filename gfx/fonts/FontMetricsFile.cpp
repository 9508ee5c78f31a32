#include "gfx/fonts/FontMetricsFile.h"

#include <vector>

#include "base/KavioBinding.h"
#include "base/SavedStrings.h"
#include "gfx/fonts/FontFileChunks.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/IStructureSaver.h"

namespace {

// Fields are chunks 1 upwards in the current chunk; missing ones read as 0.
template <class... Fields>
void ReadFields(IStructureSaver* saver, Fields&... fields) {
    ChunkID id = CHUNK_FONT_FIRST_FIELD;
    (saver->DataChunk(id++, &fields, sizeof(fields)), ...);
}

void ReadHeader(IStructureSaver* saver, SFontHeader& header) {
    if (!saver->StartChunk(CHUNK_FONT_HEADER))
        return;
    ReadFields(saver, header.height, header.metric2, header.metric3, header.unused4, header.extraLineSpacing,
               header.averageWidth, header.unused7, header.spaceWidth, header.unused9, header.defaultChar);
    saver->FinishChunk();
}

// Occurrence n of the key chunk pairs with occurrence n of the value chunk;
// each id is walked in its own pass, so a table costs one scan of its chunk
// per id however large. A key without its value gets a zero one.
template <class Key, class Value, class ReadValue>
std::vector<std::pair<Key, Value>> ReadTable(IStructureSaver* saver, ChunkID tableID, ReadValue readValue) {
    std::vector<std::pair<Key, Value>> entries;
    if (!saver->StartChunk(tableID))
        return entries;
    entries.resize(static_cast<size_t>(saver->CountChunks(CHUNK_FONT_ENTRY_KEY)));
    for (size_t i = 0; i < entries.size(); ++i) {
        saver->SetChunkCounter(static_cast<int>(i + 1));
        saver->DataChunk(CHUNK_FONT_ENTRY_KEY, &entries[i].first, sizeof(Key));
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        saver->SetChunkCounter(static_cast<int>(i + 1));
        readValue(saver, entries[i].second);
    }
    saver->FinishChunk();
    return entries;
}

void ReadGlyph(IStructureSaver* saver, SFontGlyph& glyph) {
    if (!saver->StartChunk(CHUNK_FONT_ENTRY_VALUE))
        return;
    ReadFields(saver, glyph.u1, glyph.v1, glyph.u2, glyph.v2, glyph.A, glyph.B, glyph.C, glyph.W);
    saver->FinishChunk();
}

void ReadKerning(IStructureSaver* saver, float& value) {
    saver->DataChunk(CHUNK_FONT_ENTRY_VALUE, &value, sizeof(value));
}

}  // namespace

void ReadFontMetrics(IStructureSaver* saver, SFontMetrics* metrics) {
    *metrics = SFontMetrics{};
    if (!saver->StartChunk(CHUNK_FONT_METRICS))
        return;
    SerializeStringChunk(saver, CHUNK_FONT_NAME, metrics->name);
    ReadHeader(saver, metrics->header);
    // A later entry of the same key wins.
    for (const auto& [code, glyph] : ReadTable<uint16_t, SFontGlyph>(saver, CHUNK_FONT_CHARACTERS, ReadGlyph))
        metrics->characters[code] = glyph;
    for (const auto& [key, value] : ReadTable<uint32_t, float>(saver, CHUNK_FONT_KERNING, ReadKerning))
        metrics->kerning[key] = value;
    saver->FinishChunk();
}

bool ReadFontMetrics(IDataStream* stream, SFontMetrics* metrics) {
    CRefPtr<IStructureSaver> saver = GetKavioBinding().pSLS->CreateStructureSaver(stream, SSM_READ, nullptr);
    if (!saver)
        return false;
    ReadFontMetrics(saver.Get(), metrics);
    return true;
}
