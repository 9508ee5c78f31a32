#pragma once
// The sample mission panel's own textures: the mini-map's terrain picture,
// the pictures of its markers and the icons of the shortcut bar. Each is
// drawn from a few flat colours, so that a picture of the panel can be
// checked against these constants.

#include <cstdint>
#include <vector>

// The terrain: four flat quarters, one colour each, so that every corner of
// the map diamond shows which corner of the picture it took.
constexpr char MINIMAP_TERRAIN_TEXTURE[] = "textures\\ui\\minimap_terrain";
constexpr int MINIMAP_TERRAIN_SIDE = 64;
constexpr uint32_t TERRAIN_TOP_LEFT_COLOR = 0xFF4C8C3C;
constexpr uint32_t TERRAIN_TOP_RIGHT_COLOR = 0xFFC8B478;
constexpr uint32_t TERRAIN_BOTTOM_LEFT_COLOR = 0xFF2E5A2A;
constexpr uint32_t TERRAIN_BOTTOM_RIGHT_COLOR = 0xFF3070B0;

// The markers: 32 by 16 texels holding two 16 by 16 pictures side by side.
// The flag (left) is an opaque square, its body framed by a one-texel
// outline; the objective (right) is a disc on clear texels.
constexpr char MINIMAP_MARKERS_TEXTURE[] = "textures\\ui\\minimap_markers";
constexpr int MINIMAP_MARKERS_WIDTH = 32;
constexpr int MINIMAP_MARKERS_HEIGHT = 16;
constexpr int MINIMAP_MARKER_SIDE = 16;
constexpr uint32_t FLAG_BODY_COLOR = 0xFFE03030;
constexpr uint32_t FLAG_OUTLINE_COLOR = 0xFF601010;
constexpr uint32_t OBJECTIVE_COLOR = 0xFFF0D020;
// Texels whose centres lie within this distance of the picture's centre.
constexpr float OBJECTIVE_RADIUS = 6.0f;

// The shortcut bar's item icon: a flat square inside a two-texel border.
constexpr char MISSION_ICONS_TEXTURE[] = "textures\\ui\\mission_icons";
constexpr int MISSION_ICON_SIDE = 32;
constexpr int MISSION_ICON_BORDER = 2;
constexpr uint32_t MISSION_ICON_COLOR = 0xFFE08020;
constexpr uint32_t MISSION_ICON_BORDER_COLOR = 0xFF402008;

// The files, A8R8G8B8 with every level down to 1 by 1.
std::vector<uint8_t> MakeMiniMapTerrainTexture();
std::vector<uint8_t> MakeMiniMapMarkersTexture();
std::vector<uint8_t> MakeMissionIconsTexture();
