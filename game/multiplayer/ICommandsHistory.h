#pragma once
// The commands of a mission as they took effect, segment by segment
// (singleton 0x10010190). The transceivers record every executed command
// under its segment; the history writes them to a replay file with the
// mission, map, chapter, scenario state, players, multiplayer settings and
// MOD, and plays a loaded replay back by handing each command to the
// transceiver at its segment. It saves itself in place with a game.

#include "base/RefCount.h"

class IAILogicCommand;
class ITransceiver;

constexpr int SINGLETON_COMMANDS_HISTORY = 0x10010190;

class ICommandsHistory : public IRefCount {
public:
    // At a mission's start: drops the recorded commands and takes the
    // mission-start seed and scenario snapshot. A replay loaded for the
    // mission survives the first clear after its load, and only that one.
    virtual void Clear() = 0;
    // Loads the replay named by "LoadHistoryFileName". False when a playback
    // was started already, no file is named or the replay does not load or
    // may not be played on this machine's data; true when it will play.
    virtual bool StartPlayback() = 0;
    // Reads a replay file; true when it may be played on the current data.
    virtual bool Load(const char* fileName) = 0;
    // Writes the recorded commands as a replay file; an empty name takes the
    // file name from "SaveHistoryFileName", and without one nothing is written.
    virtual void Save(const char* fileName) = 0;
    virtual void StopPlayback() = 0;
    // Keeps a reference to the command when it is one that replays hold.
    virtual void AddCommand(int segment, IAILogicCommand* command) = 0;
    // Hands the loaded commands of the segment to the transceiver, in order.
    virtual void PlaySegment(int segment, ITransceiver* transceiver) = 0;
    virtual void SetStartMapCheckSum(int checkSum) = 0;
    // The players of the loaded replay.
    virtual int GetNumPlayers() = 0;
    virtual int GetPlayerLogicID(int player) = 0;
    virtual int GetPlayerSide(int player) = 0;
    // The loaded replay's MOD; empty when it had none.
    virtual const char* GetMODName() = 0;
    virtual const char* GetMODVersion() = 0;

protected:
    ~ICommandsHistory() = default;
};
