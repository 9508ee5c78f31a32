/*
 * Checks that the state of a random generator survives saving and loading, either as the
 * generator's own chunks or as a separate seed object. Each test starts from a generator that has
 * been initialised and drawn from 100 times. Written runs a callback inside chunk 1 of a writing
 * saver and hands back the rewound stream; Read runs another callback inside the same chunk of a
 * reading saver. Restored state is judged mainly by drawing from two generators and comparing the
 * sequences, and a counter out of range must be refused with -1 and leave the old state in place.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/ModuleDescriptor.h"
#include "kavio/random/RandomGenSeed.h"
#include "kavio/random/RandomGenerator.h"
#include "kavio/serial/StructureSaver2.h"
#include "kavio/streams/MemFileStream.h"
#include "tests/kavio/random/RandomTestSupport.h"

DLL_EXPORT SModuleDescriptor* GetModuleDescriptor();

namespace {

IObjectFactory* KavioFactory() { return GetModuleDescriptor()->Factory; }

// Runs `body` inside chunk 1 of a writing saver and returns the stream.
CRefPtr<IDataStream> Written(const std::function<void(IStructureSaver*)>& body) {
    CRefPtr<IDataStream> stream = new CMemFileStream;
    {
        // The inner block releases the writer before the stream is rewound, so anything it writes
        // while being destroyed is in the stream before Seek.
        CRefPtr<IStructureSaver> writer =
            new CStructureSaver2(stream, SSM_WRITE, nullptr, KavioFactory(), nullptr);
        writer->StartChunk(1);
        body(writer);
        writer->FinishChunk();
    }
    stream->Seek(0, SEEK_ORIGIN_BASE);
    return stream;
}

// Runs `body` inside chunk 1 of a reading saver over the stream.
void Read(IDataStream* stream, const std::function<void(IStructureSaver*)>& body) {
    CRefPtr<IStructureSaver> reader =
        new CStructureSaver2(stream, SSM_READ, nullptr, KavioFactory(), nullptr);
    // A failed ASSERT leaves only this function: the body is not run, and the calling test goes on
    // after Read.
    ASSERT_TRUE(reader->StartChunk(1));
    body(reader);
    reader->FinishChunk();
}

struct RandomSerializeTest : ::testing::Test {
    CRefPtr<CRandomGenerator> generator = new CRandomGenerator;

    void SetUp() override {
        generator->Init();
        // 256 results less these 100 leave a counter of 156, which the chunk test expects.
        Draw(generator, 100);
    }
};

TEST_F(RandomSerializeTest, GeneratorChunksRestoreStateAndFlag) {
    CRefPtr<IDataStream> stream =
        Written([&](IStructureSaver* saver) { EXPECT_EQ(generator->Serialize(saver), 0); });

    Read(stream, [&](IStructureSaver* saver) {
        uint32_t flag = 0, counter = 0, a = 1;
        uint32_t rsl[256], mem[256];
        // The flag takes chunk 1, so the counter sits one number higher here than in the seed's
        // own chunks, where it is chunk 1.
        EXPECT_TRUE(saver->DataChunk(1, &flag, 4));
        EXPECT_TRUE(saver->DataChunk(2, &counter, 4));
        EXPECT_TRUE(saver->DataChunk(3, rsl, sizeof(rsl)));
        EXPECT_TRUE(saver->DataChunk(4, mem, sizeof(mem)));
        EXPECT_TRUE(saver->DataChunk(5, &a, 4));
        EXPECT_EQ(flag, 1u);
        EXPECT_EQ(counter, 156u);
        CRefPtr<CRandomGenSeed> state = static_cast<CRandomGenSeed*>(generator->GetSeed());
        EXPECT_EQ(a, state->state.RandA);
        EXPECT_FALSE(saver->DataChunk(8, &a, 4));
    });

    CRefPtr<CRandomGenerator> restored = new CRandomGenerator;
    stream->Seek(0, SEEK_ORIGIN_BASE);
    Read(stream, [&](IStructureSaver* saver) { EXPECT_EQ(restored->Serialize(saver), 0); });
    // With 156 results left, 600 draws use those, a full refill of 256 and 188 of the next one, so
    // a badly restored mem, a, b or c would show, not only bad results.
    EXPECT_EQ(Draw(restored, 600), Draw(generator, 600));
    // The seeded flag came along: Init keeps the restored state.
    CRefPtr<IRandomGenSeed> kept = restored->GetSeed();
    restored->Init();
    const uint32_t next = restored->Get();
    // Going back to the seed taken before Init must give the value drawn after it; had Init seeded
    // again, the two would differ.
    restored->SetSeed(kept);
    EXPECT_EQ(restored->Get(), next);
}

TEST_F(RandomSerializeTest, MissingChunksLeaveZerosAndBadCountersAreRefused) {
    // Only the flag and the counter: the rest reads as zeros, a valid state.
    uint32_t flag = 1, counter = 0;
    CRefPtr<IDataStream> partial = Written([&](IStructureSaver* saver) {
        saver->DataChunk(1, &flag, 4);
        saver->DataChunk(2, &counter, 4);
    });
    CRefPtr<CRandomGenerator> zeroed = new CRandomGenerator;
    Read(partial, [&](IStructureSaver* saver) { EXPECT_EQ(zeroed->Serialize(saver), 0); });
    CRefPtr<CRandomGenSeed> state = static_cast<CRandomGenSeed*>(zeroed->GetSeed());
    EXPECT_EQ(state->state.RandA, 0u);
    EXPECT_EQ(state->state.RandMem[17], 0u);
    // Counter 0 means that no results are left, so the first draw has to refill, and the 257th
    // again. The values themselves are not compared.
    Draw(zeroed, 300);

    // 257 is the first value past the 256 results. The other two are negative as signed numbers
    // and would slip past a signed check of the upper bound alone.
    for (uint32_t bad : {257u, 0x80000000u, 0xFFFFFFFFu}) {
        CRefPtr<IDataStream> damaged = Written([&](IStructureSaver* saver) {
            saver->DataChunk(1, &flag, 4);
            saver->DataChunk(2, &bad, 4);
        });
        CRefPtr<IRandomGenSeed> before = generator->GetSeed();
        const std::vector<uint32_t> expected = Draw(generator, 300);
        // Back to where the expected values began, so that the refused read below is the only
        // thing that could change the sequence.
        generator->SetSeed(before);
        Read(damaged, [&](IStructureSaver* saver) { EXPECT_EQ(generator->Serialize(saver), -1) << bad; });
        EXPECT_EQ(Draw(generator, 300), expected) << bad;
    }
}

TEST_F(RandomSerializeTest, SeedTravelsAsAnObjectAndIsRecreatedByClass) {
    CRefPtr<IRandomGenSeed> seed = generator->GetSeed();
    CRefPtr<IDataStream> stream = Written([&](IStructureSaver* saver) {
        saver->StartChunk(3);
        saver->StoreObject(seed);
        saver->FinishChunk();
    });
    CRefPtr<IRefCount> loaded;
    Read(stream, [&](IStructureSaver* saver) {
        // A failure here leaves only the lambda; loaded then stays null and the check after the
        // cast stops the test.
        ASSERT_TRUE(saver->StartChunk(3));
        loaded = saver->LoadObject();
        saver->FinishChunk();
    });
    auto* loadedSeed = dynamic_cast<CRandomGenSeed*>(loaded.Get());
    ASSERT_NE(loadedSeed, nullptr);
    CRefPtr<CRandomGenerator> restored = new CRandomGenerator;
    restored->SetSeed(loadedSeed);
    EXPECT_EQ(Draw(restored, 600), Draw(generator, 600));
}

TEST_F(RandomSerializeTest, SeedChunksAreNumberedFromOne) {
    CRefPtr<CRandomGenSeed> seed = static_cast<CRandomGenSeed*>(generator->GetSeed());
    CRefPtr<IDataStream> stream =
        Written([&](IStructureSaver* saver) { EXPECT_EQ(seed->Serialize(saver), 0); });
    Read(stream, [&](IStructureSaver* saver) {
        uint32_t counter = 0, c = 0;
        EXPECT_TRUE(saver->DataChunk(1, &counter, 4));
        EXPECT_TRUE(saver->DataChunk(6, &c, 4));
        EXPECT_EQ(counter, seed->state.RandCounter);
        EXPECT_EQ(c, seed->state.RandC);
        EXPECT_FALSE(saver->DataChunk(7, &c, 4));
    });
    // A counter out of range in chunk 1 is refused.
    uint32_t bad = 300;
    CRefPtr<IDataStream> damaged = Written([&](IStructureSaver* saver) { saver->DataChunk(1, &bad, 4); });
    // Copied by value, since Serialize reads into the seed itself and there would be nothing left
    // to compare with.
    const SIsaacState before = seed->state;
    Read(damaged, [&](IStructureSaver* saver) { EXPECT_EQ(seed->Serialize(saver), -1); });
    EXPECT_EQ(seed->state.RandCounter, before.RandCounter);
    EXPECT_EQ(seed->state.RandA, before.RandA);
}

}  // namespace
