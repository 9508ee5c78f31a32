#pragma once
// The transceiver of single play: each order applies to the AI logic at once
// and is recorded in the commands history under the segment that runs next.
// Once per frame the segment timer of the game timer cuts the game time that
// passed into segments; each runs the history's replayed commands for its
// number and then one step of the AI logic, unless the AI logic is
// suspended, in which case the segment passes without counting. A frame
// runs at most MAX_SEGMENTS_PER_FRAME segments; the rest stay due for the
// frames that follow. While a replay plays the player's own orders are
// refused.

#include <cstdint>

#include "game/multiplayer/ICommandsHistory.h"
#include "game/multiplayer/ITransceiver.h"

constexpr int CLASS_ID_SINGLE_PLAYER_TRANSCEIVER = 0x10010003;

// The most segments one frame runs. At the default top speed (11 times) a
// frame must stall for 4.5 s to leave a thousand segments of 50 ms due, so
// a game that runs never meets the bound; a larger backlog (the machine
// asleep, a damaged save) is caught up a thousand segments a frame, and
// every frame ends.
constexpr int MAX_SEGMENTS_PER_FRAME = 1000;

class CSinglePlayerTransceiver : public CTRefCount<ITransceiver> {
public:
    ~CSinglePlayerTransceiver() override;

    // Binds the AI logic and the history of `registry`; the kind is not used.
    void Init(ISingleton* registry, int kind) override;
    void Done() override {}
    void Reset() override;
    void SetLatency(int /*segments*/) override {}
    void Segment() override;
    GroupID RegisterGroup(SGroupUnit* units, int count) override;
    void UnregisterGroup(int group) override;
    void GroupCommand(const SUnitOrder* order, int group, bool placeToQueue) override;
    GroupID UnitCommand(const SUnitOrder* order) override;
    void ShowAreas(int group, int areaType, bool show) override;
    void AddCommand(IAILogicCommand* command) override;
    int GetNumPlayers() override { return 1; }
    bool JoinGame(const char* /*address*/, int /*port*/, bool /*hasPassword*/,
                  const char* /*password*/) override {
        return false;
    }
    void ResetMultiplayer() override {}
    void ShowServersList() override {}
    void TogglePause() override;
    void ChangeSpeed(int direction) override;
    void DropPlayerByName(const wchar_t* /*name*/) override {}
    void SetTimeOut(bool /*on*/) override {}
    float GetGameTime() override { return 0.0f; }
    // Refuses orders for the mission while "History.Playing" is set.
    bool PrepareMission() override;
    void SetOutOfSync() override {}
    void LeaveGame() override {}
    // Reading binds the AI logic and history of the registry anew. Chunks
    // 101 the segment counter, 102 the refuse flag.
    int Serialize(IStructureSaver* saver) override;

    // The number of the segment that runs next.
    int GetSegment() const { return nSegment; }
    bool IsRefusing() const { return bRefuse; }

protected:
    void ClearContents() override;

private:
    // True when an order may go to the AI logic.
    bool Accepts() const { return !bRefuse && pAILogic; }
    void Bind(ISingleton* registry);
    void RestartSegments();
    // Hands the command to the history under the next segment.
    void Record(IAILogicCommand* command);

    CRefPtr<IAILogic> pAILogic;
    CRefPtr<ICommandsHistory> pHistory;
    int32_t nSegment = 0;
    bool bRefuse = false;
};
