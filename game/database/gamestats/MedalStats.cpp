/*
 * Reads and writes a medal: the base texts first, then its picture and positions, with only the
 * texture name lower-cased after reading.
 */
#include "game/database/gamestats/MedalStats.h"

#include "game/database/TreeForms.h"

int SMedalStats::SerializeTree(IDataTree* tree) {
    SBasicGameStats::SerializeTree(tree);
    SerializeChunk(tree, "Texture", Texture);
    SerializeRect(tree, "ImageRect", ImageRect);
    SerializePoint(tree, "PicturePos", PicturePos);
    SerializePoint(tree, "TextPos", TextPos);
    LowerWhenReading(tree, {&Texture});
    return 0;
}
