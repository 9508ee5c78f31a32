/*
 * Holds a MOD folder name until the command runs, then switches to that MOD and reloads the data,
 * whether or not one was activated.
 */
#include "game/shell/commands/ICChangeMOD.h"

#include "base/Strings.h"
#include "game/shell/IMainLoop.h"
#include "game/shell/commands/ModChange.h"
#include "game/shell/commands/ModFolder.h"
#include "kavio/serial/ValueForms.h"

void CICChangeMOD::Exec(IMainLoop* mainLoop) {
    // Configure stores "mymod\"; ActivateMOD adds its own backslashes and needs the bare "mymod".
    const std::string folder = PlainModFolder(sFolderName);
    // A failed activation changes nothing itself, so the MOD active before is turned off here.
    if (folder.empty() || !ActivateMOD(mainLoop->GetGameFolder(), folder))
        DeactivateMOD();
    ReloadData(mainLoop);
}

void CICChangeMOD::Configure(const char* param) {
    sFolderName.clear();
    if (param == nullptr)
        return;
    sFolderName = param;
    ToLower(sFolderName);
    if (!sFolderName.empty() && sFolderName.back() != '\\')
        sFolderName += '\\';
}

int CICChangeMOD::Serialize(IStructureSaver* saver) {
    SerializeChunk(saver, CHUNK_FOLDER_NAME, sFolderName);
    return 0;
}

void CICChangeMOD::ClearContents() {
    sFolderName.clear();
    CInterfaceCommand::ClearContents();
}
