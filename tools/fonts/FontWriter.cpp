/*
 * Turns a font's metrics into nested chunks: one outer chunk holding the name, the header, the
 * characters and the kerning pairs, in that order. WriteFontMetrics opens it and passes the same
 * saver to a helper for each part, which opens and finishes a chunk of its own, so every start
 * needs its finish before the next part begins. FontMetricsBytes runs the same path on a saver
 * lent by SaverFileBytes.
 */
#include "tools/fonts/FontWriter.h"

#include <map>
#include <string>

#include "base/SavedStrings.h"
#include "gfx/fonts/FontFileChunks.h"
#include "tools/saver/SaverFileBytes.h"

namespace {

// Numbered chunks from CHUNK_FONT_FIRST_FIELD, one per value.
class CFieldChunks {
public:
    explicit CFieldChunks(IStructureSaver* saver) : pSaver(saver) {}

    template <class T>
    void Write(T value) {
        // The size comes from T, so a field's declared type sets how many bytes the file holds for
        // it.
        pSaver->DataChunk(nNext++, &value, sizeof(value));
    }

private:
    IStructureSaver* pSaver;
    // Each instance counts from the first number again, so every glyph's fields carry the same
    // IDs.
    ChunkID nNext = CHUNK_FONT_FIRST_FIELD;
};

void WriteHeader(IStructureSaver* saver, const SFontHeader& header) {
    saver->StartChunk(CHUNK_FONT_HEADER);
    CFieldChunks fields(saver);
    // The order of these calls is the numbering: height takes the first ID and defaultChar the
    // first plus 9. A field put in between would renumber all that follow.
    fields.Write(header.height);
    fields.Write(header.metric2);
    fields.Write(header.metric3);
    fields.Write(header.unused4);
    fields.Write(header.extraLineSpacing);
    fields.Write(header.averageWidth);
    fields.Write(header.unused7);
    fields.Write(header.spaceWidth);
    fields.Write(header.unused9);
    fields.Write(header.defaultChar);
    saver->FinishChunk();
}

void WriteGlyph(IStructureSaver* saver, const SFontGlyph& glyph) {
    saver->StartChunk(CHUNK_FONT_ENTRY_VALUE);
    CFieldChunks fields(saver);
    for (float value : {glyph.u1, glyph.v1, glyph.u2, glyph.v2, glyph.A, glyph.B, glyph.C, glyph.W})
        fields.Write(value);
    saver->FinishChunk();
}

void WriteCharacters(IStructureSaver* saver, const std::unordered_map<uint16_t, SFontGlyph>& characters) {
    saver->StartChunk(CHUNK_FONT_CHARACTERS);
    // The temporary map sorts the unordered entries and lives until the loop ends. Each entry is a
    // key chunk followed by its value chunk, with no count before them.
    for (const auto& [code, glyph] : std::map(characters.begin(), characters.end())) {
        uint16_t key = code;
        saver->DataChunk(CHUNK_FONT_ENTRY_KEY, &key, sizeof(key));
        WriteGlyph(saver, glyph);
    }
    saver->FinishChunk();
}

void WriteKerning(IStructureSaver* saver, const std::unordered_map<uint32_t, float>& kerning) {
    saver->StartChunk(CHUNK_FONT_KERNING);
    for (auto [pair, value] : std::map(kerning.begin(), kerning.end())) {
        uint32_t key = pair;
        saver->DataChunk(CHUNK_FONT_ENTRY_KEY, &key, sizeof(key));
        saver->DataChunk(CHUNK_FONT_ENTRY_VALUE, &value, sizeof(value));
    }
    saver->FinishChunk();
}

}  // namespace

void WriteFontMetrics(IStructureSaver* saver, const SFontMetrics& metrics) {
    saver->StartChunk(CHUNK_FONT_METRICS);
    std::string name = metrics.name;
    SerializeStringChunk(saver, CHUNK_FONT_NAME, name);
    WriteHeader(saver, metrics.header);
    WriteCharacters(saver, metrics.characters);
    WriteKerning(saver, metrics.kerning);
    saver->FinishChunk();
}

std::vector<uint8_t> FontMetricsBytes(const SFontMetrics& metrics) {
    return SaverFileBytes([&](IStructureSaver* saver) { WriteFontMetrics(saver, metrics); });
}
