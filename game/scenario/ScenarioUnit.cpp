#include "game/scenario/ScenarioUnit.h"

CScenarioUnit::~CScenarioUnit() = default;
