#include "game/scenario/CampaignStatistics.h"

CCampaignStatistics::~CCampaignStatistics() = default;
