#include "game/scenario/ScenarioTracker2.h"

CScenarioTracker2::~CScenarioTracker2() = default;
