#pragma once
// Posts a message to the interface side through the input module, where it
// comes out as a command of the next frames.

#include "game/shell/commands/InterfaceCommand.h"

constexpr int CLASS_ID_IC_SEND_COMMAND = 0x10010017;

class CICSendCommand : public CInterfaceCommand {
public:
    // Nothing is posted without an input module.
    void Exec(IMainLoop* mainLoop) override;
    // "id" or "id:param", each read as an integer; a missing piece keeps -1.
    void Configure(const char* param) override;
    int Serialize(IStructureSaver* saver) override;

    int GetMessageID() const { return nMessageID; }
    int GetMessageParam() const { return nMessageParam; }

    static constexpr ChunkID CHUNK_MESSAGE_ID = 1;
    static constexpr ChunkID CHUNK_MESSAGE_PARAM = 2;

protected:
    void ClearContents() override;

private:
    int nMessageID = -1;
    int nMessageParam = -1;
};
