#pragma once
// Saves the game into a file of the saves folder when it is due.

#include <string>

#include "game/shell/commands/InterfaceCommand.h"

constexpr int CLASS_ID_IC_SAVE = 0x10010014;

class CICSave : public CInterfaceCommand {
public:
    void Exec(IMainLoop* mainLoop) override;
    // "name" or "name;force". With exactly two ';' pieces the first is the
    // file name and a non-zero integer second piece forces the save past the
    // in-mission ban; any other text is the file name whole.
    void Configure(const char* param) override;
    // The file name and the due time. The force flag is never stored, so a
    // command restored from a saved game is not forced, whatever its name holds.
    int Serialize(IStructureSaver* saver) override;

    const std::string& GetFileName() const { return sFileName; }
    bool IsForced() const { return bForce; }

    static constexpr ChunkID CHUNK_FILE_NAME = 1;
    static constexpr ChunkID CHUNK_TIME = 2;

protected:
    void ClearContents() override;

private:
    std::string sFileName;
    bool bForce = false;
};
