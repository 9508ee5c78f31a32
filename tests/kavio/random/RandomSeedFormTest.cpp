/*
 * Checks the binary forms of a seed and of a whole generator. The expected bytes are built from
 * the reference implementation, so the layout is tested independently of the code that writes it.
 * A generator's form is a four-byte seeded flag followed by the seed's form. Loading must be all
 * or nothing: refused input leaves the target as it was, which the tests prove by comparing later
 * draws.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavio/random/RandomGenSeed.h"
#include "kavio/random/RandomGenerator.h"
#include "kavio/streams/FileStream.h"
#include "kavio/streams/MemFileStream.h"
#include "tests/kavio/random/RandomTestSupport.h"
#include "tests/kavio/random/ReferenceIsaac.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/TempFolder.h"

namespace {

// Writes the lowest byte first, so 256 becomes 00 01 00 00 whatever the byte order of the machine.
void PutWord(std::string& bytes, uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>((word >> shift) & 0xFF));
}

// The stored form of a zero-seeded state, built word by word from the
// reference generator.
std::string ZeroSeedBytes() {
    // Order is counter, results, memory, then a, b and c: 1 + 256 + 256 + 3 = 516 words, or 2064
    // bytes.
    SReferenceIsaac reference{};
    reference.RandInit();
    std::string bytes;
    PutWord(bytes, reference.cnt);
    for (uint32_t word : reference.rsl)
        PutWord(bytes, word);
    for (uint32_t word : reference.mem)
        PutWord(bytes, word);
    for (uint32_t word : {reference.a, reference.b, reference.c})
        PutWord(bytes, word);
    return bytes;
}

TEST(RandomSeedFormTest, SeedFileIsTheStateByteForByte) {
    CTempFolder folder;
    const std::string name = folder.Windows() + "\\map.seed";
    CRefPtr<CRandomGenerator> generator = new CRandomGenerator;
    {
        CRefPtr<CRandomGenSeed> zero = new CRandomGenSeed;
        zero->InitZero();
        generator->SetSeed(zero);
        CRefPtr<IRandomGenSeed> seed = generator->GetSeed();
        CRefPtr<IDataStream> file = new CFileStream(name.c_str(), STREAM_ACCESS_WRITE);
        EXPECT_TRUE(seed->SaveToStream(file));
    }
    const std::string stored = folder.Read("map.seed");
    EXPECT_EQ(stored.size(), 2064u);
    EXPECT_EQ(stored, ZeroSeedBytes());

    // A map regenerated from the file draws what the generator would have.
    const std::vector<uint32_t> expected = Draw(generator, 600);
    CRefPtr<CRandomGenSeed> loaded = new CRandomGenSeed;
    CRefPtr<IDataStream> file = new CFileStream(name.c_str(), STREAM_ACCESS_READ);
    ASSERT_TRUE(loaded->LoadFromStream(file));
    CRefPtr<CRandomGenerator> regenerated = new CRandomGenerator;
    regenerated->SetSeed(loaded);
    EXPECT_EQ(Draw(regenerated, 600), expected);
}

TEST(RandomSeedFormTest, GeneratorStreamStartsWithTheSeededFlag) {
    CRefPtr<CRandomGenerator> generator = new CRandomGenerator;
    CRefPtr<CRandomGenSeed> zero = new CRandomGenSeed;
    zero->InitZero();
    generator->SetSeed(zero);
    CRefPtr<IDataStream> unseeded = new CMemFileStream;
    EXPECT_TRUE(generator->SaveToStream(unseeded));
    // The flag is still zero because SetSeed does not count as seeding; only the state behind it
    // has changed.
    EXPECT_EQ(StreamText(unseeded), std::string(4, '\0') + ZeroSeedBytes());

    generator->Init();  // seeded from the system now
    // Leaves the generator 44 words into its second block, so the saved state has a partly used
    // block.
    Draw(generator, 300);
    CRefPtr<IDataStream> seeded = new CMemFileStream;
    EXPECT_TRUE(generator->SaveToStream(seeded));
    const std::string bytes = StreamText(seeded);
    ASSERT_EQ(bytes.size(), 2068u);
    // The length is given because the literal contains zero bytes; without it the string would end
    // after the first byte.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\x01\0\0\0", 4));

    CRefPtr<CRandomGenerator> restored = new CRandomGenerator;
    seeded->Seek(0, SEEK_ORIGIN_BASE);
    ASSERT_TRUE(restored->LoadFromStream(seeded));
    EXPECT_EQ(Draw(restored, 600), Draw(generator, 600));
    // Restored as seeded, Init leaves it alone.
    CRefPtr<IRandomGenSeed> before = restored->GetSeed();
    const uint32_t next = restored->Get();
    // Rewinds the one draw. If the flag had been lost in loading, Init would seed afresh and the
    // next result would differ.
    restored->SetSeed(before);
    restored->Init();
    EXPECT_EQ(restored->Get(), next);
}

TEST(RandomSeedFormTest, DamagedFormsAreRefusedWithoutChange) {
    const std::string good = ZeroSeedBytes();
    std::string counterTooLarge = good, counterHuge = good, counterZero = good;
    // The good form starts with 00 01 00 00, which is 256. Setting the first byte to 1 gives 257,
    // one more than a block holds.
    counterTooLarge[0] = 1, counterTooLarge[1] = 1;  // 257
    counterHuge.replace(0, 4, "\xff\xff\xff\xff");
    counterZero.replace(0, 4, std::string(4, '\0'));
    const struct {
        const char* what;
        std::string seedBytes;
        bool accepted;
    } cases[] = {
        {"whole", good, true},
        {"empty", "", false},
        {"one byte short", good.substr(0, good.size() - 1), false},
        {"counter 257", counterTooLarge, false},
        {"counter 2^32-1", counterHuge, false},
        {"counter 0", counterZero, true},  // the next result starts a new block
    };
    for (const auto& c : cases) {
        CRefPtr<CRandomGenSeed> seed = new CRandomGenSeed;
        seed->InitZero();
        // A marker that the stored form does not contain. RandA lies before the missing last byte
        // in the short case, so a loader that wrote straight into the state would overwrite it
        // before failing.
        seed->state.RandA = 0x12345678;
        const SIsaacState before = seed->state;
        CRefPtr<IDataStream> seedStream = MemoryStream(c.seedBytes);
        EXPECT_EQ(seed->LoadFromStream(seedStream), c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_EQ(seed->state.RandA, before.RandA) << c.what;
        }

        CRefPtr<CRandomGenerator> generator = new CRandomGenerator;
        generator->SetSeed(seed);
        const std::vector<uint32_t> expected = Draw(generator, 300);
        // The draws above moved the generator on, so it is rewound. A refused load must then
        // reproduce expected exactly.
        generator->SetSeed(seed);
        CRefPtr<IDataStream> generatorStream = MemoryStream(std::string("\x01\0\0\0", 4) + c.seedBytes);
        EXPECT_EQ(generator->LoadFromStream(generatorStream), c.accepted) << c.what;
        if (c.accepted) {
            Draw(generator, 600);  // every counter accepted is safe to draw from
        } else {
            EXPECT_EQ(Draw(generator, 300), expected) << c.what;
        }
    }
    CRefPtr<CRandomGenSeed> seed = new CRandomGenSeed;
    EXPECT_FALSE(seed->LoadFromStream(nullptr));
    EXPECT_FALSE(seed->SaveToStream(nullptr));
}

}  // namespace
