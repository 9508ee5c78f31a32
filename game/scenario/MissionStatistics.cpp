#include "game/scenario/MissionStatistics.h"

CMissionStatistics::~CMissionStatistics() = default;
