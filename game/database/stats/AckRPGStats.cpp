/*
 * Loads acknowledgement sounds and picks one by a weighted draw. PostLoad rearranges the list so
 * that position equals kind, which GetAckSound relies on when it indexes directly.
 */
#include "game/database/stats/AckRPGStats.h"

#include "game/database/TreeForms.h"

namespace {

constexpr float PERCENT_PER_UNIT = 100.0f;

}  // namespace

void SAckRPGStats::PostLoad() {
    SCommonRPGStats::PostLoad();
    // Starting with one entry means that kind 0 exists even when the file lists nothing.
    std::vector<SType> byKind(1);
    for (SType& entry : Types) {
        if (entry.Type < 0 || entry.Type > MAX_ACK_TYPE)
            continue;
        const size_t kind = static_cast<size_t>(entry.Type);
        if (kind >= byKind.size())
            byKind.resize(kind + 1);
        // A later entry of the same kind replaces the earlier sounds rather than adding to them.
        byKind[kind].Acks = std::move(entry.Acks);
    }
    // Gaps filled by resizing still hold Type 0, so every entry gets its index as its kind.
    for (size_t kind = 0; kind < byKind.size(); ++kind)
        byKind[kind].Type = static_cast<int32_t>(kind);
    Types = std::move(byKind);
}

int SAckRPGStats::SerializeTree(IDataTree* tree) {
    SCommonRPGStats::SerializeTree(tree);
    SerializeItems(tree, "Types", Types, [](IDataTree* typeTree, SType& type) {
        SerializeChunk(typeTree, "Type", type.Type);
        SerializeItems(typeTree, "Acks", type.Acks, [](IDataTree* ackTree, SAck& ack) {
            SerializeChunk(ackTree, "Probability", ack.Probability);
            SerializeChunk(ackTree, "Sound", ack.Sound);
        });
    });
    return 0;
}

bool SAckRPGStats::GetAckSound(float random, int kind, std::string* sound) const {
    if (kind < 0 || static_cast<size_t>(kind) >= Types.size())
        return false;
    const float draw = random * PERCENT_PER_UNIT;
    float sum = 0.0f;
    for (const SAck& ack : Types[static_cast<size_t>(kind)].Acks) {
        sum += ack.Probability;
        // With percentages 30 and 70, a random of 0.5 draws 50: the sum 30 falls short, 100
        // reaches it, and the second sound is chosen. If the percentages total less than 100, a
        // high draw chooses none.
        if (draw <= sum) {
            if (sound != nullptr)
                *sound = ack.Sound;
            return !ack.Sound.empty();
        }
    }
    return false;
}
