#pragma once
// Pauses or resumes the game for one pause reason.

#include "game/shell/commands/InterfaceCommand.h"

constexpr int CLASS_ID_IC_PAUSE_GAME = 0x1001001B;

class CICPauseGame : public CInterfaceCommand {
public:
    void Exec(IMainLoop* mainLoop) override;
    // "pause;reason": paused unless the first piece starts with '0', the
    // reason read as an integer. Any other text resumes for reason -1.
    void Configure(const char* param) override;
    int Serialize(IStructureSaver* saver) override;

    bool IsPausing() const { return bPause; }
    int GetReason() const { return nReason; }

    static constexpr ChunkID CHUNK_REASON = 1;
    static constexpr ChunkID CHUNK_PAUSE = 2;

protected:
    void ClearContents() override;

private:
    int nReason = 0;
    bool bPause = false;
};
