/*
 * Loads a set of sounds and draws one by weight. PickSound compares running sums with a number
 * from 0 to 1, so it counts on PostLoad having scaled the probabilities.
 */
#include "game/database/terrain/SoundRPGStats.h"

#include "game/database/TreeForms.h"
#include "platform/crt/Rand.h"

namespace {

// Turns 0 to RAND_MAX (32767) into 0 to 1.
constexpr float RAND_SCALE = 0.00003051851f;

}  // namespace

void SSoundRPGStats::SSound::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "MinDist", MinDist);
    SerializeChunk(tree, "MaxDist", MaxDist);
    SerializeChunk(tree, "Probability", Probability);
    SerializeChunk(tree, "Peacefull", Peacefull);
    SerializeChunk(tree, "SoundPath", SoundPath);
}

void SSoundRPGStats::PostLoad() {
    SCommonRPGStats::PostLoad();
    float sum = 0.0f;
    for (const SSound& sound : Sounds)
        sum += sound.Probability;
    if (sum == 0.0f)
        return;
    // Probabilities 1 and 3 become 0.25 and 0.75.
    const float scale = 1.0f / sum;
    for (SSound& sound : Sounds)
        sound.Probability *= scale;
}

int SSoundRPGStats::SerializeTree(IDataTree* tree) {
    SerializeItems(tree, "Sounds", Sounds);
    SerializeChunk(tree, "Looped", Looped);
    return 0;
}

int32_t SSoundRPGStats::PickSound() const {
    const float threshold = static_cast<float>(NCrt::rand()) * RAND_SCALE;
    float sum = 0.0f;
    // With shares 0.25 and 0.75, a draw of 16384 gives a threshold of about 0.5: the first sum,
    // 0.25, falls short, the second, 1.0, passes it, and sound 1 is picked.
    for (size_t i = 0; i < Sounds.size(); ++i) {
        sum += Sounds[i].Probability;
        if (sum > threshold)
            return static_cast<int32_t>(i);
    }
    return 0;
}
