#pragma once
// Texel maps: areas of a texture given in texels (x, y, width, height), as
// screen files write them, turned into texture coordinates through the
// texture's level-0 size and back. A coordinate points at the texel's centre,
// half a texel in.

#include <optional>
#include <string>

#include "base/Rect.h"
#include "base/RefCount.h"

class IDataTree;
class IGFXTexture;

struct STexelMap {
    int x;
    int y;
    int width;
    int height;
};

struct STexelSize {
    int width;
    int height;
};

// Where a coordinate points inside its texel, in texels.
constexpr float TEXEL_CENTRE = 0.5f;

// The whole texture.
constexpr CTRect<float> WHOLE_TEXTURE = {0.0f, 0.0f, 1.0f, 1.0f};

// The level-0 size of the texture; none without a texture or when either
// side is not positive, which then counts as no texture for maps.
std::optional<STexelSize> TexelSize(IGFXTexture* texture);
CTRect<float> TexelMapCoords(const STexelMap& map, const STexelSize& size);
// Truncated toward zero, as the screen files were written.
STexelMap CoordsTexelMap(const CTRect<float>& coords, const STexelSize& size);

// The map as an element of integer attributes "x1", "y1", "x2", "y2" holding
// x, y, width and height; absent attributes leave their values.
void SerializeTexelMap(IDataTree* tree, const char* name, STexelMap& map);

// The texture manager's texture of that name; null without a manager or
// when it has none. No reference is added.
IGFXTexture* ManagedTexture(const char* name);
// The name to write for a resource: cut before its last '.'.
std::string NameWithoutExtension(const char* name);
// The texture manager's name of the texture without its extension.
std::string TextureFileName(IGFXTexture* texture);

// Reads a texture name under `textureKey` into `texture` and its map under
// `mapKey` into `coords`: no name, no texture or a texture of no size give
// the whole texture.
void LoadTextureAndMap(IDataTree* tree, CRefPtr<IGFXTexture>& texture, const char* textureKey,
                       CTRect<float>* coords, const char* mapKey);
// Writes the texture's name and the map of `coords`; without a texture only
// the map (0, 0, 128, 128).
void SaveTextureAndMap(IDataTree* tree, IGFXTexture* texture, const char* textureKey,
                       const CTRect<float>& coords, const char* mapKey);
