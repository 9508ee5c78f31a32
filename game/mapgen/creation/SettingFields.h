#pragma once
// A chapter's setting adds field sets to a template: those the template
// does not name yet, compared without regard to case.

#include <string>

#include "game/mapgen/placing/WeightVector.h"

// Appends each of the setting's fields that `fields` lacks, with the
// setting's own weight for it on top of the running sum.
void MergeSettingFields(const CTWeightVector<std::string>& setting, CTWeightVector<std::string>& fields);
