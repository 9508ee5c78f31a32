#pragma once
// The statistics of one mission.

#include "base/RefCount.h"

constexpr int CLASS_ID_MISSION_STATISTICS = 0x1001006C;

class CMissionStatistics : public CTRefCount<IRefCount> {
public:
    ~CMissionStatistics() override;
};
