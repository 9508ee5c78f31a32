#pragma once
// A set of acknowledgement sounds by kind, from which a unit picks one when
// it answers an order. Each kind holds sounds with percentages; a pick walks
// them adding the percentages up until the running sum reaches the draw.
// The set has no check value: sounds do not change what the game computes.

#include <cstdint>
#include <string>
#include <vector>

#include "game/database/stats/CommonRPGStats.h"

// The highest kind a set holds. The list is indexed by kind, so a kind read
// from a damaged file must not size it at will; kinds are a short numbering.
constexpr int32_t MAX_ACK_TYPE = 1023;

struct SAckRPGStats : public SCommonRPGStats {
    struct SAck {
        std::string Sound;
        float Probability = 0.0f;  // percent
    };
    struct SType {
        int32_t Type = 0;
        std::vector<SAck> Acks;
    };

    SAckRPGStats() : SCommonRPGStats("Ack") {}

    // Indexes Types by kind: entry k holds the sounds of the file's last
    // entry of kind k, or none. Kinds below 0 or above MAX_ACK_TYPE are
    // dropped.
    void PostLoad() override;
    int SerializeTree(IDataTree* tree) override;
    int32_t CalcCheckSum() const override { return 0; }

    // Picks a sound of `kind` for the draw `random` (0 to 1): the first whose
    // running sum of percentages reaches random × 100. False when the kind
    // has no sounds, none is reached or the chosen sound is empty; `sound`,
    // when given, receives the chosen sound whenever one is chosen.
    bool GetAckSound(float random, int kind, std::string* sound) const;

    std::vector<SType> Types;
};
