// Reads arbitrary bytes as the commands history's chunks in a saved game,
// through the common factory that holds the program's classes. The loaded
// replay is then played segment by segment on a single-player game whose AI
// logic knows the units of the seeds, the recorded commands are run and
// written in their replay and network forms, and the history is saved
// again, as the next save of the game does. Each run has a console of its
// own, so that the lines the commands report go with the run.

#include <cstddef>
#include <cstdint>

#include "game/scenario/IPlayerScenarioInfo.h"
#include "game/scenario/IPlayerScenarioInfoIterator.h"
#include "kavio/serial/StructureSaver2.h"
#include "kavio/services/ConsoleBuffer.h"
#include "tests/game/multiplayer/TransceiverTestSupport.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/TreeTestSupport.h"

namespace {

// The units the seeds' commands name.
constexpr int KNOWN_UNITS = 2;

void WriteCommandForms(IAILogicCommand* command) {
    WriteTree([&](IDataTree* tree) { command->SerializeTree(tree); });
    CRefPtr<IDataStream> stream = new CMemFileStream;
    command->Write(stream);
}

void WalkPlayers(IScenarioTracker* tracker) {
    if (tracker == nullptr)
        return;
    CRefPtr<IPlayerScenarioInfoIterator> players = tracker->CreatePlayersIterator();
    for (; players && !players->IsEnd(); players->Next())
        players->GetInfo()->GetSide();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 0x7FFFFFFF)
        return 0;
    CRefPtr<CConsoleBuffer> lines = new CConsoleBuffer;
    CRegistrySlot console(SINGLETON_CONSOLE_BUFFER, lines);
    CSinglePlayerGame game;
    for (int i = 0; i < KNOWN_UNITS; ++i)
        game.pLogic->AddObject();
    CRefPtr<CCommandsHistory> saved = new CCommandsHistory;
    saved->Serialize(CRefPtr<IStructureSaver>(new CStructureSaver2(
        MemoryStream(data, size), SSM_READ, nullptr, CommonFactoryWithGameClasses(), nullptr)));

    for (const auto& [segment, commands] : saved->GetLoaded())
        saved->PlaySegment(segment, game.pTransceiver);
    for (const auto& [segment, commands] : saved->GetRecorded()) {
        for (const CRefPtr<IAILogicCommand>& command : commands) {
            command->Execute(game.pLogic);
            WriteCommandForms(command);
        }
    }
    for (int i = -1; i <= saved->GetNumPlayers(); ++i) {
        saved->GetPlayerLogicID(i);
        saved->GetPlayerSide(i);
    }
    WalkPlayers(saved->GetScenarioSnapshot());
    SaveObject(saved);
    return 0;
}
