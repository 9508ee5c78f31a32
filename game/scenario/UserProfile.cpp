#include "game/scenario/UserProfile.h"

CUserProfile::~CUserProfile() = default;
