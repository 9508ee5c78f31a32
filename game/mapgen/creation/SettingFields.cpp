#include "game/mapgen/creation/SettingFields.h"

#include <algorithm>

#include "base/Strings.h"

namespace {

std::string Lowered(std::string text) {
    ToLower(text);
    return text;
}

}  // namespace

void MergeSettingFields(const CTWeightVector<std::string>& setting, CTWeightVector<std::string>& fields) {
    const size_t count = std::min(setting.Elements.size(), setting.Weights.size());
    for (size_t i = 0; i < count; ++i) {
        const std::string name = Lowered(setting.Elements[i]);
        const bool present = std::any_of(fields.Elements.begin(), fields.Elements.end(),
                                         [&](const std::string& field) { return Lowered(field) == name; });
        if (present)
            continue;
        const int32_t weight = i == 0 ? setting.Weights[0] : setting.Weights[i] - setting.Weights[i - 1];
        fields.Weights.push_back(fields.Weights.empty() ? weight : fields.Weights.back() + weight);
        fields.Elements.push_back(setting.Elements[i]);
    }
}
