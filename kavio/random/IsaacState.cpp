/*
 * Produces ISAAC random numbers in blocks of 256 and stores or restores the generator's state.
 * Init turns the seed words in RandRSL into the memory RandMem and overwrites RandRSL with the
 * first block, so the seed has to be in place before it runs. Next then hands out that block and
 * calls Generate once it is used up. Load and Serialize read into a temporary state and copy it
 * over only when it is valid.
 */
#include "kavio/random/IsaacState.h"

#include <bit>

#include "kavio/IDataStream.h"

// The stored form is little-endian, the struct's own layout on this machine.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr uint32_t GOLDEN_RATIO = 0x9E3779B9u;
constexpr int HALF = SIsaacState::SIZE / 2;

// The memory word that a value selects by its bits 2 to 9.
uint32_t Pick(const uint32_t* mem, uint32_t value) { return mem[(value >> 2) & (SIsaacState::SIZE - 1)]; }

void Mix(uint32_t (&v)[8]) {
    v[0] ^= v[1] << 11, v[3] += v[0], v[1] += v[2];
    v[1] ^= v[2] >> 2, v[4] += v[1], v[2] += v[3];
    v[2] ^= v[3] << 8, v[5] += v[2], v[3] += v[4];
    v[3] ^= v[4] >> 16, v[6] += v[3], v[4] += v[5];
    v[4] ^= v[5] << 10, v[7] += v[4], v[5] += v[6];
    v[5] ^= v[6] >> 4, v[0] += v[5], v[6] += v[7];
    v[6] ^= v[7] << 8, v[1] += v[6], v[7] += v[0];
    v[7] ^= v[0] >> 9, v[2] += v[7], v[0] += v[1];
}

// Adds eight words of `source` into the mixer and stores the mixed words in
// the memory, for every group of eight.
void MixPass(uint32_t (&v)[8], const uint32_t* source, uint32_t* mem) {
    for (int i = 0; i < SIsaacState::SIZE; i += 8) {
        for (int j = 0; j < 8; ++j)
            v[j] += source[i + j];
        Mix(v);
        for (int j = 0; j < 8; ++j)
            mem[i + j] = v[j];
    }
}

}  // namespace

void SIsaacState::Generate() {
    uint32_t a = RandA;
    uint32_t b = RandB + ++RandC;
    for (int i = 0; i < SIZE; ++i) {
        switch (i % 4) {
            case 0:
                a ^= a << 13;
                break;
            case 1:
                a ^= a >> 6;
                break;
            case 2:
                a ^= a << 2;
                break;
            case 3:
                a ^= a >> 16;
                break;
        }
        const uint32_t x = RandMem[i];
        // From i = 128 on, the word half a table away has already been replaced in this run: i =
        // 200 reads word 72.
        a += RandMem[(i + HALF) % SIZE];
        const uint32_t y = Pick(RandMem, x) + a + b;
        RandMem[i] = y;
        // The shift by 8 makes Pick use bits 10 to 17 of y. The lookup has to follow the store,
        // because it may select word i itself.
        b = Pick(RandMem, y >> 8) + x;
        RandRSL[i] = b;
    }
    RandA = a;
    RandB = b;
}

void SIsaacState::Init() {
    RandA = RandB = RandC = 0;
    uint32_t v[8];
    for (uint32_t& word : v)
        word = GOLDEN_RATIO;
    for (int i = 0; i < 4; ++i)
        Mix(v);
    MixPass(v, RandRSL, RandMem);
    // The second pass lets the last seed words affect the first memory words too. It can work in
    // place because each group of eight is read before it is overwritten.
    MixPass(v, RandMem, RandMem);
    Generate();
    RandCounter = SIZE;
}

uint32_t SIsaacState::Next() {
    if (RandCounter == 0) {
        Generate();
        RandCounter = SIZE;
    }
    // A full block is read from RandRSL[255] down to RandRSL[0], and the 257th call refills it.
    return RandRSL[--RandCounter];
}

bool SIsaacState::Save(IDataStream* stream) const {
    return stream != nullptr && stream->Write(this, sizeof(*this)) == static_cast<int>(sizeof(*this));
}

bool SIsaacState::Load(IDataStream* stream) {
    SIsaacState read;
    if (stream == nullptr || stream->Read(&read, sizeof(read)) != static_cast<int>(sizeof(read)) ||
        !read.IsValid())
        return false;
    *this = read;
    return true;
}

bool SIsaacState::Serialize(IStructureSaver* saver, ChunkID firstID) {
    SIsaacState chunks = *this;
    // The ids follow the order of these calls, so moving one changes the stored form.
    ChunkID id = firstID;
    saver->DataChunk(id++, &chunks.RandCounter, sizeof(chunks.RandCounter));
    saver->DataChunk(id++, chunks.RandRSL, sizeof(chunks.RandRSL));
    saver->DataChunk(id++, chunks.RandMem, sizeof(chunks.RandMem));
    saver->DataChunk(id++, &chunks.RandA, sizeof(chunks.RandA));
    saver->DataChunk(id++, &chunks.RandB, sizeof(chunks.RandB));
    saver->DataChunk(id++, &chunks.RandC, sizeof(chunks.RandC));
    if (!saver->IsReading())
        return true;
    if (!chunks.IsValid())
        return false;
    *this = chunks;
    return true;
}
