/*
 * Checks the random generator against an independent reference implementation, and checks how
 * seeding, clearing and registration behave. Most sequence tests use one technique: take a seed
 * out with GetSeed, draw, put the seed back with SetSeed and expect the same draws again. Setting
 * a seed and being seeded by Init are separate things: Init replaces a seed set by hand unless an
 * earlier Init has already run. The fixrandom variable is shared by the whole process, so the test
 * that sets it must also remove it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"
#include "kavio/IGlobalVars.h"
#include "kavio/random/RandomGenSeed.h"
#include "kavio/random/RandomGenerator.h"
#include "kavio/services/Hooks.h"
#include "tests/kavio/random/RandomTestSupport.h"
#include "tests/kavio/random/ReferenceIsaac.h"

DLL_EXPORT SModuleDescriptor* GetModuleDescriptor();

namespace {

// Reads the generator's results into blocks of 256 in generation order.
std::vector<uint32_t> NextBlock(IRandomGen& generator) {
    std::vector<uint32_t> block(256);
    for (int i = 255; i >= 0; --i)
        block[static_cast<size_t>(i)] = generator.Get();
    return block;
}

struct RandomGeneratorTest : ::testing::Test {
    CRefPtr<CRandomGenerator> generator = new CRandomGenerator;

    void SeedZero() {
        CRefPtr<IRandomGenSeed> seed = new CRandomGenSeed;
        seed->InitZero();
        generator->SetSeed(seed);
    }
};

TEST_F(RandomGeneratorTest, ZeroSeedGivesTheStandardSequence) {
    // The empty braces zero the reference, which makes it zero-seeded when RandInit runs.
    SReferenceIsaac reference{};
    reference.RandInit();
    SeedZero();
    // Results come from the end of each block backwards: the first is the
    // last word of the block that the initialisation generated.
    EXPECT_EQ(generator->Get(), reference.rsl[255]);
    for (int i = 254; i >= 0; --i)
        ASSERT_EQ(generator->Get(), reference.rsl[i]) << i;
    for (int block = 0; block < 3; ++block) {
        reference.Isaac();
        EXPECT_EQ(NextBlock(*generator), std::vector<uint32_t>(reference.rsl, reference.rsl + 256));
    }
}

TEST_F(RandomGeneratorTest, ZeroSeedMatchesThePublishedVector) {
    // The first words of the generator's published test output: the second
    // block after a zero-seeded initialisation.
    SeedZero();
    // Skips the block made by the initialisation, since the expected words belong to the one after
    // it.
    NextBlock(*generator);
    const std::vector<uint32_t> block = NextBlock(*generator);
    const uint32_t expected[] = {0xf650e4c8, 0xe448e96d, 0x98db2fb4, 0xf5fad54f, 0x433f1afb, 0xedec154a};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(block[i], expected[i]) << i;
}

TEST_F(RandomGeneratorTest, SeedTakenOutRepeatsTheSequence) {
    CRefPtr<CRandomGenSeed> random = new CRandomGenSeed;
    random->InitRandom();
    generator->SetSeed(random);
    CRefPtr<IRandomGenSeed> kept = generator->GetSeed();
    ASSERT_NE(kept.Get(), nullptr);
    // 1000 draws use three whole blocks and 232 words of a fourth, so the seed must carry the
    // internal state as well as the ready results. Drawing must also leave the kept seed
    // unchanged.
    const std::vector<uint32_t> first = Draw(generator, 1000);
    generator->SetSeed(kept);
    EXPECT_EQ(Draw(generator, 1000), first);
}

TEST_F(RandomGeneratorTest, ObjectsOtherThanSeedsAreIgnored) {
    SeedZero();
    CRefPtr<IRandomGenSeed> before = generator->GetSeed();
    const uint32_t expected = generator->Get();
    // Rewinds by one draw, so expected is again the next result and any effect of the two ignored
    // calls below would show.
    generator->SetSeed(before);

    // Implements the interface without being a CRandomGenSeed, so it has no state the generator
    // could take over.
    class CForeignSeed : public CTRefCount<IRandomGenSeed> {
        void InitRandom() override {}
        void InitZero() override {}
        bool SerializeTree(IDataTree*) override { return false; }
        bool SaveToStream(IDataStream*) override { return false; }
        bool LoadFromStream(IDataStream*) override { return false; }
    };
    CRefPtr<IRandomGenSeed> foreign = new CForeignSeed;
    generator->SetSeed(foreign);
    generator->SetSeed(nullptr);
    EXPECT_EQ(generator->Get(), expected);
}

TEST_F(RandomGeneratorTest, InitSeedsOnlyOnce) {
    generator->Init();
    CRefPtr<IRandomGenSeed> seeded = generator->GetSeed();
    const uint32_t expected = generator->Get();
    // Puts back the state from before the draw. A second Init that seeded again would replace it
    // and change the next result.
    generator->SetSeed(seeded);
    generator->Init();
    EXPECT_EQ(generator->Get(), expected);
}

TEST_F(RandomGeneratorTest, RandomSeedsDiffer) {
    CRefPtr<CRandomGenSeed> first = new CRandomGenSeed, second = new CRandomGenSeed;
    first->InitRandom();
    second->InitRandom();
    // A counter of 256 means that a full block is ready to be drawn.
    EXPECT_EQ(first->state.RandCounter, 256u);
    EXPECT_NE(std::vector<uint32_t>(first->state.RandRSL, first->state.RandRSL + 256),
              std::vector<uint32_t>(second->state.RandRSL, second->state.RandRSL + 256));
}

TEST_F(RandomGeneratorTest, FixRandomMakesEveryStartTheSame) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    ASSERT_NE(vars, nullptr);
    SReferenceIsaac reference{};
    reference.RandInit();
    // The value is read as a number and anything but zero fixes the sequence. "0x10" needs the
    // hexadecimal prefix to be understood, as a plain decimal reading would stop at the x and give
    // 0. "off" has no number and counts as zero.
    const struct {
        const char* value;  // null: not set
        bool fixed;
    } cases[] = {{"1", true}, {"0x10", true}, {"-1", true},    {"0", false},
                 {"", false}, {"off", false}, {nullptr, false}};
    for (const auto& c : cases) {
        if (c.value != nullptr)
            vars->SetVar("fixrandom", c.value);
        else
            vars->RemoveVar("fixrandom");
        // Two starts: each seeds a fresh generator.
        CRefPtr<CRandomGenerator> first = new CRandomGenerator, second = new CRandomGenerator;
        first->Init();
        second->Init();
        const std::vector<uint32_t> firstBlock = NextBlock(*first);
        EXPECT_EQ(firstBlock == NextBlock(*second), c.fixed) << (c.value ? c.value : "unset");
        // Index 255 holds the first draw, so this shows that the fixed sequence is the zero-seeded
        // one, not merely a repeated one.
        EXPECT_EQ(firstBlock[255] == reference.rsl[255], c.fixed) << (c.value ? c.value : "unset");
    }
    vars->RemoveVar("fixrandom");
}

TEST_F(RandomGeneratorTest, ClearingForgetsTheSeededState) {
    CRandomGenerator* cleared = new CRandomGenerator;
    // Keeps the object alive after the owner below goes out of scope, so its cleared state can be
    // examined.
    CRefPtr<IRandomGen> holder = cleared;
    {
        COwnerPtr<IRandomGen> owner = cleared;
        cleared->Init();
    }
    ASSERT_EQ(cleared->IsValid(), 0);
    // Unseeded again, Init takes a fresh random seed.
    CRefPtr<CRandomGenSeed> zero = new CRandomGenSeed;
    zero->InitZero();
    // Makes the outcome visible: had the seeded state survived clearing, Init would keep this zero
    // seed and the first draw would equal rsl[255]. The check needs fixrandom to be unset, since
    // with it Init gives that same value.
    cleared->SetSeed(zero);
    cleared->Init();
    SReferenceIsaac reference{};
    reference.RandInit();
    EXPECT_NE(cleared->Get(), reference.rsl[255]);
}

TEST(RandomGeneratorRegistryTest, KavioFactoryCreatesSeeds) {
    CRefPtr<IRefCount> created = GetModuleDescriptor()->Factory->CreateObject(CLASS_ID_RANDOM_GEN_SEED);
    ASSERT_NE(created.Get(), nullptr);
    EXPECT_NE(dynamic_cast<CRandomGenSeed*>(created.Get()), nullptr);
}

TEST(RandomGeneratorRegistryTest, RegistryHoldsTheGenerator) {
    IRefCount* registered = GetSingletonGlobal_Hook()->Get(SINGLETON_RANDOM_GEN);
    ASSERT_NE(registered, nullptr);
    EXPECT_NE(dynamic_cast<IRandomGen*>(registered), nullptr);
    // A count of one shows that the registry is the sole holder and that the lookup left no
    // reference behind.
    EXPECT_EQ(static_cast<CRandomGenerator*>(registered)->GetRefCountWord(), 1u);
}

}  // namespace
