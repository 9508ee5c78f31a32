#include "game/shell/commands/ICChangeMOD.h"

#include "base/Strings.h"
#include "kavio/serial/ValueForms.h"

void CICChangeMOD::Exec(IMainLoop* /*mainLoop*/) {}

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
