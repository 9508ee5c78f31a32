// The mini-map in a saved game: the window, then the mini-map's fields in
// their chunks. Units, descriptions, markers, shoot areas and signals are
// outside data there: their counts are bounded by the chunks that hold them,
// and each stored area and signal must be exactly one record long. The fog
// and overlay are not saved; reading makes their textures anew, empty.

#include "base/ChunkArrays.h"
#include "base/SavedReference.h"
#include "gfx/IGFXTexture.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "ui/controls/minimap/RawRecordList.h"
#include "ui/controls/minimap/UIMiniMap.h"
#include "ui/window/SavedFields.h"

namespace {

constexpr int PALETTE_ENTRY_BYTES = 2;

// Palette entries [first, first + count) as one chunk of exactly their bytes.
template <size_t N>
void SerializePaletteRange(IStructureSaver* saver, ChunkID id, std::array<uint16_t, N>& palette, int first,
                           int count) {
    const int length = count * PALETTE_ENTRY_BYTES;
    if (saver->IsReading() && saver->GetChunkLength(id) != length)
        return;
    saver->DataChunk(id, palette.data() + first, length);
}

bool SerializeShootAreas(IStructureSaver* saver, SShootAreas& areas) { return areas.Serialize(saver) == 0; }

}  // namespace

int CUIMiniMap::Serialize(IStructureSaver* saver) {
    if (saver->StartChunk(CHUNK_WINDOW)) {
        CSimpleWindow::Serialize(saver);
        saver->FinishChunk();
    }
    SerializePaletteRange(saver, CHUNK_PLAYER_COLORS, vPalette, FOG_LEVELS, PLAYER_COLORS);
    SerializeField(saver, CHUNK_FRAME_COLOR, nFrameColor);
    SerializeField(saver, CHUNK_SIZE, nSize);
    SerializeField(saver, CHUNK_UNIT_MARK_SIZE, nUnitMarkSize);
    int32_t mapSize[2] = {nMapWidth, nMapHeight};
    SerializeField(saver, CHUNK_MAP_SIZE, mapSize);
    nMapWidth = mapSize[0];
    nMapHeight = mapSize[1];
    SerializeField(saver, CHUNK_FOG_PROGRESS, nFogProgress);
    SerializeSharedReference(saver, CHUNK_TERRAIN_PICTURE, pTerrainPicture, {CLASS_ID_TEXTURE});
    SerializeListChunk(saver, CHUNK_SHOOT_AREAS, vShootAreas, SerializeShootAreas);
    SerializeRawRecordList(saver, CHUNK_SIGNALS, vSignals);
    SerializeField(saver, CHUNK_FRAME_SHADOW_COLOR, nFrameShadowColor);
    SerializeChunk(saver, CHUNK_MARKER_DESCRIPTIONS, mMarkerDescriptions);
    SerializeListChunk(saver, CHUNK_MARKERS, vMarkers);
    SerializeSharedReference(saver, CHUNK_MARKER_TEXTURE, pMarkerTexture, {CLASS_ID_TEXTURE});
    SerializePaletteRange(saver, CHUNK_FOG_LEVELS, vPalette, 0, FOG_LEVELS);
    SerializeField(saver, CHUNK_PLAYERS, nPlayers);
    if (saver->IsReading()) {
        ReadRecordsChunk(saver, CHUNK_UNITS, vUnits);
        MakeTextures();
    } else {
        WriteRecordsChunk(saver, CHUNK_UNITS, vUnits);
    }
    return 0;
}
