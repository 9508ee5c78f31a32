// Writes the starting corpus of the sprite files fuzz target into the folder
// given as the only argument: a sprite animation file and a sprites pack of
// the seeds' contents (fuzz/AnimSeedFiles.h), files without data, and damaged
// files of both kinds: stated counts too large or negative, mask rows whose
// counts do not add up, and signatures of the other kind. The files are
// written through the real structure saver.

#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/AnimSeedFiles.h"
#include "fuzz/FuzzSupport.h"
#include "tests/support/AnimationFiles.h"

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    WriteSeed(folder, "animations", SpriteAnimationFileBytes(SeedAnimations()));
    WriteSeed(folder, "animations-signature-0", SpriteAnimationFileBytes(SeedAnimations(), 0));
    WriteSeed(folder, "animations-without-data", AnimationFileBytes(std::nullopt, nullptr));
    WriteSeed(folder, "sprites", SpritesPackFileBytes(SeedSprites()));
    WriteSeed(folder, "sprites-without-data", AnimationFileBytes(SPRITES_PACK_SIGNATURE, nullptr));

    std::vector<SAnimationOnFile> tooMany = SeedAnimations();
    tooMany[0].statedFrameCount = 5;
    WriteSeed(folder, "frame-count-too-large", SpriteAnimationFileBytes(tooMany));
    std::vector<SAnimationOnFile> negative = SeedAnimations();
    negative[1].statedFrameCount = -1;
    WriteSeed(folder, "frame-count-negative", SpriteAnimationFileBytes(negative));
    WriteSeed(folder, "animations-with-pack-signature",
              SpriteAnimationFileBytes(SeedAnimations(), SPRITES_PACK_SIGNATURE));

    std::vector<SSpriteOnFile> manyParts = SeedSprites();
    manyParts[0].statedPartCount = 3;
    WriteSeed(folder, "part-count-too-large", SpritesPackFileBytes(manyParts));
    std::vector<SSpriteOnFile> negativeParts = SeedSprites();
    negativeParts[2].statedPartCount = INT32_MIN;
    WriteSeed(folder, "part-count-negative", SpritesPackFileBytes(negativeParts));
    std::vector<SSpriteOnFile> manyValues = SeedSprites();
    manyValues[1].statedValueCount = 0x7FFFFFFF;
    WriteSeed(folder, "value-count-too-large", SpritesPackFileBytes(manyValues));
    std::vector<SSpriteOnFile> rowsOff = SeedSprites();
    rowsOff[2].maskRowCounts = {2, 4, 3};
    WriteSeed(folder, "row-counts-past-values", SpritesPackFileBytes(rowsOff));
    std::vector<SSpriteOnFile> rowsShort = SeedSprites();
    rowsShort[0].maskRowCounts = {0, 0, 3, 0};
    WriteSeed(folder, "row-counts-short-of-values", SpritesPackFileBytes(rowsShort));
    std::vector<SSpriteOnFile> negativeRows = SeedSprites();
    negativeRows[3].statedRowCount = -2;
    WriteSeed(folder, "row-count-negative", SpritesPackFileBytes(negativeRows));
    WriteSeed(folder, "sprites-without-signature", SpritesPackFileBytes(SeedSprites(), std::nullopt));
    return 0;
}
