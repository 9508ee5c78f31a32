#pragma once
// The map's tile sizes, as constants of each source file that includes this
// header. A map unit is the diagonal of a tile.

constexpr float fTileSize = 2 * 16.0f;
constexpr float fSqrt2 = 1.4142135f;
constexpr float fMapCellSize = fTileSize * fSqrt2;
