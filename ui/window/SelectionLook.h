#pragma once
// The highlight drawn behind a selected entry of lists and bars: a texture
// and the tiles that show it. Screen files give it as "Selection_Texture" and
// "SelTileRects", which are read only; saved games keep the tiles as they
// were expanded.

#include <vector>

#include "base/RefCount.h"
#include "kavio/IStructureSaver.h"
#include "ui/window/UISubRect.h"

class IDataTree;
class IGFXTexture;

void ReadSelectionLook(IDataTree* tree, CRefPtr<IGFXTexture>& texture, std::vector<SUISubRect>& tiles);
// The texture as a shared reference in `textureChunk`, the tiles as records
// in `tilesChunk`.
void SerializeSelectionLook(IStructureSaver* saver, ChunkID textureChunk, ChunkID tilesChunk,
                            CRefPtr<IGFXTexture>& texture, std::vector<SUISubRect>& tiles);
