#pragma once
// A random generator that hands out a script of values in turn and counts
// the draws, for the generator's tests, where the order and number of draws
// decide the output. Past the end of its script it starts again from the
// first value; an empty script gives 0.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "kavio/IRandomGen.h"

class CScriptedRandomGen : public CTRefCount<IRandomGen> {
public:
    CScriptedRandomGen() = default;
    explicit CScriptedRandomGen(std::vector<uint32_t> script) : vScript(std::move(script)) {}

    // A value whose fraction (v × 2⁻³²) is `fraction`, for scripts written
    // as fractions; 0 ≤ fraction < 1.
    static uint32_t Fraction(double fraction) { return static_cast<uint32_t>(fraction * 4294967296.0); }

    void Init() override {}
    void SetSeed(IRandomGenSeed*) override {}
    IRandomGenSeed* GetSeed() override { return nullptr; }
    uint32_t Get() override {
        const uint32_t value = vScript.empty() ? 0 : vScript[nDraws % vScript.size()];
        ++nDraws;
        return value;
    }
    bool SaveToStream(IDataStream*) override { return false; }
    bool LoadFromStream(IDataStream*) override { return false; }

    size_t Draws() const { return nDraws; }
    void SetScript(std::vector<uint32_t> script) {
        vScript = std::move(script);
        nDraws = 0;
    }

private:
    std::vector<uint32_t> vScript;
    size_t nDraws = 0;
};
