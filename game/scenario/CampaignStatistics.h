#pragma once
// The statistics of a campaign.

#include "base/RefCount.h"

constexpr int CLASS_ID_CAMPAIGN_STATISTICS = 0x1001006A;

class CCampaignStatistics : public CTRefCount<IRefCount> {
public:
    ~CCampaignStatistics() override;
};
