// The saved form of CMultiPlayerTransceiver. A saved game is a file players
// share: reading takes the whole state aside, checks every count against its
// chunk and every size against its table, lets only AI-logic commands into
// the ring and the pending list, and keeps the state it had, and the
// program's checksum lists, when anything is refused.

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "base/KavioBinding.h"
#include "base/SavedStrings.h"
#include "base/StringFormat.h"
#include "game/multiplayer/commands/CheckSumLists.h"
#include "game/multiplayer/commands/CommandTypes.h"
#include "game/multiplayer/transceivers/MultiPlayerTransceiver.h"
#include "kavio/IDataStream.h"
#include "kavio/serial/ValueForms.h"

namespace {

constexpr ChunkID CHUNK_LATENCY = 1;
constexpr ChunkID CHUNK_GAMING_PLAYERS = 2;
constexpr ChunkID CHUNK_RING_POSITION = 3;
constexpr ChunkID CHUNK_OUR_PLAYER = 4;
constexpr ChunkID CHUNK_RECEIVED_MASKS = 5;
constexpr ChunkID CHUNK_PLAYER_MASK = 6;
constexpr ChunkID CHUNK_RING = 7;
constexpr ChunkID CHUNK_CURRENT_SEGMENT = 9;
constexpr ChunkID CHUNK_LAST_HEARD = 11;
constexpr ChunkID CHUNK_LAST_LAG_CHECK = 12;
constexpr ChunkID CHUNK_LAG_FLAGS = 13;
constexpr ChunkID CHUNK_PLAYERS_IN_MAP = 16;
constexpr ChunkID CHUNK_BLOCK_LENGTH = 17;
constexpr ChunkID CHUNK_LAST_BLOCK_SEGMENTS = 18;
constexpr ChunkID CHUNK_REPLAYING = 19;
constexpr ChunkID CHUNK_DROP_BY_LAG_TIME = 20;
constexpr ChunkID CHUNK_NOT_CONNECTED = 21;
constexpr ChunkID CHUNK_NOT_CONNECTED_COUNT = 22;
constexpr ChunkID CHUNK_OUT_OF_SYNC = 23;
constexpr ChunkID CHUNK_GAME_TIME = 24;
constexpr ChunkID CHUNK_SPEED_APPLIED = 25;
constexpr ChunkID CHUNK_PENDING = 26;
// Inside the ring: the lists per slot, the slots, then every list in slot
// order, each slot's lists in player order.
constexpr ChunkID CHUNK_RING_LISTS = 1;
constexpr ChunkID CHUNK_RING_SLOTS = 2;
constexpr ChunkID CHUNK_RING_LIST = 3;
// Inside a list: one object reference per command.
constexpr ChunkID CHUNK_LIST_COMMAND = 1;

constexpr int SERIALIZE_REFUSED = -1;

using CCommandList = CMultiPlayerTransceiver::CCommandList;

IAILogicCommand* AsLockStepCommand(IRefCount* object) {
    // A ring or a pending list holds the AI-logic commands alone, as a replay does.
    return IsAILogicCommandClass(GetCommonClassID(object)) ? dynamic_cast<IAILogicCommand*>(object) : nullptr;
}

// Reading answers false unless the chunk is there with exactly the value's
// size: a value the lock-step cannot do without is never read as zeros.
template <class T>
bool SerializeExact(IStructureSaver* saver, ChunkID id, T& value) {
    if (saver->IsReading() && saver->GetChunkLength(id) != static_cast<int>(sizeof(T)))
        return false;
    saver->DataChunk(id, &value, sizeof(T));
    return true;
}

// Chunk 1 the count, chunk 2 the values as one raw block, left out when
// there are none. Reading refuses more than `most` values and a block of
// another size than the count gives; a missing chunk keeps the values.
template <class T>
bool SerializeRawVector(IStructureSaver* saver, ChunkID id, std::vector<T>& values, size_t most) {
    if (!saver->StartChunk(id))
        return true;
    bool valid = true;
    if (!saver->IsReading()) {
        WriteCountedBytes(
            saver, std::string_view(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T)),
            sizeof(T), EMPTY_BYTES_LEFT_OUT);
    } else {
        int32_t count = 0;
        valid =
            SerializeExact(saver, CHUNK_COUNT, count) && count >= 0 && static_cast<size_t>(count) <= most &&
            (count == 0 || saver->GetChunkLength(CHUNK_COUNTED_BYTES) == count * static_cast<int>(sizeof(T)));
        if (valid) {
            values.assign(static_cast<size_t>(count), T{});
            if (count > 0)
                saver->DataChunk(CHUNK_COUNTED_BYTES, values.data(), count * static_cast<int>(sizeof(T)));
        }
    }
    saver->FinishChunk();
    return valid;
}

// Reading refuses an element that is no AI-logic command, or one named more
// often than its count word can hold; a missing chunk keeps the list.
bool SerializeCommandList(IStructureSaver* saver, ChunkID id, CCommandList& list) {
    if (!saver->StartChunk(id))
        return true;
    bool valid = true;
    if (!saver->IsReading()) {
        for (const CRefPtr<IAILogicCommand>& command : list) {
            saver->StartChunk(CHUNK_LIST_COMMAND);
            saver->StoreObject(command);
            saver->FinishChunk();
        }
    } else {
        list.clear();
        const int count = saver->CountChunks(CHUNK_LIST_COMMAND);
        for (int i = 1; valid && i <= count; ++i) {
            saver->SetChunkCounter(i);
            valid = saver->StartChunk(CHUNK_LIST_COMMAND);
            if (!valid)
                break;
            IAILogicCommand* command = AsLockStepCommand(saver->LoadObject());
            valid = command != nullptr && HasRoomToRead(command, REF_ORDINARY);
            if (valid)
                list.emplace_back(command);
            else if (command != nullptr)
                DebugTrace(
                    "Saved game: the transceiver names a command more often than it can be held - its state "
                    "is kept\n");
            saver->FinishChunk();
        }
    }
    saver->FinishChunk();
    return valid;
}

// Reading refuses more than LOCK_STEP_PLAYERS lists per slot, more than
// RING_SLOTS slots and any other number of lists than the sizes give.
bool SerializeRing(IStructureSaver* saver, CMultiPlayerTransceiver::CCommandRing& ring) {
    if (!saver->StartChunk(CHUNK_RING))
        return true;
    auto lists = static_cast<int32_t>(ring.empty() ? 0 : ring.front().size());
    auto slots = static_cast<int32_t>(ring.size());
    bool valid = SerializeExact(saver, CHUNK_RING_LISTS, lists) &&
                 SerializeExact(saver, CHUNK_RING_SLOTS, slots) && lists >= 0 && lists <= LOCK_STEP_PLAYERS &&
                 slots >= 0 && slots <= RING_SLOTS;
    if (valid && saver->IsReading()) {
        valid = saver->CountChunks(CHUNK_RING_LIST) == slots * lists;
        if (valid)
            ring.assign(static_cast<size_t>(slots), std::vector<CCommandList>(static_cast<size_t>(lists)));
    }
    for (int i = 0; valid && i < slots * lists; ++i) {
        saver->SetChunkCounter(i + 1);
        valid = SerializeCommandList(saver, CHUNK_RING_LIST,
                                     ring[static_cast<size_t>(i / lists)][static_cast<size_t>(i % lists)]);
    }
    saver->FinishChunk();
    return valid;
}

// Both directions; false when reading met a damaged count, size or class.
bool SerializeLockStep(IStructureSaver* saver, CMultiPlayerTransceiver::SLockStep& lockStep) {
    SLockStepPlayers& players = lockStep.players;
    bool valid = SerializeExact(saver, CHUNK_LATENCY, lockStep.latency);
    SerializeChunk(saver, CHUNK_GAMING_PLAYERS, lockStep.gamingPlayers);
    valid &= SerializeExact(saver, CHUNK_RING_POSITION, lockStep.ringPosition);
    valid &= SerializeExact(saver, CHUNK_OUR_PLAYER, players.ourPlayer);
    valid &= SerializeRawVector(saver, CHUNK_RECEIVED_MASKS, players.receivedMasks, RING_SLOTS);
    valid &= SerializeExact(saver, CHUNK_PLAYER_MASK, players.playerMask);
    valid &= SerializeRing(saver, lockStep.ring);
    valid &= SerializeExact(saver, CHUNK_CURRENT_SEGMENT, lockStep.segment);
    valid &= SerializeRawVector(saver, CHUNK_LAST_HEARD, players.lastHeard, LOCK_STEP_PLAYERS);
    SerializeChunk(saver, CHUNK_LAST_LAG_CHECK, players.lastLagCheck);
    valid &= SerializeRawVector(saver, CHUNK_LAG_FLAGS, players.lagFlags, LOCK_STEP_PLAYERS);
    valid &= SerializeExact(saver, CHUNK_PLAYERS_IN_MAP, lockStep.playersInMap);
    valid &= SerializeExact(saver, CHUNK_BLOCK_LENGTH, lockStep.blockLength);
    valid &= SerializeRawVector(saver, CHUNK_LAST_BLOCK_SEGMENTS, lockStep.lastBlockSegments, RING_SLOTS);
    SerializeChunk(saver, CHUNK_REPLAYING, lockStep.replaying);
    SerializeChunk(saver, CHUNK_DROP_BY_LAG_TIME, players.dropByLagTime);
    valid &= SerializeRawVector(saver, CHUNK_NOT_CONNECTED, players.notConnected, LOCK_STEP_PLAYERS);
    SerializeChunk(saver, CHUNK_NOT_CONNECTED_COUNT, players.notConnectedCount);
    SerializeChunk(saver, CHUNK_OUT_OF_SYNC, lockStep.outOfSync);
    SerializeChunk(saver, CHUNK_GAME_TIME, lockStep.gameTime);
    SerializeChunk(saver, CHUNK_SPEED_APPLIED, lockStep.speedApplied);
    valid &= SerializeCommandList(saver, CHUNK_PENDING, lockStep.pending);
    return valid;
}

}  // namespace

bool CMultiPlayerTransceiver::SLockStep::Normalize() {
    // Our player is a player number, or none (-1) before a mission; the ring
    // position always follows the segment counter.
    if (playersInMap < 0 || playersInMap > LOCK_STEP_PLAYERS || blockLength < 1 ||
        blockLength >= RING_SLOTS || !RunsWithLatency(latency) || ringPosition != SlotOf(segment) ||
        (players.ourPlayer != -1 && SLockStepPlayers::Bit(players.ourPlayer) == 0))
        return false;
    players.receivedMasks.resize(RING_SLOTS, 0);
    players.lastHeard.resize(LOCK_STEP_PLAYERS, NEVER_HEARD);
    players.lagFlags.resize(LOCK_STEP_PLAYERS, 0);
    players.notConnected.resize(LOCK_STEP_PLAYERS, 0);
    lastBlockSegments.resize(RING_SLOTS, -blockLength);
    ring.resize(RING_SLOTS);
    for (std::vector<CCommandList>& slot : ring)
        slot.resize(static_cast<size_t>(playersInMap));
    players.playerMask &= MapMask();
    return true;
}

int CMultiPlayerTransceiver::Serialize(IStructureSaver* saver) {
    if (!saver->IsReading()) {
        SerializeLockStep(saver, oLockStep);
        return 0;
    }
    pAILogic = FindSingleton<IAILogic>(SINGLETON_AI_LOGIC);
    pHistory = FindSingleton<ICommandsHistory>(SINGLETON_COMMANDS_HISTORY);
    SLockStep loaded = oLockStep;
    const bool accepted = SerializeLockStep(saver, loaded) && loaded.Normalize();
    // The saver has read our checksum commands before us, and each restarted
    // the program's checksum lists.
    GetCheckSumLists().SettleLoad(accepted);
    if (!accepted)
        return SERIALIZE_REFUSED;
    oLockStep = std::move(loaded);
    oTimeOutKeeper.Reset(oLockStep.players.ourPlayer);
    RewriteBlock();
    return 0;
}

// The block being collected is no part of the saved form, but every command
// in it waits in our list of the next boundary's slot.
void CMultiPlayerTransceiver::RewriteBlock() {
    if (!pStream)
        return;
    pStream->SetSize(0);
    const CCommandList* list = FindList(NextBoundarySlot(), oLockStep.players.ourPlayer);
    if (list == nullptr || oLockStep.replaying)
        return;
    for (const CRefPtr<IAILogicCommand>& command : *list)
        command->Write(pStream);
}
