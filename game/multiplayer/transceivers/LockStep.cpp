// The lock-step of CMultiPlayerTransceiver: the frame, the game records of
// the other players, and the segments with their block boundaries.

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

#include "base/GlobalVar.h"
#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/map/checksum/MapCheckSum.h"
#include "game/multiplayer/commands/ControlSumCheckCommand.h"
#include "game/multiplayer/messages/ConsoleChannels.h"
#include "game/multiplayer/playing/GamePlaying.h"
#include "game/multiplayer/transceivers/CheckSumComparison.h"
#include "game/multiplayer/transceivers/MultiPlayerTransceiver.h"
#include "game/multiplayer/transceivers/SinglePlayerTransceiver.h"
#include "game/multiplayer/transceivers/TransceiverServices.h"
#include "game/shell/IGameTimer.h"
#include "game/shell/IMainLoop.h"
#include "game/shell/ISegmentTimer.h"
#include "kavio/IConsoleBuffer.h"
#include "kavio/IDataStream.h"
#include "kavio/IGlobalVars.h"
#include "outside/screens/IInterface.h"
#include "platform/crt/Float.h"

namespace {

// The command that posts a main loop's message.
constexpr int CLASS_ID_IC_SEND_COMMAND = 0x10010017;
// Speed steps of one record or replay, and the speed steps and pauses that
// one player's records post in one frame: the game timer keeps far fewer,
// and a replay file or a packet full of records must not flood the main
// loop's queue.
constexpr int64_t MAX_SPEED_STEPS = 100;
// The most orders of one player's block: far above what a player gives. The
// rest is dropped alike on every machine that receives the block.
constexpr size_t MAX_BLOCK_COMMANDS = 4096;

using CRecord = IMultiplayer::CCommand;

// Every machine must compute the commands and the AI logic's steps alike.
void SetLockStepFloatControl() { _controlfp(MAP_CHECKSUM_FLOAT_CONTROL, MAP_CHECKSUM_FLOAT_CONTROL_MASK); }

// Posts one message per step, the sign choosing the direction: -3 posts MESSAGE_SLOWER three
// times, 0 posts nothing.
void QueueSpeedSteps(int steps) {
    auto* mainLoop = FindSingleton<IMainLoop>(SINGLETON_MAIN_LOOP);
    if (mainLoop == nullptr)
        return;
    const std::string message = FormatString("%d", steps >= 0 ? MESSAGE_FASTER : MESSAGE_SLOWER);
    // Widened to 64 bits before the absolute value is taken, since the smallest 32-bit number has
    // no positive counterpart in 32 bits.
    const int64_t count = std::min(std::abs(static_cast<int64_t>(steps)), MAX_SPEED_STEPS);
    for (int64_t i = 0; i < count; ++i)
        mainLoop->Command(CLASS_ID_IC_SEND_COMMAND, message.c_str());
}

// The command goes out even when the map's name is not set, with an empty string in its place.
void OpenMissionScreen() {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    const char* map = vars != nullptr ? vars->GetVar("Multiplayer.MapName") : nullptr;
    if (auto* mainLoop = FindSingleton<IMainLoop>(SINGLETON_MAIN_LOOP))
        mainLoop->Command(CLASS_ID_CUSTOM_MISSION_COMMAND, map != nullptr ? map : "");
}

// A checksum filed under another player than its sender would count as that
// player's, and a false one ends his game as out of sync.
bool IsForeignCheckSum(const IAILogicCommand* command, int sender) {
    // The cast gives null for a command of another class, which therefore never counts as foreign.
    const auto* checkSum = dynamic_cast<const CControlSumCheckCommand*>(command);
    return checkSum != nullptr && checkSum->GetPlayer() != sender;
}

}  // namespace

// One frame: the manager and its records first, then the lag and time-out keepers, then the
// segments that are due. A replay skips the manager's part and takes its orders from the history
// in RunBoundary.
void CMultiPlayerTransceiver::Segment() {
    // This reference keeps the manager alive to the end of the frame, even if a step below resets
    // pMultiplayer.
    const CRefPtr<IMultiplayer> manager = pMultiplayer;
    if (!manager)
        return;
    SetLockStepFloatControl();
    if (!oLockStep.replaying && manager->GetState() != MULTIPLAYER_STATE_GAME_PLAYING)
        bStarted = false;
    // Taken before the records are read, because a start record sets bStarted through
    // PrepareMission.
    const bool wasStarted = bStarted;
    if (!oLockStep.replaying) {
        manager->Segment();
        ReceiveRecords();
        RelayChat();
    }
    // A game started by a record of this frame runs from the next frame on.
    if (!wasStarted || !bStarted)
        return;
    // Asked again because the manager's own step and the records just handled may have changed its
    // state since the first check.
    if (!oLockStep.replaying && manager->GetState() != MULTIPLAYER_STATE_GAME_PLAYING)
        return;
    // The speed is applied once per replay, in the first frame that gets this far; PrepareMission
    // clears the flag for the next one.
    if (oLockStep.replaying && !oLockStep.speedApplied) {
        QueueSpeedSteps(GetGlobalVarInt("Multiplayer.GameSpeed", 0));
        oLockStep.speedApplied = true;
    }
    oLagKeeper.ReportLag(oLockStep.players);
    oTimeOutKeeper.Update();
    if (auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER))
        RunDueSegments(timer);
}

// The message allowances are cleared once per frame and not per record, so the cap holds for all
// the records of a player together.
void CMultiPlayerTransceiver::ReceiveRecords() {
    vFrameMessages.fill(0);
    // The member is read anew on each turn, as handling a record may have cleared it.
    while (CRecord* record = pMultiplayer ? pMultiplayer->ReceiveGamePacket() : nullptr) {
        const CRefPtr<CRecord> held = record;
        HandleRecord(*record);
    }
}

// Records pass three gates: the sender must be in the game unless the record is a start; a start
// or an alive record counts even while no game runs; the rest need bStarted.
void CMultiPlayerTransceiver::HandleRecord(const CRecord& record) {
    const int player = record.player;
    // Only the start names nobody; a record of a player who has no list in
    // the ring or is out of the game is nobody's.
    if (record.kind != CRecord::KIND_GAME_START &&
        (player >= oLockStep.playersInMap || !oLockStep.players.IsInGame(player)))
        return;
    if (record.kind == CRecord::KIND_GAME_START) {
        PrepareMission();
        OpenMissionScreen();
        return;
    }
    if (record.kind == CRecord::KIND_ALIVE) {
        oLagKeeper.Heard(oLockStep.players, player);
        return;
    }
    if (!bStarted)
        return;
    switch (record.kind) {
        case CRecord::KIND_BLOCK_END:
            ReceiveBlockEnd(player);
            break;
        case CRecord::KIND_PLAYER_LEFT:
            if (player != oLockStep.players.ourPlayer)
                DropPlayer(player);
            break;
        // The commands wait in one list that does not note their sender. The next block end
        // decides whose they are, so the commands of two players must not mix before it.
        case CRecord::KIND_AI_LOGIC_COMMAND:
            if (auto* command = dynamic_cast<IAILogicCommand*>(record.payload.Get());
                command != nullptr && oLockStep.pending.size() < MAX_BLOCK_COMMANDS)
                oLockStep.pending.emplace_back(command);
            break;
        // A parameter of 1 starts the lag and any other value ends it. Once we are out of sync
        // these records are ignored.
        case CRecord::KIND_LAG_STATE:
            if (!oLockStep.outOfSync)
                oLagKeeper.SetLag(oLockStep.players, player, record.parameter == 1);
            break;
        // A pause takes one message from the allowance that the speed steps share; with nothing
        // left the toggle is dropped.
        case CRecord::KIND_PAUSE:
            if (TakeFrameMessages(player, 1) == 1)
                PostInputMessage(MESSAGE_TOGGLE_PAUSE);
            break;
        case CRecord::KIND_SPEED_CHANGE: {
            // The allowance counts steps without their sign, which is put back afterwards: with 70
            // already taken, a record of -50 is granted 30 and posts 30 slower steps.
            const int64_t steps = TakeFrameMessages(player, std::abs(static_cast<int64_t>(record.parameter)));
            QueueSpeedSteps(static_cast<int>(record.parameter >= 0 ? steps : -steps));
            break;
        }
        case CRecord::KIND_TIME_OUT:
            if (record.parameter != 0)
                oTimeOutKeeper.StartTimeOut(player);
            else
                oTimeOutKeeper.EndTimeOut(false);
            break;
        default:
            break;
    }
}

// Grants what is left of the player's allowance: after 70, a wish for 50 gets 30 and the next one
// 0. `wanted` must not be negative, and `player` must be a valid number, which HandleRecord has
// checked through IsInGame.
int64_t CMultiPlayerTransceiver::TakeFrameMessages(int player, int64_t wanted) {
    int64_t& taken = vFrameMessages[static_cast<size_t>(player)];
    const int64_t granted = std::min(wanted, MAX_SPEED_STEPS - taken);
    taken += granted;
    return granted;
}

// A block end carries no segment number here; it is counted. Each end moves the player's last
// boundary on by one block length, so with a start of -5 and a length of 5 the ends land on 0, 5
// and 10. A lost or doubled end would shift all his later blocks.
void CMultiPlayerTransceiver::ReceiveBlockEnd(int player) {
    int32_t& last = oLockStep.lastBlockSegments[static_cast<size_t>(player)];
    // A saved game may start the count anywhere: it wraps rather than overflows.
    last = static_cast<int32_t>(static_cast<uint32_t>(last) + static_cast<uint32_t>(oLockStep.blockLength));
    const int slot = SlotOf(last);
    if (CCommandList* list = FindList(slot, player)) {
        std::ranges::remove_copy_if(oLockStep.pending, std::back_inserter(*list),
                                    [player](const CRefPtr<IAILogicCommand>& command) {
                                        return IsForeignCheckSum(command.Get(), player);
                                    });
    }
    // Emptied even when the player has no list, or his commands would join the next player's
    // block.
    oLockStep.pending.clear();
    // RunBoundary waits for this bit, so a block without commands still has to set it.
    oLockStep.players.receivedMasks[static_cast<size_t>(slot)] |= SLockStepPlayers::Bit(player);
    oLagKeeper.Heard(oLockStep.players, player);
}

// Lines come in pairs, the target and then the text; a target without a text sends an empty one.
void CMultiPlayerTransceiver::RelayChat() {
    auto* console = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER);
    if (console == nullptr || !pMultiplayer)
        return;
    while (const wchar_t* line = console->ReadW(OUTGOING_CHAT_CHANNEL, nullptr)) {
        // Copied before the second read, so that the target does not depend on how long the
        // console keeps its line.
        const std::wstring target = line;
        const wchar_t* text = console->ReadW(OUTGOING_CHAT_CHANNEL, nullptr);
        pMultiplayer->SendChat(target, text != nullptr ? text : L"");
    }
}

void CMultiPlayerTransceiver::RunDueSegments(IGameTimer* timer) {
    ISegmentTimer* segments = timer->GetSegmentTimer1();
    if (segments == nullptr)
        return;
    // The cap is tested first, so Update is not asked about a segment that this frame would not
    // run.
    for (int run = 0; run < MAX_SEGMENTS_PER_FRAME && segments->Update(timer->GetGameTime()); ++run) {
        // On a missing block the segment number stays as it is, and the code after the loop, which
        // could lift the pause, is skipped.
        if (!RunSegment(timer, segments))
            return;
        oLockStep.segment = static_cast<int32_t>(static_cast<uint32_t>(oLockStep.segment) + 1u);
    }
    oLagKeeper.KeepAlive(oLockStep.players, oLockStep.segment);
    // RunBoundary lifts the pause only when Update finds a segment due. Here it is lifted once the
    // last block is in, even if the loop ran nothing because the game time stands still.
    const int executed = SlotOf(static_cast<int64_t>(oLockStep.ringPosition) - oLockStep.latency);
    if (oLockStep.players.receivedMasks[static_cast<size_t>(executed)] == oLockStep.players.playerMask)
        timer->PauseGame(false, PAUSE_REASON_MISSING_BLOCK);
}

// Orders run a latency after the boundary they were filed under. With a block length of 5 and a
// latency of 10, segment 20 runs the orders of 10 and is a boundary, while 21 only steps the AI
// logic.
bool CMultiPlayerTransceiver::RunSegment(IGameTimer* timer, ISegmentTimer* segments) {
    const int64_t executed = static_cast<int64_t>(oLockStep.segment) - oLockStep.latency;
    if (executed % oLockStep.blockLength == 0)
        return RunBoundary(timer, segments);
    segments->NextSegment();
    StepAILogic();
    return true;
}

// Returns false, with nothing executed or advanced, while a player's block is missing; the same
// boundary is then tried again in a later frame.
bool CMultiPlayerTransceiver::RunBoundary(IGameTimer* timer, ISegmentTimer* segments) {
    SLockStep& lockStep = oLockStep;
    // The difference may be negative: at segment 130 the ring position is 2, and a latency of 10
    // gives -8, which SlotOf turns into 120.
    const int slot = SlotOf(static_cast<int64_t>(lockStep.ringPosition) - lockStep.latency);
    // Only players still in the game are waited for, so dropping a player frees a boundary that
    // lacked his block alone.
    const int missing =
        lockStep.players.playerMask & ~lockStep.players.receivedMasks[static_cast<size_t>(slot)];
    if (!lockStep.replaying && missing != 0) {
        // The segment stays due, and the game time stands still meanwhile.
        timer->PauseGame(true, PAUSE_REASON_MISSING_BLOCK);
        // Both calls are needed here, as RunDueSegments returns before its own KeepAlive when this
        // method fails.
        oLagKeeper.CheckLag(lockStep.players);
        oLagKeeper.KeepAlive(lockStep.players, lockStep.segment);
        return false;
    }
    // With a latency of 10 and a block length of 5 the start phase is announced at the boundaries
    // 10, 15 and 20.
    const int64_t segment = lockStep.segment;
    if (pAILogic && segment >= lockStep.latency && segment <= 2 * static_cast<int64_t>(lockStep.latency))
        pAILogic->OnStartPhase();
    timer->PauseGame(false, PAUSE_REASON_MISSING_BLOCK);
    // A replay's orders enter through AddCommand like the player's own.
    if (pHistory && segment >= lockStep.blockLength) {
        // Plays the whole block that ends here: at segment 20 with a length of 5, the segments 16
        // to 20.
        for (int64_t played = segment - lockStep.blockLength + 1; played <= segment; ++played)
            pHistory->PlaySegment(static_cast<int>(played), this);
    }
    if (!lockStep.replaying)
        SendBlock();
    // The history gets the boundary the orders were filed under, not the one that runs them.
    // Orders run at 30 with a latency of 10 are kept as 20, where a replay files them again.
    ExecuteSlot(slot, static_cast<int>(segment - lockStep.latency));
    // The slot serves again 128 segments later and must then count as missing until new blocks
    // arrive.
    lockStep.players.receivedMasks[static_cast<size_t>(slot)] = 0;
    segments->NextSegment();
    // Comes after ExecuteSlot, as the checksums travel as commands of the slot.
    if (!lockStep.replaying && !lockStep.outOfSync)
        CompareCheckSums(lockStep.players.ourPlayer);
    StepAILogic();
    return true;
}

// Closes our block. The orders are already in the stream through AddCommand; the waiting checksums
// join them before the end byte is written, so they belong to this block.
void CMultiPlayerTransceiver::SendBlock() {
    SLockStepPlayers& players = oLockStep.players;
    auto* console = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER);
    if (!oLockStep.outOfSync && console != nullptr) {
        while (const char* line = console->Read(CHECK_SUM_CHANNEL, nullptr)) {
            const auto checkSum = static_cast<uint32_t>(std::strtoul(line, nullptr, 10));
            AddCommand(CRefPtr<IAILogicCommand>(new CControlSumCheckCommand(players.ourPlayer, checkSum)));
        }
    }
    if (pStream && pMultiplayer) {
        const uint8_t blockEnd = GAME_PACKET_BLOCK_END;
        pStream->Write(&blockEnd, sizeof(blockEnd));
        pMultiplayer->BroadcastGamePacket(pStream);
        // The stream is reused, and without this the next block would repeat these orders.
        pStream->SetSize(0);
    }
    // Our own block does not come back as a record through this path, so its bit is set here. For
    // a player number that names nobody the bit is 0 and nothing changes.
    players.receivedMasks[static_cast<size_t>(oLockStep.ringPosition)] |=
        SLockStepPlayers::Bit(players.ourPlayer);
    // The test guards the index, as ourPlayer may be -1.
    if (SLockStepPlayers::Bit(players.ourPlayer) != 0)
        oLockStep.lastBlockSegments[static_cast<size_t>(players.ourPlayer)] = oLockStep.segment;
    oLagKeeper.Heard(players, players.ourPlayer);
}

// Runs the lists by rising player number and each list in the order it was filed. Every machine
// must keep this order, or their games drift apart.
void CMultiPlayerTransceiver::ExecuteSlot(int slot, int segment) {
    SetLockStepFloatControl();
    std::vector<CCommandList>& lists = oLockStep.ring[static_cast<size_t>(slot)];
    for (size_t player = 0; player < lists.size(); ++player) {
        // Taken out first: a command may queue another while it runs.
        CCommandList commands;
        commands.swap(lists[player]);
        for (const CRefPtr<IAILogicCommand>& command : commands) {
            if (pAILogic)
                command->Execute(pAILogic);
            if (pHistory)
                pHistory->AddCommand(segment, command);
        }
    }
}

// Moves the ring position on with each segment run, while RunDueSegments raises the segment
// number; the two must advance together.
void CMultiPlayerTransceiver::StepAILogic() {
    SetLockStepFloatControl();
    if (pAILogic)
        pAILogic->Segment();
    oLockStep.ringPosition = SlotOf(oLockStep.ringPosition + 1);
}
