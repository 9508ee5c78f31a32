/*
 * Converts between texel areas of a texture and texture coordinates, and carries a texture's name
 * and area through a data tree. Loading resolves the name through the texture manager, asks for
 * the texture's size and turns the stored map into coordinates; saving goes from texture and
 * coordinates back to name and map. The functions keep no state of their own and look the manager
 * up on each call.
 */
#include "ui/window/TexelMaps.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/KavioBinding.h"
#include "gfx/IGFXTexture.h"
#include "gfx/ITextureManager.h"
#include "kavio/IDataTree.h"
#include "kavio/serial/ValueForms.h"
#include "ui/window/RectForms.h"
#include "ui/window/SaturatedInt.h"

namespace {

// What a control without a texture writes as its map.
constexpr STexelMap UNTEXTURED_MAP = {0, 0, 128, 128};

// A damaged file's texel sums may pass the range of int.
float Coord(int64_t texels, int size) {
    // Divides by the size, so callers must pass one that TexelSize accepted. Texel 16 of 64 gives
    // 16.5 / 64 = 0.2578125.
    return (static_cast<float>(texels) + TEXEL_CENTRE) / static_cast<float>(size);
}

// In float, as the files were written; whole, but possibly beyond int.
double Texels(float coord, int size) { return std::trunc(static_cast<float>(size) * coord - TEXEL_CENTRE); }

}  // namespace

std::optional<STexelSize> TexelSize(IGFXTexture* texture) {
    if (texture == nullptr)
        return std::nullopt;
    const STexelSize size = {texture->GetWidth(0), texture->GetHeight(0)};
    if (size.width <= 0 || size.height <= 0)
        return std::nullopt;
    return size;
}

CTRect<float> TexelMapCoords(const STexelMap& map, const STexelSize& size) {
    // The far edge is summed in 64 bits because x plus width from a file may overflow int.
    return {Coord(map.x, size.width), Coord(map.y, size.height),
            Coord(static_cast<int64_t>(map.x) + map.width, size.width),
            Coord(static_cast<int64_t>(map.y) + map.height, size.height)};
}

STexelMap CoordsTexelMap(const CTRect<float>& coords, const STexelSize& size) {
    const double x = Texels(coords.x1, size.width);
    const double y = Texels(coords.y1, size.height);
    // Width and height are differences of truncated edges, which undoes TexelMapCoords: edges 16
    // and 48 give 32. Coordinates 0 to 1 on 64 texels give x = 0 and width 63, since 63.5 is
    // truncated.
    return {SaturatedInt(x), SaturatedInt(y), SaturatedInt(Texels(coords.x2, size.width) - x),
            SaturatedInt(Texels(coords.y2, size.height) - y)};
}

void SerializeTexelMap(IDataTree* tree, const char* name, STexelMap& map) {
    SerializeRectAttributes(tree, name, map.x, map.y, map.width, map.height);
}

IGFXTexture* ManagedTexture(const char* name) {
    auto* textures = FindSingleton<ITextureManager>(SINGLETON_TEXTURE_MANAGER);
    return textures != nullptr ? textures->GetTexture(name) : nullptr;
}

std::string NameWithoutExtension(const char* name) {
    const char* dot = std::strrchr(name, '.');
    // Only the last dot counts: "a.b.tga" becomes "a.b".
    return dot != nullptr ? std::string(name, dot) : std::string(name);
}

std::string TextureFileName(IGFXTexture* texture) {
    auto* textures = FindSingleton<ITextureManager>(SINGLETON_TEXTURE_MANAGER);
    const char* name = textures != nullptr ? textures->GetTextureName(texture) : nullptr;
    return NameWithoutExtension(name != nullptr ? name : "");
}

void LoadTextureAndMap(IDataTree* tree, CRefPtr<IGFXTexture>& texture, const char* textureKey,
                       CTRect<float>* coords, const char* mapKey) {
    std::string name;
    SerializeChunk(tree, textureKey, name);
    texture = name.empty() ? nullptr : ManagedTexture(name.c_str());
    *coords = WHOLE_TEXTURE;
    if (const std::optional<STexelSize> size = TexelSize(texture)) {
        STexelMap map = {};
        SerializeTexelMap(tree, mapKey, map);
        *coords = TexelMapCoords(map, *size);
    }
}

void SaveTextureAndMap(IDataTree* tree, IGFXTexture* texture, const char* textureKey,
                       const CTRect<float>& coords, const char* mapKey) {
    STexelMap map = UNTEXTURED_MAP;
    if (texture != nullptr) {
        std::string name = TextureFileName(texture);
        SerializeChunk(tree, textureKey, name);
        // A texture without a usable size is treated as 0 by 0, which yields a map of zeros; this
        // direction multiplies by the size, so nothing is divided by zero.
        map = CoordsTexelMap(coords, TexelSize(texture).value_or(STexelSize{}));
    }
    SerializeTexelMap(tree, mapKey, map);
}
