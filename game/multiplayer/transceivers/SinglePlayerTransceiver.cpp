/*
 * Calls the AI logic directly for each order and then logs a matching command object. The segment
 * counter ties recording to replay: Record files a command under it, and Segment plays the
 * history's commands of that number before the AI logic steps, so a replayed order lands ahead of
 * the same step. Init or a reading Serialize has to bind the AI logic first; until then orders are
 * refused and segments pass uncounted. PrepareMission decides whether a replay shuts the player's
 * own orders out.
 */
#include "game/multiplayer/transceivers/SinglePlayerTransceiver.h"

#include <string>
#include <vector>

#include "base/GlobalVar.h"
#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/multiplayer/IAILogicCommand.h"
#include "game/multiplayer/commands/GroupCommand.h"
#include "game/multiplayer/commands/RegisterGroupCommand.h"
#include "game/multiplayer/commands/ShowAreasCommand.h"
#include "game/multiplayer/commands/UnitCommand.h"
#include "game/multiplayer/commands/UnregisterGroupCommand.h"
#include "game/multiplayer/messages/ConsoleChannels.h"
#include "game/multiplayer/transceivers/TransceiverServices.h"
#include "game/shell/IGameTimer.h"
#include "game/shell/ISegmentTimer.h"
#include "game/shell/ISingleTimer.h"
#include "kavio/IConsoleBuffer.h"
#include "kavio/IGlobalVars.h"
#include "kavio/serial/ValueForms.h"

namespace {

constexpr ChunkID CHUNK_SINGLE_PLAYER_SEGMENT = 101;
constexpr ChunkID CHUNK_SINGLE_PLAYER_REFUSE = 102;

constexpr int FASTER = 1;

// Single play has one player.
constexpr int LOCAL_PLAYER = 0;

// Nothing else reads the outgoing chat in single play: the lines go to the
// debugger so that the channel does not fill up.
void DrainOutgoingChat() {
    auto* console = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER);
    if (console == nullptr)
        return;
    // The channel holds pairs of a type line and a message line, so each round reads two; the loop
    // ends when no type is left.
    while (const wchar_t* type = console->ReadW(OUTGOING_CHAT_CHANNEL, nullptr)) {
        DebugTrace("Got type: %ls\n", type);
        const wchar_t* message = console->ReadW(OUTGOING_CHAT_CHANNEL, nullptr);
        DebugTrace("Got msg: %ls\n", message != nullptr ? message : L"");
    }
}

}  // namespace

CSinglePlayerTransceiver::~CSinglePlayerTransceiver() = default;

void CSinglePlayerTransceiver::Bind(ISingleton* registry) {
    // Either lookup may find nothing, which is why the users of both pointers test them.
    pAILogic = FindSingleton<IAILogic>(registry, SINGLETON_AI_LOGIC);
    pHistory = FindSingleton<ICommandsHistory>(registry, SINGLETON_COMMANDS_HISTORY);
}

// The timer and the counter restart together, so that a mission's first segment is number 0 in the
// recording and in the replay alike.
void CSinglePlayerTransceiver::RestartSegments() {
    RemoveGlobalVar("MultiplayerGame");
    if (auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER)) {
        timer->GetGameTimer()->Init();
        timer->GetSegmentTimer1()->SetValue(RESTART_SEGMENT_GRID);
    }
    nSegment = 0;
}

void CSinglePlayerTransceiver::Init(ISingleton* registry, int /*kind*/) {
    Bind(registry);
    RestartSegments();
    bRefuse = false;
}

// Keeps the bindings and the refuse flag; only Init also lifts the refusal.
void CSinglePlayerTransceiver::Reset() { RestartSegments(); }

void CSinglePlayerTransceiver::Segment() {
    DrainOutgoingChat();
    auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER);
    if (timer == nullptr)
        return;
    ISegmentTimer* segments = timer->GetSegmentTimer1();
    segments->Update(timer->GetGameTime());
    // The bound is tested before NextSegment, so a frame that reaches it takes no further segment
    // from the timer. With 2500 due, three frames run 1000, 1000 and 500, apart from what falls
    // due meanwhile.
    for (int run = 0; run < MAX_SEGMENTS_PER_FRAME && segments->NextSegment(); ++run) {
        // A suspended AI logic lets the segment pass uncounted, so that the
        // recorded segments stay those of the AI logic's own steps.
        if (!pAILogic || pAILogic->IsSuspended())
            continue;
        // Comes before the step and before the counter moves, because an order given between two
        // frames was recorded under the number of the step that followed it.
        if (pHistory)
            pHistory->PlaySegment(nSegment, this);
        pAILogic->Segment();
        ++nSegment;
    }
}

void CSinglePlayerTransceiver::Record(IAILogicCommand* command) {
    // The history keeps its own reference, or none for a command it does not
    // record; this one ends the command then.
    CRefPtr<IAILogicCommand> held = command;
    if (pHistory)
        pHistory->AddCommand(nSegment, held);
}

GroupID CSinglePlayerTransceiver::RegisterGroup(SGroupUnit* units, int count) {
    // A count of 0 passes even with null units and registers an empty group. The answer 0 means
    // refused.
    if (!Accepts() || count < 0 || (units == nullptr && count > 0))
        return 0;
    const auto group = static_cast<GroupID>(pAILogic->GetNewGroupID());
    std::vector<IRefCount*> objects(static_cast<size_t>(count));
    for (size_t i = 0; i < objects.size(); ++i)
        objects[i] = units[i].object;
    pAILogic->RegisterGroup(objects.data(), count, group);
    // Fills in the ids inside the caller's array, so they can be read only after this call. The
    // command stores ids, since object pointers of this run would mean nothing in a replay.
    pAILogic->UnitsToIDs(units, count);
    std::vector<int32_t> ids(static_cast<size_t>(count));
    for (size_t i = 0; i < ids.size(); ++i)
        ids[i] = units[i].id;
    Record(new CRegisterGroupCommand(ids.data(), count, group));
    return group;
}

void CSinglePlayerTransceiver::UnregisterGroup(int group) {
    if (!Accepts())
        return;
    pAILogic->UnregisterGroup(static_cast<GroupID>(group));
    Record(new CUnregisterGroupCommand(group));
}

void CSinglePlayerTransceiver::GroupCommand(const SUnitOrder* order, int group, bool placeToQueue) {
    if (!Accepts() || order == nullptr)
        return;
    // The AI logic gets the order as the player's; the record keeps it as given.
    SUnitOrder given = *order;
    given.FromAIFlag = false;
    pAILogic->GroupCommand(&given, static_cast<GroupID>(group), placeToQueue);
    Record(new CGroupCommand(*order, static_cast<GroupID>(group), placeToQueue, pAILogic));
}

GroupID CSinglePlayerTransceiver::UnitCommand(const SUnitOrder* order) {
    if (!Accepts() || order == nullptr)
        return 0;
    // The number is drawn once and goes into both the order and the record, so that a replay uses
    // the same group.
    const auto group = static_cast<GroupID>(pAILogic->GetNewGroupID());
    SUnitOrder given = *order;
    given.FromAIFlag = false;
    pAILogic->UnitCommand(&given, group, LOCAL_PLAYER);
    Record(new CUnitCommand(*order, group, LOCAL_PLAYER));
    return group;
}

void CSinglePlayerTransceiver::ShowAreas(int group, int areaType, bool show) {
    if (!Accepts())
        return;
    pAILogic->ShowAreas(group, areaType, show);
    Record(new CShowAreasCommand(group, areaType, show));
}

// Looks at no refuse flag and records nothing, unlike the order operations: a command handed in
// during a replay still takes effect and is not logged a second time.
void CSinglePlayerTransceiver::AddCommand(IAILogicCommand* command) {
    if (command != nullptr && pAILogic)
        command->Execute(pAILogic);
}

void CSinglePlayerTransceiver::TogglePause() { PostInputMessage(MESSAGE_TOGGLE_PAUSE); }

void CSinglePlayerTransceiver::ChangeSpeed(int direction) {
    // Any direction other than 1 means slower, 0 included.
    PostInputMessage(direction == FASTER ? MESSAGE_FASTER : MESSAGE_SLOWER);
}

bool CSinglePlayerTransceiver::PrepareMission() {
    // The answer is also the flag: true means that a replay plays and Accepts turns the player's
    // orders away until Init, or a PrepareMission without a replay.
    bRefuse = GetGlobalVarInt("History.Playing", 0) != 0;
    return bRefuse;
}

int CSinglePlayerTransceiver::Serialize(IStructureSaver* saver) {
    // Only the counter and the flag are saved, so the pointers have to be looked up again on
    // reading.
    if (saver->IsReading())
        Bind(GetKavioBinding().pSingleton);
    SerializeChunk(saver, CHUNK_SINGLE_PLAYER_SEGMENT, nSegment);
    SerializeChunk(saver, CHUNK_SINGLE_PLAYER_REFUSE, bRefuse);
    return 0;
}

void CSinglePlayerTransceiver::ClearContents() {
    // With the AI logic gone Accepts is false, so late orders do nothing.
    pAILogic.Reset();
    pHistory.Reset();
    nSegment = 0;
    bRefuse = false;
}
