#include "game/mapgen/creation/SettingFields.h"

#include <algorithm>
#include <unordered_set>

#include "game/mapgen/records/LoweredNames.h"
#include "game/mapgen/records/WeightVectorForms.h"

void MergeSettingFields(const CTWeightVector<std::string>& setting, CTWeightVector<std::string>& fields) {
    const size_t count = std::min(setting.Elements.size(), setting.Weights.size());
    const std::vector<int32_t> weights = NWeightVectorForms::SingleWeights(setting.Weights);
    // Each name is lowered once, so that a merge takes time in step with
    // the fields it is given.
    std::unordered_set<std::string> present;
    present.reserve(fields.Elements.size() + count);
    for (const std::string& field : fields.Elements)
        present.insert(Lowered(field));
    for (size_t i = 0; i < count; ++i) {
        if (!present.insert(Lowered(setting.Elements[i])).second)
            continue;
        // Sums wrap as the record forms make them, whatever a file holds.
        const uint32_t total = fields.Weights.empty() ? 0u : static_cast<uint32_t>(fields.Weights.back());
        fields.Weights.push_back(static_cast<int32_t>(total + static_cast<uint32_t>(weights[i])));
        fields.Elements.push_back(setting.Elements[i]);
    }
}
