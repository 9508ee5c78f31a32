#pragma once
// A chapter's setting: the field sets, by file name (without ".xml") and
// weight, that the generator adds to those of the template.
//
// Binary: Fields as chunk 2; chunk 1 is not used. XML: "Fields". A missing
// chunk or key leaves the list as it was.

#include <string>

#include "game/mapgen/placing/WeightVector.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

// The element of a setting in its file.
constexpr const char* SETTING_ELEMENT = "ChapterSetting";

struct SRMSetting {
    CTWeightVector<std::string> Fields;

    SRMSetting() = default;
    SRMSetting(const SRMSetting&) = default;
    SRMSetting& operator=(const SRMSetting&) = default;
    virtual ~SRMSetting() = default;

    // Both return 0.
    virtual int SerializeTree(IDataTree* tree);
    virtual int Serialize(IStructureSaver* saver);
};
