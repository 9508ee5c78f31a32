#pragma once
// The commands of a mission, segment by segment: the transceivers record
// every executed command under its segment; Save writes them to a replay
// file (an XML data tree with the root "base") beside the mission, map,
// chapter, scenario snapshot, players, multiplayer settings and MOD; Load
// reads a replay into the loaded commands, which PlaySegment hands back to
// the transceiver segment by segment.
//
// Replay files are shared between players, so a load trusts nothing in them:
// commands are created only of the AI-logic command classes, the global
// variables taken from the file only under "Multiplayer.", and the file's
// folder must lie inside the game's folder. A saved game likewise keeps only
// objects of the kinds each place holds.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/multiplayer/IAILogicCommand.h"
#include "game/multiplayer/ICommandsHistory.h"
#include "game/scenario/IScenarioTracker.h"
#include "kavio/IRandomGenSeed.h"

class IDataTree;

constexpr int CLASS_ID_COMMANDS_HISTORY = 0x10010191;

class CCommandsHistory : public CTRefCount<ICommandsHistory> {
public:
    // The commands of one segment, in the order they took effect.
    using CCommandList = std::vector<CRefPtr<IAILogicCommand>>;
    // Segment number -> its commands.
    using CCommandMap = std::unordered_map<int, CCommandList>;

    struct SPlayer {
        int32_t logicID = 0;
        int32_t side = 0;
    };

    CCommandsHistory();
    ~CCommandsHistory() override;

    void Clear() override;
    // The load's answer; when it fails, no commands are left to play.
    bool StartPlayback() override;
    // False, with nothing changed, when the file cannot be opened or read,
    // has no "History" or names a class that is no AI-logic command. False
    // too when its checksums differ from the current data's: then only
    // "ReplayError" is set, "1" for the resources and "2" for the map.
    bool Load(const char* fileName) override;
    void Save(const char* fileName) override;
    void StopPlayback() override;
    void AddCommand(int segment, IAILogicCommand* command) override;
    void PlaySegment(int segment, ITransceiver* transceiver) override;
    void SetStartMapCheckSum(int checkSum) override;
    int GetNumPlayers() override { return static_cast<int>(vPlayers.size()); }
    // -1 for a player out of range.
    int GetPlayerLogicID(int player) override;
    int GetPlayerSide(int player) override;
    const char* GetMODName() override { return sMODName.c_str(); }
    const char* GetMODVersion() override { return sMODVersion.c_str(); }
    // Chunks 1 the recorded and 2 the loaded commands, 3 the start map
    // checksum, 5 the mission-start seed, 6 the playback-started flag, 7 the
    // scenario snapshot, 8 the players, 9 and 10 two reserved numbers.
    int Serialize(IStructureSaver* saver) override;

    const CCommandMap& GetRecorded() const { return mRecorded; }
    const CCommandMap& GetLoaded() const { return mLoaded; }
    int GetStartMapCheckSum() const { return nStartMapCheckSum; }
    bool IsPlaybackStarted() const { return bPlaybackStarted; }
    bool IsLoaded() const { return bLoaded; }
    bool IsReplayActive() const { return bReplayActive; }
    IRandomGenSeed* GetStartSeed() const { return pStartSeed.Get(); }
    IScenarioTracker* GetScenarioSnapshot() const { return pScenarioSnapshot.Get(); }

private:
    // Reads the rest of an opened replay after its commands.
    void LoadReplayState(IDataTree* tree);
    void WriteReplay(IDataTree* tree);

    CCommandMap mRecorded;
    CCommandMap mLoaded;
    int32_t nStartMapCheckSum = 0;
    CRefPtr<IRandomGenSeed> pStartSeed;
    CRefPtr<IScenarioTracker> pScenarioSnapshot;
    bool bPlaybackStarted = false;
    bool bLoaded = false;
    bool bReplayActive = false;
    int32_t nReserved1 = 0;
    int32_t nReserved2 = 0;
    std::vector<SPlayer> vPlayers;
    std::string sMODName;
    std::string sMODVersion;
};
