#pragma once
// The AI-logic module's stand-in: it holds no world yet, only the part the
// game starts and the second service it registers.

#include "outside/ailogic/IAILogic.h"

class CAILogicPart : public CTRefCount<IAILogicPart> {
public:
    int Reserved() override { return 0; }
    void Init() override {}
};

class CAILogic : public CTRefCount<IAILogic> {
public:
    CAILogic();

    IAILogicPart* GetSubObject() override { return pSubObject.Get(); }
    void SetDifficulty(int /*difficulty*/) override {}
    bool IsSuspended() override { return false; }
    void UnitCommand(const SUnitOrder*, GroupID, int) override {}
    int GetNewGroupID() override { return 0; }
    void RegisterGroup(IRefCount* const*, int, GroupID) override {}
    void UnregisterGroup(GroupID) override {}
    void GroupCommand(const SUnitOrder*, GroupID, bool) override {}
    void ShowAreas(int, int, bool) override {}
    int GetObjectID(IRefCount*) override { return 0; }
    IRefCount* GetObjectByID(int) override { return nullptr; }
    void Segment() override {}
    void SetLocalPlayer(int, int) override {}
    void SetNumPlayers(int) override {}
    void SetMultiplayerMode(int) override {}
    void UnitsToIDs(SGroupUnit*, int) override {}
    void OnStartPhase() override {}
    void DropPlayer(int) override {}
    void EndGame() override {}
    bool IsGameTimeStopped() override { return false; }

private:
    CRefPtr<IAILogicPart> pSubObject;
};

class CAILogicService : public CTRefCount<IRefCount> {};
