#pragma once
// The player's profile: variables, seen cut scenes, load counters and the MOD.

#include "base/RefCount.h"

constexpr int CLASS_ID_USER_PROFILE = 0x10010067;

class CUserProfile : public CTRefCount<IRefCount> {
public:
    ~CUserProfile() override;
};
