#pragma once
// An interface command that puts a transceiver of another class in place of
// the registered one: a multi-player transceiver for a network game, and the
// single-player one back. The parameter is the class identifier, optionally
// followed by the kind handed to the new transceiver's Init, optionally
// followed by any third word that asks for the servers list.

#include <cstdint>

#include "game/shell/IInterfaceCommand.h"
#include "kavio/IStructureSaver.h"

constexpr int CLASS_ID_CHANGE_TRANSCEIVER_COMMAND = 0x10010006;

class CChangeTransceiverCommand : public CTRefCount<IInterfaceCommand> {
public:
    ~CChangeTransceiverCommand() override;

    // The new transceiver is made first: when the class makes no transceiver
    // the registered one stays, so the main loop is never left without one.
    void Exec(IMainLoop* mainLoop) override;
    void Configure(const char* param) override;
    void SetTime(const uint32_t& time) override { nTime = time; }
    uint32_t GetTime() override { return nTime; }
    // Chunks 1 the class identifier, 2 the due time; the kind and the
    // servers-list flag are not kept.
    int Serialize(IStructureSaver* saver) override;

    int GetClassID() const { return nClassID; }
    int GetKind() const { return nKind; }
    bool ShowsServersList() const { return bShowServersList; }

    static constexpr ChunkID CHUNK_CLASS_ID = 1;
    static constexpr ChunkID CHUNK_TIME = 2;

protected:
    void ClearContents() override;

private:
    int32_t nClassID = -1;
    int32_t nKind = 0;
    bool bShowServersList = false;
    uint32_t nTime = 0;
};
