/*
 * Runs the network side of a started game: packets from peers become commands in vQueue, and local
 * requests become broadcast records. Init has to come first, since it stores the driver and fills
 * mPeerLogicIDs, the map that decides which connections are listened to and under which logic ID.
 * Segment then empties the driver's receive queue through ReadPacket and LosePlayer and ends by
 * checking delays, while GetNextCommand hands the queue out in order. Pause and speed requests are
 * also queued locally, because a broadcast reaches just the other players.
 */
#include "game/multiplayer/playing/GamePlaying.h"

#include <algorithm>
#include <utility>

#include "base/KavioBinding.h"
#include "game/map/checksum/MapCheckSum.h"
#include "game/multiplayer/commands/CommandForms.h"
#include "game/multiplayer/commands/CommandTypes.h"
#include "game/multiplayer/commands/ControlSumCheckCommand.h"
#include "game/multiplayer/commands/UnitCommand.h"
#include "game/multiplayer/staging/StagingPacketCodes.h"
#include "game/multiplayer/transfer/MapDownload.h"
#include "game/shell/IGameTimer.h"
#include "kavio/IRandomGen.h"
#include "kavio/IRandomGenSeed.h"
#include "platform/crt/Float.h"

namespace {

using CCommand = IMultiplayer::CCommand;

// How often a peer's delay is asked for, and from what delay he lags.
constexpr int64_t DELAY_CHECK_PERIOD = 1000;
constexpr float LAG_THRESHOLD = 3000.0f;

// The player's field of a unit command is the last of its body, of a
// checksum the first.
constexpr int PLAYER_FIELD_SIZE = 4;

// False when the peer's body names another player than `logicID`, the stream
// left where the body ends.
bool NamesSender(uint8_t code, int logicID, IDataStream* stream, int bodyStart) {
    // The caller has just read the body, so the current position is its end.
    const int bodyEnd = stream->GetPos();
    // A unit command whose body runs from 1 to 21 has its player field at 17; a checksum body
    // starting at 1 has it at 1.
    stream->Seek(code == COMMAND_TYPE_UNIT ? bodyEnd - PLAYER_FIELD_SIZE : bodyStart, SEEK_ORIGIN_BASE);
    CWireReader reader(stream);
    int32_t player = -1;
    const bool read = reader.Take(player);
    // The next record's code is read from here, so the position must return to the body's end
    // whether or not the field could be read.
    stream->Seek(bodyEnd, SEEK_ORIGIN_BASE);
    return read && player == logicID;
}

// Gives the generator a seed from InitZero, so that machines starting the same game do not begin
// from different random states. If the seed object or the generator is missing, the current seed
// stays.
void ZeroRandomSeed() {
    CRefPtr<IRandomGenSeed> seed = CreateCommonObject<IRandomGenSeed>(CLASS_ID_RANDOM_GEN_SEED);
    IRandomGen* random = GetKavioBinding().pRandomGen;
    if (seed == nullptr || random == nullptr)
        return;
    seed->InitZero();
    random->SetSeed(seed);
}

}  // namespace

CGamePlaying::~CGamePlaying() = default;

// The started flag, own logic ID and host peer are left alone here; Init assigns all three again
// before the object is used for another game.
void CGamePlaying::ClearContents() {
    pNetDriver = nullptr;
    pAnnouncer = nullptr;
    vQueue.clear();
    pLastCommand = nullptr;
    vPlayers.clear();
    nLagBits = 0;
    mPeerLogicIDs.clear();
    vSides.clear();
}

void CGamePlaying::Init(INetDriver* driver, INetDriver* announcer,
                        const std::vector<SMultiplayerPlayerInfo>& players, bool host, int ownLogicID,
                        const std::vector<uint8_t>& sides) {
    pNetDriver = driver;
    pAnnouncer = announcer;
    nOwnLogicID = ownLogicID;
    vSides = sides;
    // Must precede the host branch, where Start sets the flag again. A client stays unstarted
    // until ReadPacket meets the host's start record.
    bStarted = false;
    if (host) {
        // Clients refuse every other record until they have the start, so it goes out ahead of
        // anything else the host sends for this game.
        BroadcastRecord(GAME_PACKET_START);
        Start();
    }
    vPlayers = players;
    mPeerLogicIDs.clear();
    // Only asks for at least 100 buckets up front; it neither adds entries nor limits their
    // number.
    mPeerLogicIDs.rehash(100);
    for (size_t i = 0; i < UsedPlayers(); ++i) {
        SMultiplayerPlayerInfo& player = vPlayers[i];
        // Records without a connection get no map entry. The range check matters later too:
        // CheckDelays shifts a bit by the logic ID, and it gets that far only with IDs that are in
        // the map.
        if (!IsInGame(player) || player.peer == -1 || player.logicID < 0 ||
            player.logicID >= MAX_PLAYER_SLOTS)
            continue;
        // When two records share a peer, emplace keeps the first, and lookups that compare both
        // peer and logic ID then pass over the second. The zero ping time makes the first delay
        // check due once the timer is past DELAY_CHECK_PERIOD.
        if (mPeerLogicIDs.emplace(player.peer, player.logicID).second)
            player.lastPingTime = 0;
    }
    // The host holds the staging room's first slot; a client connected to it.
    // The start is taken from that slot's peer alone, so the staging room
    // must give slot 0 to none but the host.
    nHostPeer = !host && !vPlayers.empty() ? vPlayers.front().peer : -1;
    nLagBits = 0;
}

// The result is a bare pointer kept alive by pLastCommand. It holds until the next call, which
// replaces or clears that reference even when the queue is empty, so a caller needing it longer
// must take its own reference.
IMultiplayer::CCommand* CGamePlaying::GetNextCommand() {
    if (vQueue.empty()) {
        pLastCommand = nullptr;
        return nullptr;
    }
    pLastCommand = vQueue.front();
    vQueue.pop_front();
    return pLastCommand;
}

void CGamePlaying::Broadcast(IDataStream* stream) {
    if (pNetDriver != nullptr)
        pNetDriver->Broadcast(stream);
}

// Called repeatedly by the running game; each call handles everything that has arrived and does
// not wait for more. One stream serves all the packets of a call.
void CGamePlaying::Segment() {
    if (pNetDriver == nullptr)
        return;
    CRefPtr<IDataStream> stream = CreateCommonObject<IDataStream>(CLASS_ID_PACKET_STREAM);
    if (stream == nullptr)
        return;
    int kind = -1;
    int peer = -1;
    char address[NET_ADDRESS_TEXT_SIZE] = {};
    // A lost connection may release the driver through our callers: keep it.
    CRefPtr<INetDriver> driver = pNetDriver;
    while (driver->ReceiveMain(&kind, &peer, address, stream)) {
        switch (kind) {
            case NET_EVENT_CONNECTED: {
                CRefPtr<IDataStream> answer = CreateCommonObject<IDataStream>(CLASS_ID_PACKET_STREAM);
                const uint8_t code = GAME_PACKET_NEW_CONNECTION_ANSWER;
                if (answer != nullptr && answer->Write(&code, 1) == 1)
                    driver->Send(peer, answer);
                break;
            }
            case NET_EVENT_DISCONNECTED:
                LosePlayer(peer);
                break;
            case NET_EVENT_DIRECT_PACKET:
            case NET_EVENT_BROADCAST_PACKET:
                // ReadPacket reads from the current position, so the packet has to be rewound to
                // its first code byte.
                stream->Seek(0, SEEK_ORIGIN_BASE);
                ReadPacket(peer, stream);
                break;
            default:
                break;
        }
        // Emptying the stream keeps the tail of a long packet from being read as part of a shorter
        // one that follows.
        stream->SetSize(0);
        stream->Seek(0, SEEK_ORIGIN_BASE);
    }
    // No map transfer runs any more: what arrives for one is nobody's.
    DropTransferPackets(driver);
    // This goes through pNetDriver, not the local reference, and so does nothing if the driver was
    // released during the loop.
    CheckDelays();
}

void CGamePlaying::ReadPacket(int peer, IDataStream* stream) {
    // Commands read here run in the lock-step game: their floats must come
    // out equal on every machine.
    _controlfp(MAP_CHECKSUM_FLOAT_CONTROL, MAP_CHECKSUM_FLOAT_CONTROL_MASK);
    // A peer without an entry is ignored altogether. That covers strangers and also players
    // already removed by LosePlayer, whose late packets can no longer queue anything.
    const auto found = mPeerLogicIDs.find(peer);
    if (found == mPeerLogicIDs.end())
        return;
    const int logicID = found->second;
    // Lives for one packet. A packet of command, command, block end, command queues the first two
    // and the block end, and the last command goes away with this vector.
    std::vector<CRefPtr<CCommand>> openCommands;
    uint8_t code = 0;
    while (stream->Read(&code, 1) == 1) {
        if (code == GAME_PACKET_START) {
            if (bStarted || peer != nHostPeer)
                return;
            // Reading goes on after the start, so records following it in the same packet are
            // accepted at once.
            Start();
            continue;
        }
        // Before the start the bodies are not known to be in step with the
        // codes: nothing more of the packet can be trusted.
        if (!bStarted || ReadRecord(code, logicID, stream, openCommands) == ERead::REFUSED)
            return;
    }
}

CGamePlaying::ERead CGamePlaying::ReadRecord(uint8_t code, int logicID, IDataStream* stream,
                                             std::vector<CRefPtr<CCommand>>& openCommands) {
    CWireReader reader(stream);
    switch (code) {
        case GAME_PACKET_BLOCK_END:
            // The commands must enter the queue before their block end, since whoever drains it
            // meets them in this order. Moving leaves empty references behind, hence the clear.
            for (CRefPtr<CCommand>& command : openCommands)
                vQueue.push_back(std::move(command));
            openCommands.clear();
            Queue(CCommand::KIND_BLOCK_END, logicID, 0);
            return ERead::NEXT;
        case GAME_PACKET_PAUSE:
            Queue(CCommand::KIND_PAUSE, logicID, -1);
            return ERead::NEXT;
        case GAME_PACKET_SPEED: {
            int16_t steps = 0;
            if (!reader.Take(steps))
                return ERead::REFUSED;
            Queue(CCommand::KIND_SPEED_CHANGE, logicID, steps);
            return ERead::NEXT;
        }
        case GAME_PACKET_TIME_OUT: {
            int32_t flag = 0;
            // No entry of mPeerLogicIDs holds -1, so a player left unread cannot match the sender.
            int32_t player = -1;
            reader.Take(flag);
            if (!reader.Take(player) || player != logicID)
                return ERead::REFUSED;
            Queue(CCommand::KIND_TIME_OUT, player, flag);
            return ERead::NEXT;
        }
        case GAME_PACKET_ALIVE:
            Queue(CCommand::KIND_ALIVE, logicID, 0);
            return ERead::NEXT;
        case GAME_PACKET_LEAVE:
            // The peer stays in the map after a leave record. When the connection itself ends,
            // LosePlayer queues a second KIND_PLAYER_LEFT, with parameter -1 instead of 0.
            Queue(CCommand::KIND_PLAYER_LEFT, logicID, 0);
            return ERead::NEXT;
        default:
            return ReadCommand(code, logicID, stream, openCommands);
    }
}

CGamePlaying::ERead CGamePlaying::ReadCommand(uint8_t code, int logicID, IDataStream* stream,
                                              std::vector<CRefPtr<CCommand>>& openCommands) {
    CRefPtr<IAILogicCommand> command = CreateCommandOfType(code);
    if (command == nullptr)
        return ERead::REFUSED;
    // Taken before the body is read, because NamesSender needs it to find a checksum's player
    // field.
    const int bodyStart = stream->GetPos();
    if (!command->Read(stream))
        return ERead::REFUSED;
    if ((code == COMMAND_TYPE_UNIT || code == COMMAND_TYPE_CONTROL_SUM_CHECK) &&
        !NamesSender(code, logicID, stream, bodyStart))
        return ERead::REFUSED;
    // Goes to the packet's open commands and not to vQueue; only the block end in ReadRecord moves
    // it on.
    openCommands.push_back(new CCommand(CCommand::KIND_AI_LOGIC_COMMAND, command, logicID, -1));
    return ERead::NEXT;
}

// Shared by the host in Init and a client in ReadPacket. The seed is set before the game start is
// queued, so whoever takes that command finds the generator ready, and the flag then opens
// ReadPacket to the other records.
void CGamePlaying::Start() {
    ZeroRandomSeed();
    Queue(CCommand::KIND_GAME_START, -1, -1);
    bStarted = true;
}

// Safe to reach twice for one peer: the first call erases the map entry, so a disconnect event
// following DropPlayer finds nothing and queues no second departure.
void CGamePlaying::LosePlayer(int peer) {
    const auto found = mPeerLogicIDs.find(peer);
    if (found == mPeerLogicIDs.end())
        return;
    // Copied out first, since erasing the entry invalidates the iterator.
    const int logicID = found->second;
    mPeerLogicIDs.erase(found);
    Queue(CCommand::KIND_PLAYER_LEFT, logicID, -1);
    for (size_t i = 0; i < UsedPlayers(); ++i) {
        SMultiplayerPlayerInfo& player = vPlayers[i];
        if (player.peer == peer && player.logicID == logicID) {
            // The record is reset to a free slot and not erased, so the other players keep their
            // places in the table.
            player = SMultiplayerPlayerInfo{};
            break;
        }
    }
}

void CGamePlaying::CheckDelays() {
    auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER);
    if (timer == nullptr || pNetDriver == nullptr)
        return;
    const int64_t now = timer->GetRealTime();
    for (size_t i = 0; i < UsedPlayers(); ++i) {
        SMultiplayerPlayerInfo& player = vPlayers[i];
        if (!IsInGame(player) || player.logicID == nOwnLogicID)
            continue;
        const auto found = mPeerLogicIDs.find(player.peer);
        if (found == mPeerLogicIDs.end() || found->second != player.logicID)
            continue;
        // The time is stored as an int, so it is widened through uint32_t to undo a negative
        // value: 3000000000 is stored as -1294967296 and comes back as 3000000000.
        const int64_t since = now - static_cast<int64_t>(static_cast<uint32_t>(player.lastPingTime));
        // A negative difference means the timer reads earlier than the stored time; the delay is
        // then asked for at once instead of waiting for the timer to catch up.
        if (since >= 0 && since <= DELAY_CHECK_PERIOD)
            continue;
        player.lastPingTime = static_cast<int>(now);
        const float delay = pNetDriver->GetPeerLag(player.peer) * 1000.0f;
        const auto bit = static_cast<uint16_t>(1u << player.logicID);
        // The bit remembers what was last reported, so only changes are queued. Delays of 3200,
        // 3500 and 2900 in turn give one command with 1, none, and one with 0.
        if (delay >= LAG_THRESHOLD && (nLagBits & bit) == 0) {
            Queue(CCommand::KIND_LAG_STATE, player.logicID, 1);
            nLagBits |= bit;
        } else if (delay < LAG_THRESHOLD && (nLagBits & bit) != 0) {
            Queue(CCommand::KIND_LAG_STATE, player.logicID, 0);
            nLagBits &= static_cast<uint16_t>(~bit);
        }
    }
}

std::optional<SMultiplayerPlayerInfo> CGamePlaying::FindPlayerOfPeer(int peer) const {
    const auto found = mPeerLogicIDs.find(peer);
    if (found == mPeerLogicIDs.end())
        return std::nullopt;
    for (const SMultiplayerPlayerInfo& player : vPlayers)
        if (IsInGame(player) && player.peer == peer && player.logicID == found->second)
            return player;
    return std::nullopt;
}

bool CGamePlaying::FindPlayerByName(const wchar_t* name, SMultiplayerPlayerInfo* out) {
    if (name == nullptr)
        return false;
    for (const SMultiplayerPlayerInfo& player : vPlayers)
        if (IsInGame(player) && player.name == name) {
            if (out != nullptr)
                *out = player;
            return true;
        }
    return false;
}

bool CGamePlaying::GetOwnPlayer(SMultiplayerPlayerInfo* out) {
    // Matches by logic ID alone, without the joined check the other lookups make.
    const auto own =
        std::find_if(vPlayers.begin(), vPlayers.end(),
                     [&](const SMultiplayerPlayerInfo& player) { return player.logicID == nOwnLogicID; });
    if (own == vPlayers.end())
        return false;
    if (out != nullptr)
        *out = *own;
    return true;
}

// Probes GetAlly with 0, 1, 2 and so on until it fails. The own player is counted as well, as
// GetAlly does not leave him out.
int CGamePlaying::GetNumAllies() {
    int count = 0;
    while (GetAlly(count, nullptr))
        ++count;
    return count;
}

bool CGamePlaying::GetAlly(int n, SMultiplayerPlayerInfo* out) {
    // An ID outside vSides gives -1, which no stored side can equal because they are unsigned
    // bytes. An own side of -1 ends the search below.
    const auto sideOf = [&](int logicID) {
        return logicID >= 0 && static_cast<size_t>(logicID) < vSides.size()
                   ? vSides[static_cast<size_t>(logicID)]
                   : -1;
    };
    const int ownSide = sideOf(nOwnLogicID);
    if (ownSide < 0 || n < 0)
        return false;
    for (const SMultiplayerPlayerInfo& player : vPlayers) {
        if (!IsInGame(player) || sideOf(player.logicID) != ownSide)
            continue;
        // Counts down over the matches: with n = 1 the first match lowers it to 0 and the second
        // is returned.
        if (n-- == 0) {
            if (out != nullptr)
                *out = player;
            return true;
        }
    }
    return false;
}

int CGamePlaying::GetNumPlayers() {
    return static_cast<int>(std::count_if(vPlayers.begin(), vPlayers.end(),
                                          [&](const auto& player) { return IsInGame(player); }));
}

void CGamePlaying::SendPause() {
    BroadcastRecord(GAME_PACKET_PAUSE);
    Queue(CCommand::KIND_PAUSE, nOwnLogicID, -1);
}

void CGamePlaying::SendSpeed(int steps) {
    // The local queue gets the narrowed value too, so this machine applies the same change as its
    // peers: 70000 would become 4464 on both sides.
    const auto wireSteps = static_cast<int16_t>(steps);
    BroadcastRecord(GAME_PACKET_SPEED, &wireSteps, sizeof wireSteps);
    Queue(CCommand::KIND_SPEED_CHANGE, nOwnLogicID, wireSteps);
}

void CGamePlaying::DropPlayer(int logicID) {
    const auto dropped =
        std::find_if(vPlayers.begin(), vPlayers.begin() + static_cast<std::ptrdiff_t>(UsedPlayers()),
                     [&](const auto& player) { return IsInGame(player) && player.logicID == logicID; });
    if (dropped == vPlayers.begin() + static_cast<std::ptrdiff_t>(UsedPlayers()))
        return;
    // LosePlayer resets the record and erases the map entry, so the peer and whether it was
    // connected must be read beforehand. A player without a map entry is neither removed nor
    // disconnected.
    const int peer = dropped->peer;
    const bool connected = mPeerLogicIDs.count(peer) != 0;
    LosePlayer(peer);
    if (connected && pNetDriver != nullptr)
        pNetDriver->Disconnect(peer);
}

void CGamePlaying::SendTimeOut(bool on) {
    // Two 32-bit values in the order ReadRecord takes them, flag first and then the sender's own
    // ID, which receivers compare with the connection. Nothing is queued locally.
    const int32_t body[] = {on ? 1 : 0, nOwnLogicID};
    BroadcastRecord(GAME_PACKET_TIME_OUT, body, sizeof body);
}

void CGamePlaying::SendAlive() { BroadcastRecord(GAME_PACKET_ALIVE); }

void CGamePlaying::SendLeave() { BroadcastRecord(GAME_PACKET_LEAVE); }

void CGamePlaying::Queue(int kind, int player, int parameter, IRefCount* payload) {
    vQueue.push_back(new CCommand(kind, payload, player, parameter));
}

// Without a driver this does nothing, so after ReleaseNetDriver a pause or speed change still
// reaches the local queue.
void CGamePlaying::BroadcastRecord(uint8_t code, const void* body, int size) {
    if (pNetDriver == nullptr)
        return;
    CRefPtr<IDataStream> packet = CreateCommonObject<IDataStream>(CLASS_ID_PACKET_STREAM);
    if (packet == nullptr)
        return;
    packet->Write(&code, 1);
    if (size > 0)
        packet->Write(body, size);
    pNetDriver->Broadcast(packet);
}

bool CGamePlaying::IsInGame(const SMultiplayerPlayerInfo& player) const {
    return player.state == PLAYER_SLOT_JOINED;
}

size_t CGamePlaying::UsedPlayers() const {
    // Caps loops at MAX_PLAYER_SLOTS when the table passed to Init is longer.
    return std::min(vPlayers.size(), static_cast<size_t>(MAX_PLAYER_SLOTS));
}
