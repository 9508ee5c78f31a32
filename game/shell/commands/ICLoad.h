#pragma once
// Loads a game from a file of the saves folder when it is due.

#include <string>

#include "game/shell/commands/InterfaceCommand.h"

constexpr int CLASS_ID_IC_LOAD = 0x10010015;

class CICLoad : public CInterfaceCommand {
public:
    void Exec(IMainLoop* mainLoop) override;
    // The whole text is the file name.
    void Configure(const char* param) override;
    int Serialize(IStructureSaver* saver) override;

    const std::string& GetFileName() const { return sFileName; }

    static constexpr ChunkID CHUNK_FILE_NAME = 1;

protected:
    void ClearContents() override;

private:
    std::string sFileName;
};
