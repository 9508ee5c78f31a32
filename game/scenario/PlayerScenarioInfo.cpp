#include "game/scenario/PlayerScenarioInfo.h"

CPlayerScenarioInfo::~CPlayerScenarioInfo() = default;
