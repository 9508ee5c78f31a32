/*
 * Carries one window appearance to and from screen files and saved games, and copies it between
 * windows. The screen-file form names textures and masks and gives rectangles in texels, so both
 * directions need the texture's size before they can convert a rectangle. The saved-game form
 * needs no conversion: rectangle records go out as raw bytes, texture and mask as shared
 * references. Both forms work on the same public fields, and reading replaces the rectangle list
 * instead of adding to it.
 */
#include "ui/window/UIWindowSubState.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "base/KavioBinding.h"
#include "base/SavedReference.h"
#include "base/SavedStrings.h"
#include "gfx/IGFXTexture.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "ui/IMaskManager.h"
#include "ui/IUIMask.h"
#include "ui/manipulators/UIWindowSubStateManipulator.h"
#include "ui/window/RectForms.h"
#include "ui/window/TexelMaps.h"
#include "ui/window/TileRects.h"

namespace {

// Preset for the fields of "Maps", so that a map nobody filled in can be told from one that starts
// at texel 0.
constexpr int NO_MAP = -1;
// What an untextured sub-rectangle writes as its map.
constexpr STexelMap WHOLE_TEXTURE_MAP = {0, 0, 1, 1};
constexpr SUISubRect WHOLE_WINDOW_RECT = {WHOLE_WINDOW, WHOLE_WINDOW, WHOLE_WINDOW, WHOLE_WINDOW, 0, 0, 1, 1};

// The rectangle comes in by value, so a shared constant such as WHOLE_WINDOW_RECT can be passed
// and stays unchanged.
SUISubRect WithCoords(SUISubRect rect, const CTRect<float>& coords) {
    rect.u1 = coords.x1;
    rect.v1 = coords.y1;
    rect.u2 = coords.x2;
    rect.v2 = coords.y2;
    return rect;
}

// Looked up anew at each use. The result can be null, and both callers test for that.
IMaskManager* Masks() { return FindSingleton<IMaskManager>(SINGLETON_MASK_MANAGER); }

}  // namespace

int CUIWindowSubState::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "Color", Color);
    SerializeChunk(tree, "Specular", Specular);
    SerializeChunk(tree, "TextColor", TextColor);
    if (tree->IsReading())
        ReadTree(tree);
    else
        WriteTree(tree);
    return 0;
}

// The order matters: the texture gives the size, the size turns texel maps into coordinates, and
// the whole-window fallback is decided before tiles are appended.
void CUIWindowSubState::ReadTree(IDataTree* tree) {
    std::string name;
    SerializeChunk(tree, "Texture", name);
    texture = name.empty() ? nullptr : ManagedTexture(name.c_str());
    const std::optional<STexelSize> size = TexelSize(texture);
    subRects.clear();
    if (tree->StartContainerChunk("SubRects")) {
        const int count = tree->CountContainerElements("SubRects");
        for (int i = 0; i < count; ++i) {
            // A skipped element adds no rectangle, so the list can end up shorter than the count.
            if (!tree->StartContainerElement(i))
                continue;
            SUISubRect rect = {};
            SerializeRectAttributes(tree, "rect", rect.x1, rect.y1, rect.x2, rect.y2);
            STexelMap map = {};
            SerializeTexelMap(tree, "map", map);
            subRects.push_back(WithCoords(rect, size ? TexelMapCoords(map, *size) : WHOLE_TEXTURE));
        }
        tree->FinishContainerChunk();
    }
    // Tiles are not in the list yet, so an untextured appearance with only "TileRects" gets the
    // whole-window rectangle as well. A textured one gets it only if "Maps" is given.
    if (subRects.empty()) {
        if (!size) {
            subRects.push_back(WHOLE_WINDOW_RECT);
        } else {
            STexelMap map = {NO_MAP, NO_MAP, NO_MAP, NO_MAP};
            SerializeTexelMap(tree, "Maps", map);
            // One field other than -1 is enough: {0, 0, 64, 64} adds a rectangle, four untouched
            // presets add none.
            if (map.x != NO_MAP || map.y != NO_MAP || map.width != NO_MAP || map.height != NO_MAP)
                subRects.push_back(WithCoords(WHOLE_WINDOW_RECT, TexelMapCoords(map, *size)));
        }
    }
    ExpandTileRects(tree, "TileRects", texture, subRects);

    std::string maskName;
    SerializeChunk(tree, "Mask", maskName);
    IMaskManager* masks = Masks();
    // With no name or no manager the mask becomes null, so an earlier mask does not survive a
    // second read.
    mask = maskName.empty() || masks == nullptr ? nullptr : masks->GetMask(maskName.c_str());
}

// A missing texture or mask writes no key at all. Rectangles are written from the current list,
// whichever key they were read from.
void CUIWindowSubState::WriteTree(IDataTree* tree) {
    if (texture) {
        std::string name = TextureFileName(texture);
        SerializeChunk(tree, "Texture", name);
    }
    const std::optional<STexelSize> size = TexelSize(texture);
    if (tree->StartContainerChunk("SubRects")) {
        for (size_t i = 0; i < subRects.size(); ++i) {
            if (!tree->StartContainerElement(static_cast<int>(i)))
                continue;
            SUISubRect& rect = subRects[i];
            SerializeRectAttributes(tree, "rect", rect.x1, rect.y1, rect.x2, rect.y2);
            // Without a texture size the rectangle's own coordinates are not written; the fixed
            // map stands in, and reading such a rectangle without a texture ignores its map
            // anyway.
            STexelMap map =
                size ? CoordsTexelMap({rect.u1, rect.v1, rect.u2, rect.v2}, *size) : WHOLE_TEXTURE_MAP;
            SerializeTexelMap(tree, "map", map);
        }
        tree->FinishContainerChunk();
    }
    if (mask) {
        IMaskManager* masks = Masks();
        std::string name = NameWithoutExtension(masks != nullptr ? masks->GetMaskName(mask) : "");
        SerializeChunk(tree, "Mask", name);
    }
}

int CUIWindowSubState::Serialize(IStructureSaver* saver) {
    SerializeChunk(saver, CHUNK_COLOR, Color);
    SerializeChunk(saver, CHUNK_SPECULAR, Specular);
    SerializeSharedReference(saver, CHUNK_TEXTURE, texture, {CLASS_ID_TEXTURE});
    SerializeSubRects(saver);
    SerializeChunk(saver, CHUNK_TEXT_COLOR, TextColor);
    SerializeSharedReference(saver, CHUNK_MASK, mask, {CLASS_ID_UI_MASK});
    return 0;
}

// Count and records lie in chunks inside CHUNK_SUB_RECTS. If that chunk cannot be started, the
// list stays as it is.
void CUIWindowSubState::SerializeSubRects(IStructureSaver* saver) {
    if (!saver->StartChunk(CHUNK_SUB_RECTS))
        return;
    if (!saver->IsReading()) {
        const std::string_view bytes(reinterpret_cast<const char*>(subRects.data()),
                                     subRects.size() * sizeof(SUISubRect));
        WriteCountedBytes(saver, bytes, sizeof(SUISubRect), EMPTY_BYTES_LEFT_OUT);
    } else {
        // The count is trusted only as far as the stored records reach.
        int32_t count = 0;
        saver->DataChunk(CHUNK_COUNT, &count, sizeof(count));
        // Only whole records count: 100 bytes hold 3 of 32 bytes, so a count of 5 becomes 3 and a
        // count of -1 becomes 0. Raising a negative length to 0 also keeps the upper bound of
        // std::clamp from falling below its lower one.
        const int stored =
            std::max(saver->GetChunkLength(CHUNK_COUNTED_BYTES), 0) / static_cast<int>(sizeof(SUISubRect));
        subRects.assign(static_cast<size_t>(std::clamp(count, 0, stored)), SUISubRect{});
        if (!subRects.empty())
            saver->DataChunk(CHUNK_COUNTED_BYTES, subRects.data(),
                             static_cast<int>(subRects.size() * sizeof(SUISubRect)));
    }
    saver->FinishChunk();
}

IManipulator* CUIWindowSubState::GetManipulator() {
    if (!manipulator)
        manipulator = new CUIWindowSubStateManipulator(this);
    return manipulator;
}

// Rectangles are duplicated, while texture and mask are shared with the source. The manipulator
// stays out because it was made for its own appearance object.
void CUIWindowSubState::CopyLook(const CUIWindowSubState& source) {
    subRects = source.subRects;
    texture = source.texture;
    mask = source.mask;
    Color = source.Color;
    Specular = source.Specular;
    TextColor = source.TextColor;
}
