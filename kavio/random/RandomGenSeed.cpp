#include "kavio/random/RandomGenSeed.h"

#include <algorithm>
#include <iterator>

#include "base/GlobalVar.h"
#include "kavio/IDataTree.h"
#include "platform/crt/Rand.h"
#include "platform/win32/SystemRandom.h"
#include "platform/win32/Threads.h"
#include "platform/win32/Timers.h"

namespace {

// "fixrandom" set to a non-zero number makes every start draw the same
// sequence, for reproducing a run.
bool IsRandomFixed() { return GetGlobalVarInt("fixrandom", 0) != 0; }

bool IsAllZero(const uint32_t (&words)[SIsaacState::SIZE]) {
    return std::all_of(std::begin(words), std::end(words), [](uint32_t word) { return word == 0; });
}

// The seed material comes from the system's random source, mixed with the C
// runtime's generator seeded by the clock. A source that answers zeros is
// asked again; one that fails leaves the clock-seeded words alone.
void GatherSeedMaterial(uint32_t (&material)[SIsaacState::SIZE]) {
    NCrt::srand(timeGetTime());
    bool done;
    do {
        done = true;
        if (RtlGenRandom(material, sizeof(material)) == FALSE) {
            std::fill(std::begin(material), std::end(material), 0);
        } else if (IsAllZero(material)) {
            Sleep(10);
            done = false;
        }
        for (uint32_t& word : material)
            word ^= static_cast<uint32_t>(NCrt::rand());
    } while (!done);
}

}  // namespace

void CRandomGenSeed::InitRandom() {
    if (IsRandomFixed()) {
        InitZero();
        return;
    }
    GatherSeedMaterial(state.RandRSL);
    state.Init();
}

void CRandomGenSeed::InitZero() {
    std::fill(std::begin(state.RandRSL), std::end(state.RandRSL), 0);
    state.Init();
}

bool CRandomGenSeed::SerializeTree(IDataTree* tree) {
    if (tree == nullptr)
        return false;
    CRefPtr<IDataTree> held = tree;
    SIsaacState fields = state;
    const struct {
        const char* name;
        void* data;
        int length;
    } elements[] = {
        {"RandCounter", &fields.RandCounter, sizeof(fields.RandCounter)},
        {"RandA", &fields.RandA, sizeof(fields.RandA)},
        {"RandB", &fields.RandB, sizeof(fields.RandB)},
        {"RandC", &fields.RandC, sizeof(fields.RandC)},
        {"RandRSL", fields.RandRSL, sizeof(fields.RandRSL)},
        {"RandMem", fields.RandMem, sizeof(fields.RandMem)},
    };
    for (const auto& element : elements) {
        if (tree->StartChunk(element.name) != 1)
            continue;
        tree->DataChunkRaw(element.data, element.length);
        tree->FinishChunk();
    }
    if (!tree->IsReading())
        return true;
    if (!fields.IsValid())
        return false;
    state = fields;
    return true;
}
