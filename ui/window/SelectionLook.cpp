/*
 * Loads a selection highlight, a texture with its tiles, from a screen file, and moves it to or
 * from a saved game.
 */
#include "ui/window/SelectionLook.h"

#include <string>

#include "base/ChunkArrays.h"
#include "base/SavedReference.h"
#include "gfx/IGFXTexture.h"
#include "kavio/IDataTree.h"
#include "kavio/serial/ValueForms.h"
#include "ui/window/TexelMaps.h"
#include "ui/window/TileRects.h"

void ReadSelectionLook(IDataTree* tree, CRefPtr<IGFXTexture>& texture, std::vector<SUISubRect>& tiles) {
    std::string name;
    SerializeChunk(tree, "Selection_Texture", name);
    // An empty name drops the texture held before. The texture is settled ahead of the tiles
    // because their expansion is given it.
    texture = name.empty() ? nullptr : ManagedTexture(name.c_str());
    tiles.clear();
    ExpandTileRects(tree, "SelTileRects", texture, tiles);
}

void SerializeSelectionLook(IStructureSaver* saver, ChunkID textureChunk, ChunkID tilesChunk,
                            CRefPtr<IGFXTexture>& texture, std::vector<SUISubRect>& tiles) {
    SerializeSharedReference(saver, textureChunk, texture, {CLASS_ID_TEXTURE});
    if (saver->IsReading())
        ReadRecordsChunk(saver, tilesChunk, tiles);
    else
        WriteRecordsChunk(saver, tilesChunk, tiles);
}
