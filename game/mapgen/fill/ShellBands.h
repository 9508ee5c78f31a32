#pragma once
// The bands of a field set's shells: each shell covers its Width in tiles
// beyond the ones before it, from the area's border inwards.

#include <vector>

// The first shell whose running width exceeds the depth in tiles; null when
// the point lies deeper than all of them. A shell of width 0 or less never
// takes a point of its own.
template <class Shell>
const Shell* FindShellAtDepth(const std::vector<Shell>& shells, float depthInTiles) {
    float width = 0.0f;
    for (const Shell& shell : shells) {
        width += shell.Width;
        if (width > depthInTiles)
            return &shell;
    }
    return nullptr;
}
