// Reads arbitrary bytes as a skeleton file and as a mesh-animation file from
// a memory storage, then reads everything each loaded: every bone, every
// bone its children, the root and the listed bones name, and every key of
// every table, so that wild data shows under the sanitizers. What was read
// goes into a digest, by which a load is held to its contract: loading the
// same file again gives the same data, a load into an object that held other
// data replaces all of it or, when it fails, changes nothing, and a swap
// exchanges the data whole.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "anim/files/MeshAnimationData.h"
#include "anim/files/MeshSkeletonData.h"
#include "fuzz/AnimMeshSeedFiles.h"
#include "fuzz/MainMemoryStorage.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/MeshAnimationFiles.h"

namespace {

constexpr const char* FILE_NAME = "fuzz";
// Well-formed files of each kind, the data that loads and swaps replace.
constexpr const char* SEED_SKELETON = "seed-skeleton";
constexpr const char* SEED_ANIMATIONS = "seed-animations";

// FNV-1a over every byte read.
struct SDigest {
    void Add(const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i)
            value = (value ^ bytes[i]) * 0x100000001B3ull;
    }

    template <class T>
    requires std::is_trivially_copyable_v<T>
    void Add(const T& item) { Add(&item, sizeof(item)); }

    uint64_t value = 0xCBF29CE484222325ull;
};

// A bone as another bone, the root or the listed bones name it: a
// successful load names only bones that exist, so it is read directly.
void AddNamed(SDigest& digest, const std::vector<SSkeletonBone>& bones, int32_t index) {
    const SSkeletonBone& bone = bones[static_cast<size_t>(index)];
    digest.Add(index);
    digest.Add(bone.name.data(), bone.name.size());
    digest.Add(bone.trackIndex);
}

uint64_t Walk(const SMeshSkeletonData& skeleton) {
    SDigest digest;
    const std::vector<SSkeletonBone>& bones = skeleton.GetBones();
    digest.Add(bones.size());
    for (const SSkeletonBone& bone : bones) {
        digest.Add(bone.name.size());
        digest.Add(bone.name.data(), bone.name.size());
        digest.Add(bone.restMatrix);
        digest.Add(bone.trackIndex);
        digest.Add(bone.controlAxis);
        digest.Add(bone.controlKind);
        digest.Add(bone.children.size());
        for (const int32_t child : bone.children)
            AddNamed(digest, bones, child);
    }
    // A skeleton without bones keeps whatever root it was given: there is
    // nothing it could name.
    if (bones.empty())
        digest.Add(skeleton.GetRootBone());
    else
        AddNamed(digest, bones, skeleton.GetRootBone());
    digest.Add(skeleton.GetListedBones().size());
    for (const int32_t listed : skeleton.GetListedBones())
        AddNamed(digest, bones, listed);
    return digest.value;
}

uint64_t Walk(const SMeshAnimationData& animations) {
    SDigest digest;
    digest.Add(animations.GetKeyTables().size());
    for (const CKeyTable& table : animations.GetKeyTables()) {
        digest.Add(table.GetSizeX());
        digest.Add(table.GetSizeY());
        // A table without keys may still state billions of rows.
        if (table.GetSizeX() == 0)
            continue;
        for (int y = 0; y < table.GetSizeY(); ++y) {
            for (int x = 0; x < table.GetSizeX(); ++x)
                digest.Add(table(x, y));
        }
    }
    return digest.value;
}

void Expect(bool holds) {
    if (!holds)
        __builtin_trap();
}

template <class T>
CRefPtr<T> Loaded(const char* name, bool& loaded) {
    CRefPtr<T> resource = new T;
    resource->SetSharedResourceName(name);
    loaded = resource->Load(1);
    return resource;
}

// `seedName` names a well-formed file of T's kind.
template <class T, class Other>
void LoadAndWalk(const char* seedName) {
    bool loaded = false;
    CRefPtr<T> fresh = Loaded<T>(FILE_NAME, loaded);
    bool seedLoaded = false;
    CRefPtr<T> held = Loaded<T>(seedName, seedLoaded);
    Expect(seedLoaded);
    const uint64_t seed = Walk(*held);

    // A load into an object that already holds data.
    held->SetSharedResourceName(FILE_NAME);
    Expect(held->Load(1) == loaded);
    if (!loaded) {
        Expect(Walk(*held) == seed);
        return;
    }
    const uint64_t read = Walk(*fresh);
    Expect(Walk(*held) == read);
    Expect(fresh->Load(1));
    Expect(Walk(*fresh) == read);

    CRefPtr<T> other = Loaded<T>(seedName, seedLoaded);
    Expect(seedLoaded);
    fresh->SwapData(other);
    Expect(Walk(*fresh) == seed && Walk(*other) == read);
    // Nothing changes places with itself or with another kind of resource.
    fresh->SwapData(fresh);
    CRefPtr<Other> stranger = new Other;
    fresh->SwapData(stranger);
    Expect(Walk(*fresh) == seed);
    // An empty object takes the data and leaves its emptiness behind.
    CRefPtr<T> empty = new T;
    const uint64_t nothing = Walk(*empty);
    other->SwapData(empty);
    Expect(Walk(*empty) == read && Walk(*other) == nothing);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Not a line is expected, but the fuzzer's own must not drown.
    static const CDebugOutputCapture quiet([](const char*) {});
    static SMainMemoryStorage storage;
    static const bool seedsStored = [] {
        const Bytes skeleton = SkeletonFileBytes({SeedSkeleton()});
        const Bytes animations = MeshAnimationFileBytes(SeedMeshAnimations());
        return storage.Store(SEED_SKELETON, skeleton.data(), skeleton.size()) &&
               storage.Store(SEED_ANIMATIONS, animations.data(), animations.size());
    }();
    Expect(seedsStored);
    if (!storage.Store(FILE_NAME, data, size))
        return 0;
    LoadAndWalk<SMeshSkeletonData, SMeshAnimationData>(SEED_SKELETON);
    LoadAndWalk<SMeshAnimationData, SMeshSkeletonData>(SEED_ANIMATIONS);
    return 0;
}
