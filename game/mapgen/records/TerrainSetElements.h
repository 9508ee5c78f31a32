#pragma once
// The elements of a season's terrain-set description files that hold the
// tileset and the crosset descriptions.

constexpr const char* TILESET_ELEMENT = "tileset";
constexpr const char* CROSSET_ELEMENT = "crosset";
