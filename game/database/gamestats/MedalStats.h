/*
 * Declares the medal record, which extends the plain statistics record directly and so has no map
 * picture.
 */
#pragma once
// A medal the player can earn.

#include <string>

#include "game/database/gamestats/BasicGameStats.h"

struct SMedalStats : public SBasicGameStats {
    SMedalStats() : SBasicGameStats("Medal") {}

    int SerializeTree(IDataTree* tree) override;

    std::string Texture;
    SFloatRect ImageRect;
    CVec2 PicturePos = {0.0f, 0.0f};
    CVec2 TextPos = {0.0f, 0.0f};
};
