/*
 * Parses a pause flag and a reason from one text, keeps both through Serialize, and passes them to
 * the main loop when the command runs.
 */
#include "game/shell/commands/ICPauseGame.h"

#include <string>
#include <vector>

#include "base/StringFormat.h"
#include "base/Strings.h"
#include "game/shell/IMainLoop.h"
#include "kavio/serial/ValueForms.h"

void CICPauseGame::Exec(IMainLoop* mainLoop) { mainLoop->Pause(bPause, nReason); }

void CICPauseGame::Configure(const char* param) {
    if (param == nullptr)
        return;
    std::vector<std::string> pieces;
    SplitString(param, pieces, ';');
    // "1;3" pauses for reason 3 and "0;3" resumes for it; "1" alone is one piece and so resumes
    // for -1.
    if (pieces.size() == 2) {
        // An empty first piece is no '0'.
        bPause = pieces[0].c_str()[0] != '0';
        nReason = ParseInt(pieces[1].c_str());
    } else {
        bPause = false;
        nReason = -1;
    }
}

int CICPauseGame::Serialize(IStructureSaver* saver) {
    SerializeChunk(saver, CHUNK_REASON, nReason);
    SerializeChunk(saver, CHUNK_PAUSE, bPause);
    return 0;
}

void CICPauseGame::ClearContents() {
    nReason = 0;
    bPause = false;
    CInterfaceCommand::ClearContents();
}
