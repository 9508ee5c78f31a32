/*
 * Carries one flag, parsed from text or restored through Serialize, to the main loop when the
 * command runs.
 */
#include "game/shell/commands/ICEnableMessageProcessing.h"

#include "base/StringFormat.h"
#include "game/shell/IMainLoop.h"
#include "kavio/serial/ValueForms.h"

void CICEnableMessageProcessing::Exec(IMainLoop* mainLoop) { mainLoop->EnableMessageProcessing(bEnable); }

void CICEnableMessageProcessing::Configure(const char* param) {
    // A null text keeps the flag, which ClearContents sets to true; "0" makes it false.
    if (param != nullptr)
        bEnable = ParseInt(param) != 0;
}

int CICEnableMessageProcessing::Serialize(IStructureSaver* saver) {
    SerializeChunk(saver, CHUNK_ENABLE, bEnable);
    return 0;
}

void CICEnableMessageProcessing::ClearContents() {
    bEnable = true;
    CInterfaceCommand::ClearContents();
}
