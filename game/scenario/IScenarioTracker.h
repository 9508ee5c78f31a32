#pragma once
// The player's progress through a campaign's chapters and missions
// (singleton 0x10010064). It is saved in place with a game.

#include "base/RefCount.h"

class IPlayerScenarioInfo;

constexpr int SINGLETON_SCENARIO_TRACKER = 0x10010064;

// The 16-byte key of a mission, as the user profile counts its loads.
struct SMissionGUID {
    unsigned char bytes[16];
};

class IScenarioTracker : public IRefCount {
public:
    virtual void StartCampaign(const char* campaign, int kind) = 0;
    // Runs the chapter's script.
    virtual void EnterChapter(const char* chapter) = 0;
    // Without a reference; null when no player has the number.
    virtual IPlayerScenarioInfo* GetPlayer(int player) = 0;
    // Kept by the tracker; zero after a Clear.
    virtual const SMissionGUID* GetMissionGUID() = 0;

protected:
    ~IScenarioTracker() = default;
};
