/*
 * Reads a message number and its parameter from text and posts them to the input module when the
 * command runs; the main loop is not used.
 */
#include "game/shell/commands/ICSendCommand.h"

#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "base/Strings.h"
#include "kavio/serial/ValueForms.h"
#include "outside/input/IInput.h"

void CICSendCommand::Exec(IMainLoop* /*mainLoop*/) {
    if (auto* input = FindSingleton<IInput>(SINGLETON_INPUT))
        input->PostMessage(nMessageID, nMessageParam);
}

void CICSendCommand::Configure(const char* param) {
    if (param == nullptr)
        return;
    std::vector<std::string> pieces;
    SplitString(param, pieces, ':');
    // "7:2" posts message 7 with parameter 2, while "7" leaves the parameter as it was; pieces
    // after the second are ignored.
    if (!pieces.empty())
        nMessageID = ParseInt(pieces[0].c_str());
    if (pieces.size() > 1)
        nMessageParam = ParseInt(pieces[1].c_str());
}

int CICSendCommand::Serialize(IStructureSaver* saver) {
    SerializeChunk(saver, CHUNK_MESSAGE_ID, nMessageID);
    SerializeChunk(saver, CHUNK_MESSAGE_PARAM, nMessageParam);
    return 0;
}

void CICSendCommand::ClearContents() {
    // The same values as the field initialisers, so a cleared command equals a new one.
    nMessageID = -1;
    nMessageParam = -1;
    CInterfaceCommand::ClearContents();
}
