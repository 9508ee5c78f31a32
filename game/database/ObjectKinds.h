#pragma once
// The two fixed tables of kind names of the object descriptions: how an
// object is drawn (its visual type) and what it is in the game (its game
// type). Each holds code -> name; the other direction is its inverse.

#include <cstdint>

enum VISUAL_TYPE : int32_t {
    VISUAL_TYPE_UNKNOWN = 0,
    VISUAL_TYPE_SPRITE = 1,
    VISUAL_TYPE_MESH = 2,
    VISUAL_TYPE_EFFECT = 3,
    VISUAL_TYPE_NONVISUAL = 100,
};

enum GAME_TYPE : int32_t {
    GAME_TYPE_UNKNOWN = 0,
    GAME_TYPE_UNIT = 1,
    GAME_TYPE_BUILDING = 2,
    GAME_TYPE_FORTIFICATION = 3,
    GAME_TYPE_ENTRENCHMENT = 4,
    GAME_TYPE_TANK_PIT = 5,
    GAME_TYPE_BRIDGE = 6,
    GAME_TYPE_MINE = 7,
    GAME_TYPE_OBJECT = 8,
    GAME_TYPE_FENCE = 9,
    GAME_TYPE_TERRAOBJ = 10,
    GAME_TYPE_EFFECT = 11,
    GAME_TYPE_PROJECTILE = 12,
    GAME_TYPE_SQUAD = 15,
    GAME_TYPE_FLAG = 17,
    GAME_TYPE_SOUND = 100,
};

// The name of a code; "" for a code without one.
const char* VisualTypeName(int32_t code);
const char* GameTypeName(int32_t code);
// The code of a name (compared exactly); 0 "unknown" for a name the table
// does not hold.
int32_t VisualTypeCode(const char* name);
int32_t GameTypeCode(const char* name);
