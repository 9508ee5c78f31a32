#pragma once
// Switches the main loop's handling of input messages on or off.

#include "game/shell/commands/InterfaceCommand.h"

constexpr int CLASS_ID_IC_ENABLE_MESSAGE_PROCESSING = 0x10010018;

class CICEnableMessageProcessing : public CInterfaceCommand {
public:
    void Exec(IMainLoop* mainLoop) override;
    // An integer: enabled when it is not zero.
    void Configure(const char* param) override;
    int Serialize(IStructureSaver* saver) override;

    bool IsEnabling() const { return bEnable; }

    static constexpr ChunkID CHUNK_ENABLE = 1;

protected:
    void ClearContents() override;

private:
    bool bEnable = true;
};
