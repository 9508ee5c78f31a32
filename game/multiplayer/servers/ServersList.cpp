/*
 * Keeps the list of browsed servers and turns the player's choice into a staging room. Step polls
 * the browse driver, and RefreshPass matches its reports to vEntries by address, queues messages
 * for new or changed servers and lets Sweep drop the silent ones; GetNextMessage hands the queue
 * out. CreateGame and Connect build a driver and a room, record the room in pPlayerOfPeer and then
 * ask the subclass for the chat. That order matters, because the chat takes its player lookup from
 * pPlayerOfPeer.
 */
#include "game/multiplayer/servers/ServersList.h"

#include <algorithm>

#include "base/GlobalVar.h"
#include "base/KavioBinding.h"
#include "game/multiplayer/messages/ConsoleChannels.h"
#include "game/multiplayer/servers/ServersListMessages.h"
#include "game/multiplayer/staging/ClientGameCreation.h"
#include "game/multiplayer/staging/ServerGameCreation.h"
#include "game/multiplayer/staging/StagingPacketCodes.h"
#include "game/shell/IGameTimer.h"
#include "kavio/IConsoleBuffer.h"
#include "kavio/ISingleton.h"

namespace {

// A server unreported for a whole period is gone at the next sweep.
constexpr uint32_t SWEEP_PERIOD_MS = 2000;
constexpr uint32_t CONNECT_NOTE_COLOUR = 0xFFFFFF00;
constexpr const char* CONNECT_NOTE = "request for connect is sent";

CRefPtr<INetAddress> NewAddress() { return CreateCommonObject<INetAddress>(CLASS_ID_NET_ADDRESS); }

// `address` becomes the host of `text` on the game port, whatever port the
// text names; `text` is a copy, as it may be the address's own.
bool ResolveOnGamePort(INetAddress* address, const std::string text) {
    // "host:2000" gives "host"; with no colon, find returns npos and the whole text is taken.
    const std::string host = text.substr(0, text.find(':'));
    address->Reset();
    return address->Resolve(host.c_str(), NET_GAME_PORT);
}

// The entry's host on the game port, null when it does not resolve.
// Resolving happens on a copy: the listed address must keep matching what the
// browse driver reports, or the next pass would take the server for a new one.
CRefPtr<INetAddress> ResolveEntryAddress(const SServerEntry& entry) {
    CRefPtr<INetAddress> address = entry.address ? NewAddress() : nullptr;
    if (!address || !ResolveOnGamePort(address, entry.address->GetText()))
        return nullptr;
    return address;
}

// The room's players name the senders of the chat's lines.
FPlayerOfPeer PlayersOf(CRefPtr<CCommonGameCreationInfo> room) {
    // The lambda holds a counted reference, so the room lives at least as long as any copy of the
    // function, such as the one in pPlayerOfPeer.
    return [room](int peer) { return room->FindPlayerOfPeer(peer); };
}

}  // namespace

CServersList::~CServersList() = default;

// Entries belong to the driver that reported them, so they go with it. Identifiers start again at
// 0, and one kept from before may then name another server.
void CServersList::SetNetDriver(INetDriver* driver) {
    pBrowseDriver = driver;
    vEntries.clear();
    nNextServerID = 0;
    nLastSweep = 0;
}

CRefPtr<INetDriver> CServersList::NewNetDriver(int classID, int port, bool client) {
    CRefPtr<INetDriver> driver = CreateCommonObject<INetDriver>(classID);
    if (driver)
        driver->Init(GetGlobalVarInt("NetGameVersion", 1), port, client);
    return driver;
}

FPlayerOfPeer CServersList::PlayerOfPeer() const {
    // Before the first room there is still a callable answer, one that knows no player, so a chat
    // can call it without a test.
    if (pPlayerOfPeer)
        return pPlayerOfPeer;
    return [](int) { return std::optional<SMultiplayerPlayerInfo>(); };
}

// Replaces whatever chat the slot held; a LAN chat is made anew for each room.
void CServersList::PlaceLanChat(CRefPtr<IChat>* chat, INetDriver* driver) const {
    CRefPtr<IChat> lanChat = new CLanChat(PlayerOfPeer());
    lanChat->SetNetDriver(driver);
    *chat = lanChat;
}

CRefPtr<IGameCreation> CServersList::CreateGame(const SMultiplayerGameInfo& game,
                                                const SQuickLoadMapInfo& map, CRefPtr<IChat>* chat) {
    // Hosting ends browsing: Step and Refresh do nothing until SetNetDriver is called again. The
    // LAN list's browse driver uses the same game port, so the list lets go of it before the
    // host's driver is made.
    pBrowseDriver = nullptr;
    CRefPtr<INetDriver> driver = NewNetDriver(CLASS_ID_NET_DRIVER, NET_GAME_PORT, false);
    // A missing driver gives a null announcer, so the one test below covers both.
    CRefPtr<INetDriver> announcer = driver ? NewAnnouncer(driver) : nullptr;
    if (!announcer)
        return nullptr;
    CRefPtr<CServerGameCreation> room = new CServerGameCreation;
    if (!room->Init(driver, announcer, game, map))
        return nullptr;
    // Must come before CreateChat, which reads it through PlayerOfPeer; otherwise the chat would
    // look up players in the previous room.
    pPlayerOfPeer = PlayersOf(room.Get());
    CreateChat(chat, driver);
    return room.Get();
}

// The pointer leads into vEntries and is good only until the list next changes, as AddServer and
// Sweep do, so callers use it at once and keep the identifier instead.
SServerEntry* CServersList::FindServer(uint16_t serverID) {
    const auto found =
        std::ranges::find_if(vEntries, [serverID](const SServerEntry& e) { return e.serverID == serverID; });
    return found != vEntries.end() ? &*found : nullptr;
}

bool CServersList::CanJoin(uint16_t serverID) {
    const SServerEntry* entry = FindServer(serverID);
    // The address is resolved again at each call. A staging game with 3 of 4 players can be
    // joined, one with 4 of 4 cannot.
    return entry && ResolveEntryAddress(*entry) && entry->started == 0 &&
           entry->currentPlayers < entry->maxPlayers;
}

bool CServersList::NeedsPassword(uint16_t serverID) {
    const SServerEntry* entry = FindServer(serverID);
    return entry && entry->passwordRequired;
}

// Refuses only an unknown or unresolvable server; whether the game is full or already running is
// CanJoin's question.
CRefPtr<IGameCreation> CServersList::Join(uint16_t serverID, CRefPtr<IChat>* chat, bool hasPassword,
                                          const std::string& password) {
    const SServerEntry* entry = FindServer(serverID);
    CRefPtr<INetAddress> address = entry ? ResolveEntryAddress(*entry) : nullptr;
    if (!address)
        return nullptr;
    return Connect(address, chat, entry->port, hasPassword, password);
}

CRefPtr<IGameCreation> CServersList::Connect(INetAddress* address, CRefPtr<IChat>* chat, int /*port*/,
                                             bool hasPassword, const std::string& password) {
    CRefPtr<IDataStream> greeting = CreateCommonObject<IDataStream>(CLASS_ID_PACKET_STREAM);
    // The LAN list may return its own browse driver here, the online list a new one.
    CRefPtr<INetDriver> driver = GetOrCreateNetDriver(NET_GAME_PORT);
    // Rewrites the caller's address in place to the game port. Join passes a resolved copy, so its
    // listed entry is not touched.
    if (!driver || !address || !ResolveOnGamePort(address, address->GetText()))
        return nullptr;
    driver->Connect(address, greeting);
    if (auto* console = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER))
        console->Write(CONSOLE_FEEDBACK_CHANNEL, CONNECT_NOTE, CONNECT_NOTE_COLOUR, true);
    CRefPtr<CClientGameCreation> room = new CClientGameCreation;
    room->Init(driver, hasPassword, password);
    pPlayerOfPeer = PlayersOf(room.Get());
    CreateChat(chat, driver);
    return room.Get();
}

CRefPtr<IMultiplayerMessage> CServersList::GetNextMessage() {
    if (vMessages.empty())
        return nullptr;
    // Takes its own reference first, so the message outlives its removal from the queue. Messages
    // come out oldest first, and null means none are waiting.
    CRefPtr<IMultiplayerMessage> message = vMessages.front();
    vMessages.pop_front();
    return message;
}

void CServersList::Step() {
    if (pBrowseDriver)
        RefreshPass();
}

void CServersList::Refresh() {
    if (pBrowseDriver)
        pBrowseDriver->RefreshServers();
}

void CServersList::RefreshPass() {
    CRefPtr<INetAddress> address = NewAddress();
    // Each round needs a new address object, since an entry keeps the one it was given; reusing it
    // would change servers already listed. The loop ends at the first index the driver does not
    // fill.
    for (int index = 0; address; ++index, address = NewAddress()) {
        int flag = 1;
        float value = 0.0f;
        SNetServerInfo description;
        if (!pBrowseDriver->EnumerateServers(index, address, &flag, &value, &description))
            break;
        const auto found = std::ranges::find_if(
            vEntries, [&address](const SServerEntry& e) { return e.address && e.address->Equals(address); });
        if (found == vEntries.end()) {
            AddServer(address, value, flag, description);
            continue;
        }
        // Set before the comparison, so that a server reported without changes also survives the
        // next sweep.
        found->alive = true;
        SServerEntry candidate;
        NetInfoToServerEntry(description, &candidate);
        candidate.address = address;
        candidate.ping = value;
        if (candidate == *found)
            continue;
        // The whole entry is about to be overwritten, so the identifier is carried over; without
        // this the server would turn into number 0. The comparison above ignores both the
        // identifier and the alive flag.
        candidate.serverID = found->serverID;
        candidate.alive = true;
        *found = candidate;
        vMessages.push_back(new CServerInfoRefreshed(*found, flag));
    }
    Sweep();
}

void CServersList::AddServer(INetAddress* address, float ping, int flag, const SNetServerInfo& description) {
    SServerEntry entry;
    NetInfoToServerEntry(description, &entry);
    entry.address = address;
    entry.ping = ping;
    entry.alive = true;
    // A server that was swept out and reports again is a new entry with a new identifier.
    entry.serverID = nNextServerID++;
    vEntries.push_back(entry);
    vMessages.push_back(new CServerInfoRefreshed(entry, flag));
}

void CServersList::Sweep() {
    auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER);
    // Without the timer no server is removed, and the alive marks stay set.
    if (!timer)
        return;
    const uint32_t now = timer->GetRealTime();
    // Strictly more than a period must pass: after a sweep at 5000 the next can run at 7001, not
    // at 7000.
    if (!(nLastSweep + SWEEP_PERIOD_MS < now))
        return;
    nLastSweep = now;
    // Each sweep clears the marks and the following passes set them again. With sweeps at 5000 and
    // 7001, a server last reported at 4990 survives the first and is removed by the second.
    std::erase_if(vEntries, [this](SServerEntry& entry) {
        if (entry.alive) {
            entry.alive = false;
            return false;
        }
        // Carries the identifier alone, as the entry is gone by the time the message is read.
        vMessages.push_back(new CServerRemoved(entry.serverID));
        return true;
    });
}
