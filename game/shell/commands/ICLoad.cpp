/*
 * Keeps a file name from Configure or Serialize and hands it to LoadGame when the command runs.
 */
#include "game/shell/commands/ICLoad.h"

#include "game/shell/saves/SavedGames.h"
#include "kavio/serial/ValueForms.h"

void CICLoad::Exec(IMainLoop* mainLoop) { LoadGame(mainLoop, sFileName); }

void CICLoad::Configure(const char* param) {
    // A null text leaves the earlier name in place.
    if (param != nullptr)
        sFileName = param;
}

int CICLoad::Serialize(IStructureSaver* saver) {
    SerializeChunk(saver, CHUNK_FILE_NAME, sFileName);
    return 0;
}

void CICLoad::ClearContents() {
    sFileName.clear();
    CInterfaceCommand::ClearContents();
}
