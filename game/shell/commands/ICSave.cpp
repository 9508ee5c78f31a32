/*
 * Splits its text into a file name and a force flag and passes both to SaveGame when the command
 * runs.
 */
#include "game/shell/commands/ICSave.h"

#include <vector>

#include "base/StringFormat.h"
#include "base/Strings.h"
#include "game/shell/saves/SavedGames.h"
#include "kavio/serial/ValueForms.h"

void CICSave::Exec(IMainLoop* mainLoop) { SaveGame(mainLoop, sFileName, bForce); }

void CICSave::Configure(const char* param) {
    if (param == nullptr)
        return;
    std::vector<std::string> pieces;
    SplitString(param, pieces, ';');
    if (pieces.size() == 2) {
        sFileName = pieces[0];
        // "quick;1" gives the name "quick" and a forced save.
        bForce = ParseInt(pieces[1].c_str()) != 0;
    } else {
        // "a;b;1" has three pieces, so all of it becomes the name and the force flag keeps its
        // value.
        sFileName = param;
    }
}

int CICSave::Serialize(IStructureSaver* saver) {
    SerializeChunk(saver, CHUNK_FILE_NAME, sFileName);
    SerializeChunk(saver, CHUNK_TIME, nTime);
    return 0;
}

void CICSave::ClearContents() {
    sFileName.clear();
    bForce = false;
    CInterfaceCommand::ClearContents();
}
