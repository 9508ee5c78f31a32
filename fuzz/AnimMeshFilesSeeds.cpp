// Writes the starting corpus of the mesh files fuzz target into the folder
// given as the only argument: a skeleton file and a mesh-animation file of
// the seeds' contents (fuzz/AnimMeshSeedFiles.h), files without data, and
// damaged files of both kinds: bones that form no tree or name bones the
// skeleton lacks, stated counts past the data, and key tables whose sizes
// are negative, whose keys are cut short or missing, and many small tables
// that claim a million keys each and store none. The files are written through
// the real structure saver.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/AnimMeshSeedFiles.h"
#include "fuzz/FuzzSupport.h"
#include "tests/support/MeshAnimationFiles.h"

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    WriteSeed(folder, "skeleton", SkeletonFileBytes({SeedSkeleton()}));
    WriteSeed(folder, "skeleton-without-skeleton", SkeletonFileBytes({}));
    WriteSeed(folder, "skeleton-without-bones", SkeletonFileBytes({SSkeletonOnFile{}}));
    WriteSeed(folder, "mesh-animations", MeshAnimationFileBytes(SeedMeshAnimations()));
    WriteSeed(folder, "mesh-animations-without-data", MeshAnimationFileBytes(std::nullopt));

    SSkeletonOnFile cycle = SeedSkeleton();
    (*cycle.bones)[2].children = std::vector<int32_t>{1};
    WriteSeed(folder, "bones-in-a-cycle", SkeletonFileBytes({cycle}));
    SSkeletonOnFile twoParents = SeedSkeleton();
    (*twoParents.bones)[3].children = std::vector<int32_t>{2};
    WriteSeed(folder, "bone-under-two-parents", SkeletonFileBytes({twoParents}));
    SSkeletonOnFile missingChild = SeedSkeleton();
    (*missingChild.bones)[0].children = std::vector<int32_t>{2, 4};
    WriteSeed(folder, "child-missing", SkeletonFileBytes({missingChild}));
    SSkeletonOnFile manyChildren = SeedSkeleton();
    (*manyChildren.bones)[1].statedChildCount = 3;
    WriteSeed(folder, "child-count-too-large", SkeletonFileBytes({manyChildren}));
    SSkeletonOnFile missingRoot = SeedSkeleton();
    missingRoot.rootBone = -1;
    WriteSeed(folder, "root-missing", SkeletonFileBytes({missingRoot}));
    SSkeletonOnFile missingListed = SeedSkeleton();
    missingListed.listedBones = std::vector<int32_t>{3, 4};
    WriteSeed(folder, "listed-bone-missing", SkeletonFileBytes({missingListed}));
    SSkeletonOnFile negativeListed = SeedSkeleton();
    negativeListed.statedListedCount = INT32_MIN;
    WriteSeed(folder, "listed-count-negative", SkeletonFileBytes({negativeListed}));

    std::vector<SMeshAnimationOnFile> negativeSize = SeedMeshAnimations();
    negativeSize[1].table->sizeY = -4;
    WriteSeed(folder, "key-size-negative", MeshAnimationFileBytes(negativeSize));
    std::vector<SMeshAnimationOnFile> shortKeys = SeedMeshAnimations();
    shortKeys[0].table->keys.pop_back();
    WriteSeed(folder, "keys-cut-short", MeshAnimationFileBytes(shortKeys));
    std::vector<SMeshAnimationOnFile> hugeSizes = SeedMeshAnimations();
    hugeSizes[3].table->sizeX = 0x10000;
    hugeSizes[3].table->sizeY = 0x10000;
    WriteSeed(folder, "key-sizes-too-large", MeshAnimationFileBytes(hugeSizes));
    std::vector<SMeshAnimationOnFile> missingKeys = SeedMeshAnimations();
    missingKeys[3].table->sizeX = 2;
    WriteSeed(folder, "keys-missing", MeshAnimationFileBytes(missingKeys));
    SKeyTableOnFile claimingMuch{1024, 1024, {}};
    claimingMuch.keysChunk = false;
    WriteSeed(folder, "keyless-tables-claiming-much",
              MeshAnimationFileBytes(std::vector<SMeshAnimationOnFile>(64, {"claim", claimingMuch})));
    return 0;
}
