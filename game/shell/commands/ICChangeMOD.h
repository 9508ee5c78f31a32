#pragma once
// Switches the active MOD, or turns MODs off, and makes the program reload
// everything that depends on the data.

#include <string>

#include "game/shell/commands/InterfaceCommand.h"

constexpr int CLASS_ID_IC_CHANGE_MOD = 0x1001001A;

class CICChangeMOD : public CInterfaceCommand {
public:
    void Exec(IMainLoop* mainLoop) override;
    // The MOD folder name, lower-cased and ending in a backslash; empty (no
    // MOD) for an empty or null text.
    void Configure(const char* param) override;
    int Serialize(IStructureSaver* saver) override;

    const std::string& GetFolderName() const { return sFolderName; }

    static constexpr ChunkID CHUNK_FOLDER_NAME = 1;

protected:
    void ClearContents() override;

private:
    std::string sFolderName;
};
