#pragma once
// Ambient sound sources: a set of sounds of which one is picked by chance,
// each by its probability, every time the source plays.

#include <cstdint>
#include <string>
#include <vector>

#include "game/database/stats/CommonRPGStats.h"

struct SSoundRPGStats : public SCommonRPGStats {
    struct SSound {
        // Keys "MinDist", "MaxDist", "Probability", "Peacefull", "SoundPath".
        void SerializeTree(IDataTree* tree);

        std::string SoundPath;
        float MinDist = 1.0f;
        float MaxDist = 100.0f;
        float Probability = 1.0f;
        bool Peacefull = false;
    };

    SSoundRPGStats() : SCommonRPGStats("Sound") {}

    // Scales the probabilities so that they add up to 1; probabilities that
    // add up to 0 stay as they are.
    void PostLoad() override;
    // Only "Sounds" and "Looped": a sound file has no common keys.
    int SerializeTree(IDataTree* tree) override;
    // Sounds take no part in map checksums: always 0.
    int32_t CalcCheckSum() const override { return 0; }

    // The number of the sound whose share of the probabilities a number drawn
    // with NCrt::rand() falls into; 0 when it falls into none or there are
    // no sounds.
    int32_t PickSound() const;

    std::vector<SSound> Sounds;
    bool Looped = false;
};
