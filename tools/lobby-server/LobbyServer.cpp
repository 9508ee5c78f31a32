// lobby_server --port <port> --seconds <seconds> [--first-back-off <ms>]
//              [--queue-bytes <bytes>] [--address-peers <connections>]
// The lobby that the online kit talks to, on 127.0.0.1 for tests and demos:
// one thread, one ENet event loop. The title key comes from OSTENVAL_LOBBY_KEY.
// Standard input takes the administrator's lines, each answered on standard
// output with "ok" or "no": "kick <nick>", "rename <old> <new>", "drop"
// (every connection); "waited" is answered with the most bytes that have
// waited for one connection at once. "ready <port>" on standard output says
// the port is bound; port 0 lets the system choose one, so that a test races
// no one. --queue-bytes is what may wait for one connection (4 MiB unless
// given, 64 KiB at least), so that a test fills it at small cost; below the
// default, senders each within its allowance may together end a member that
// reads as their lines come.
// "held" is answered with the most bytes ENet holds now for one connection
// of packets on their way in, and "folded" with how many waiting entries the
// folds of room changes into room lists have gone over. --address-peers is
// how many connections one address may keep (all 64 unless given: every kit
// comes from 127.0.0.1), so that a test can try a smaller share.
// The server ends after its seconds, on SIGTERM, or when standard input
// closes or its parent dies, so that a test's server never outlives it.

#include <enet/enet.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/enet/HeldCommands.h"
#include "platform/enet/HostService.h"
#include "platform/enet/SendSpan.h"
#include "platform/gamespy/LobbyLink.h"
#include "tools/lobby-server/ConnectionNumbers.h"
#include "tools/lobby-server/LobbyHost.h"
#include "tools/lobby-server/LobbyRooms.h"
#include "tools/lobby-server/OverflowingConnections.h"
#include "tools/lobby-server/SendAllowance.h"
#include "tools/lobby-server/WaitingMessages.h"

namespace {

constexpr enet_uint32 SERVICE_MS = 10;
// Long enough for the goodbyes to leave; the peers' time-out covers the rest.
constexpr auto GOODBYE_LIMIT = std::chrono::milliseconds(500);
// A kit sends its title as soon as it has connected: a connection without
// one after this holds a peer from the players for nothing.
constexpr auto TITLE_LIMIT = std::chrono::seconds(5);
// What a connection's kit may have to hold behind a loss, the span from the
// oldest packet ENet has not seen acknowledged to the newest handed to it
// (platform/enet/SendSpan.h), is a part of the connection's bound; the rest
// waits here, so that a connection is sent what it asked for at the pace it
// reads it, and a room list is made only as it goes out.
constexpr size_t SEND_WINDOW_SHARE = 16;
// The span's packets: half what a receiver of ours holds behind a loss.
constexpr size_t SEND_WINDOW_PACKETS = ENET_HELD_COMMANDS / 2;
// A field's length, before its bytes.
constexpr size_t FIELD_LENGTH_BYTES = 2;
// The longest message the server writes, a player's record with all its
// keys: its header, then each field's length and bytes.
constexpr size_t MAX_MESSAGE_BYTES = 6 + LOBBY_MAX_FIELDS * (FIELD_LENGTH_BYTES + LOBBY_MAX_TEXT);

// What a packet that ENet holds costs in memory beside its bytes, counted in
// what waits for a connection as a waiting message's entry is: the packet,
// its data's block and the command that sends it.
constexpr size_t PACKET_OVERHEAD_BYTES =
    sizeof(ENetPacket) + sizeof(ENetOutgoingCommand) + 3 * CWaitingMessages::ALLOCATION_BYTES;
// A kit's whole burst of messages, behind one of its datagrams lost, is held
// by ENet without ending it.
static_assert(CSendAllowance::BURST_BYTES / CSendAllowance::MESSAGE_BYTES <= ENET_HELD_COMMANDS);
// A sender pays for its message's entry with each recipient, and for the
// length of its nick's field in the recipients' copy.
static_assert(CWaitingMessages::ENTRY_BYTES + FIELD_LENGTH_BYTES <= CSendAllowance::MESSAGE_BYTES);

// ENet keeps no more than its own window on its way to a peer: what it were
// handed past that would only wait in its queue, not here.
constexpr size_t MAX_WINDOW_BYTES = ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE;

constexpr size_t WindowBytes(size_t queueBytes) {
    return std::min(queueBytes / SEND_WINDOW_SHARE, MAX_WINDOW_BYTES);
}

// A room list's record is made only as it goes, so its room in the span is
// looked at without its bytes: the span passes the window by one record at
// most. With that, the kit's ENet holds the span behind a loss at half its
// bound at most, with room for what it took in order and has not yet read.
constexpr size_t SPAN_BYTES = MAX_WINDOW_BYTES + MAX_MESSAGE_BYTES + PACKET_OVERHEAD_BYTES;
static_assert(2 * SPAN_BYTES <= CLobbyLink::WAITING_PACKETS * CLobbyLink::MAX_PACKET_BYTES);
static_assert(2 * SEND_WINDOW_PACKETS <= ENET_HELD_COMMANDS);

// What messages may fill of a connection's bound: beside them ENet holds
// the window and the record that passed it at most, a room list's records
// being made as they go, and the room lists due wait in entries of their own.
constexpr size_t AdmittedBytes(size_t queueBytes) {
    return queueBytes - WindowBytes(queueBytes) - MAX_MESSAGE_BYTES - PACKET_OVERHEAD_BYTES -
           CLobbyRooms::MAX_WAITING_LISTS * CWaitingMessages::ENTRY_BYTES;
}

// What may wait for one connection, held by ENet or here, unless a test
// gives less. A kit that does not take what it asked for is ended before it
// grows the server; but every other player's whole allowance of lines to
// one player at once fits, so that a player that reads as they come is never
// ended, nor any sender within its allowance, however the others join in.
constexpr size_t MAX_QUEUED_BYTES = 4 * 1024 * 1024;
static_assert(AdmittedBytes(MAX_QUEUED_BYTES) >= (LOBBY_PEER_COUNT - 1) * CSendAllowance::BURST_BYTES);
// Past the window, a record on its way and the lists due, room enough for
// many lines.
constexpr size_t MIN_QUEUED_BYTES = 64 * 1024;
static_assert(AdmittedBytes(MIN_QUEUED_BYTES) >= MIN_QUEUED_BYTES / 4);

volatile sig_atomic_t gStopRequested = 0;

void RequestStop(int) { gStopRequested = 1; }

// The most that ENet holds now for one connection of packets on their way
// in, unfinished or not yet taken, for the administrator to see that its
// bound holds.
size_t MostHeld(const ENetHost* host) {
    size_t most = 0;
    for (size_t i = 0; i < host->peerCount; ++i)
        most = std::max(most, host->peers[i].totalWaitingData);
    return most;
}

struct SArguments {
    int port = -1;
    int seconds = 0;
    // How long an address's titles are first refused after its wrong
    // guesses; tests choose it.
    int firstBackOffMs = static_cast<int>(CFailureBackOff::FIRST_BACK_OFF.count());
    long long queueBytes = MAX_QUEUED_BYTES;
    int addressPeers = LOBBY_ADDRESS_PEERS;
};

bool ReadArguments(int argc, char** argv, SArguments* arguments) {
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--port") == 0)
            arguments->port = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seconds") == 0)
            arguments->seconds = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--first-back-off") == 0)
            arguments->firstBackOffMs = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--queue-bytes") == 0)
            arguments->queueBytes = std::atoll(argv[i + 1]);
        else if (std::strcmp(argv[i], "--address-peers") == 0)
            arguments->addressPeers = std::atoi(argv[i + 1]);
        else
            return false;
    }
    return argc % 2 == 1 && arguments->port >= 0 && arguments->port < 65536 && arguments->seconds > 0 &&
           arguments->firstBackOffMs >= 0 &&
           arguments->queueBytes >= static_cast<long long>(MIN_QUEUED_BYTES) && arguments->addressPeers > 0;
}

class CServer {
public:
    CServer(ENetHost* host, const std::string& key, std::chrono::milliseconds firstBackOff, size_t queueBytes)
        : pHost(host),
          oWindow{WindowBytes(queueBytes), SEND_WINDOW_PACKETS},
          nAdmittedBytes(AdmittedBytes(queueBytes)),
          oRooms(
              key, [this](int connection, const SLobbyMessage& message) { Send(connection, message); },
              [this](int connection) { List(connection); }, firstBackOff) {}

    void Service(enet_uint32 waitMs) {
        ENetEvent event;
        for (int taken = 0; ServiceEnetHost(pHost, &event, taken == 0 ? waitMs : 0) > 0; ++taken) {
            Take(event);
            EndHoldingTooMany();
            EndOverflowing();
            HandOver();
        }
        EndHoldingTooMany();
        EndUntitled();
        // Those put over with no event of theirs, by the administrator's
        // verbs or the connections just ended, end now.
        EndOverflowing();
        // What was acknowledged during the last look lets more go now.
        HandOver();
        enet_host_flush(pHost);
    }

    std::string Obey(const std::string& line) {
        std::istringstream words(line);
        std::string verb;
        std::string first;
        std::string second;
        words >> verb >> first >> second;
        if (verb == "folded")
            return std::to_string(nFoldedOver);
        if (verb == "kick")
            return oRooms.Kick(first) ? "ok" : "no";
        if (verb == "rename")
            return oRooms.Rename(first, second) ? "ok" : "no";
        if (verb == "waited")
            return std::to_string(nMostWaiting);
        if (verb == "held")
            return std::to_string(MostHeld(pHost));
        if (verb != "drop")
            return "no";
        DropAll();
        return "ok";
    }

    void SayGoodbye() {
        DropAll();
        const auto deadline = std::chrono::steady_clock::now() + GOODBYE_LIMIT;
        while (std::chrono::steady_clock::now() < deadline)
            Service(SERVICE_MS);
    }

private:
    void Take(const ENetEvent& event) {
        const int connection = static_cast<int>(reinterpret_cast<intptr_t>(event.peer->data));
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            const int given = oNumbers.Next([this](int number) { return mPeers.count(number) != 0; });
            event.peer->data = reinterpret_cast<void*>(static_cast<intptr_t>(given));
            mPeers.try_emplace(given, SLink{event.peer,
                                            CSendSpan(oWindow, PACKET_OVERHEAD_BYTES),
                                            std::chrono::steady_clock::now(),
                                            {}});
            char host[64] = "";
            enet_address_get_host_ip(&event.peer->address, host, sizeof host);
            oRooms.Connect(given, host, event.peer->address.port);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            oRooms.Disconnect(connection);
            Forget(connection);
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            SLobbyMessage message;
            const bool read = ReadKitMessage(event.packet->data, event.packet->dataLength, &message);
            enet_packet_destroy(event.packet);
            if (!mPeers.count(connection))
                return;
            const CLobbyRooms::ETaken taken = read ? oRooms.Take(connection, message) : CLobbyRooms::END_NOW;
            if (taken != CLobbyRooms::KEEP)
                End(connection, taken == CLobbyRooms::END_NOW);
        }
    }

    void DropAll() {
        while (!mPeers.empty())
            End(mPeers.begin()->first, false);
    }

    // Ended here rather than where the rooms found them over their bound,
    // since the rooms may be walking their players then.
    void EndOverflowing() {
        oOverflowing.EndAll([this](int connection) {
            if (mPeers.count(connection))
                End(connection, true);
        });
    }

    // After each read of the socket, which each event may follow: a
    // connection whose flood of tiny packets kept the events coming would
    // otherwise have ENet hold another read's worth each time.
    void EndHoldingTooMany() {
        CutOffHoldingTooMany(pHost, [this](ENetPeer* peer) {
            const int connection = static_cast<int>(reinterpret_cast<intptr_t>(peer->data));
            if (mPeers.count(connection))
                End(connection, true);
            else
                enet_peer_disconnect_now(peer, 0);
        });
    }

    void EndUntitled() {
        const auto now = std::chrono::steady_clock::now();
        std::vector<int> silent;
        for (const auto& [connection, link] : mPeers)
            if (now - link.since > TITLE_LIMIT && !oRooms.IsTitled(connection))
                silent.push_back(connection);
        for (const int connection : silent)
            End(connection, true);
    }

    // A connection that broke the protocol goes at once; the others after
    // the messages sent to them, waiting ones included, handed to ENet within
    // the window as ever (a room list on its way is of no use to a
    // connection that ends).
    void End(int connection, bool broken) {
        const auto found = mPeers.find(connection);
        if (found == mPeers.end())
            return;
        SLink& link = found->second;
        oRooms.Disconnect(connection);
        link.peer->data = nullptr;
        const enet_uint32 connectId = link.peer->connectID;
        if (broken)
            enet_peer_disconnect_now(link.peer, 0);
        else
            vLeaving.push_back({std::move(link), connectId});
        Forget(connection);
    }

    void Forget(int connection) {
        const auto found = mPeers.find(connection);
        if (found == mPeers.end())
            return;
        mPeers.erase(found);
    }

    struct SLink {
        ENetPeer* peer = nullptr;
        // What ENet has been handed for the connection and not yet freed,
        // counted until ENet frees it, after the connection if need be.
        CSendSpan span;
        std::chrono::steady_clock::time_point since;
        CWaitingMessages waiting;
    };

    // What waits for a connection is bounded whoever sends it, and a sender
    // is never ended for another's bound: what does not fit is that
    // connection's own cost. The room's changes waiting for it give way to
    // the room's list, sent again and made as it goes out, so that a member
    // that reads slowly ends with the room as it is; it is ended only when
    // what else waits for it (lines, answers) would pass its bound.
    void Send(int connection, const SLobbyMessage& message) {
        const auto found = mPeers.find(connection);
        if (found == mPeers.end() || oOverflowing.Holds(connection))
            return;
        SLink& link = found->second;
        std::vector<uint8_t> bytes = WriteLobbyMessage(message);
        const size_t counted = CWaitingMessages::Counted(bytes);
        const bool change = oRooms.IsRoomChange(connection, message);
        if (link.waiting.MessageBytes() + counted > nAdmittedBytes) {
            FoldRoomChanges(connection, link, change);
            if (change)
                return;
            if (link.waiting.MessageBytes() + counted > nAdmittedBytes) {
                oOverflowing.Add(connection);
                return;
            }
        }
        link.waiting.Push(std::move(bytes),
                          change ? CWaitingMessages::ROOM_CHANGE : CWaitingMessages::MESSAGE);
        NoteWaiting(link);
    }

    // The room's changes waiting for the connection, and `change`, are left
    // to the room's list sent again. A connection with too many lists due is
    // to be ended.
    void FoldRoomChanges(int connection, SLink& link, bool change) {
        const CWaitingMessages::SDropped dropped = link.waiting.DropRoomChanges();
        nFoldedOver += dropped.visited;
        if ((dropped.changes != 0 || change) && !oRooms.ResendRoom(connection))
            oOverflowing.Add(connection);
    }

    // What waits for the connection, held by ENet or here.
    static size_t Waiting(const SLink& link) { return link.span.HeldBytes() + link.waiting.Bytes(); }

    void NoteWaiting(const SLink& link) { nMostWaiting = std::max(nMostWaiting, Waiting(link)); }

    void List(int connection) {
        const auto found = mPeers.find(connection);
        if (found == mPeers.end() || oOverflowing.Holds(connection))
            return;
        found->second.waiting.Push({}, CWaitingMessages::LIST);
        NoteWaiting(found->second);
    }

    // To ENet, what each connection has room for.
    void HandOver() {
        HandOverToLeaving();
        for (auto& [connection, link] : mPeers)
            HandWaiting(link, connection);
    }

    // What waits for the link that its window has room for: messages in
    // turn, a room list's records as they are made, or, for a connection
    // that ends (`connection` 0, which no connection is given), the lists
    // dropped.
    void HandWaiting(SLink& link, int connection) {
        while (!link.waiting.Empty() && link.span.Fits(SpanBytes(link.waiting.Front()))) {
            if (link.waiting.Front().kind != CWaitingMessages::LIST) {
                Transmit(link, link.waiting.Front().bytes);
                link.waiting.PopFront();
                continue;
            }
            if (connection == 0) {
                link.waiting.PopFront();
                continue;
            }
            SLobbyMessage message;
            const CLobbyRooms::EListed listed = oRooms.NextListed(connection, &message);
            if (listed != CLobbyRooms::LISTED_RECORD)
                link.waiting.PopFront();
            if (listed != CLobbyRooms::LISTED_NONE)
                Transmit(link, WriteLobbyMessage(message));
            NoteWaiting(link);
        }
    }

    // What waits for the connections that end, their lists dropped; each is
    // let go once nothing is left, or forgotten once its peer is gone.
    void HandOverToLeaving() {
        for (auto leaving = vLeaving.begin(); leaving != vLeaving.end();) {
            SLink& link = leaving->link;
            const bool connected =
                link.peer->state == ENET_PEER_STATE_CONNECTED && link.peer->connectID == leaving->connectId;
            if (connected)
                HandWaiting(link, 0);
            if (connected && !link.waiting.Empty()) {
                ++leaving;
                continue;
            }
            if (connected)
                enet_peer_disconnect_later(link.peer, 0);
            leaving = vLeaving.erase(leaving);
        }
    }

    static void Transmit(SLink& link, const std::vector<uint8_t>& bytes) {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        if (packet)
            link.span.Hand(link.peer, 0, packet);
    }

    // What the waiting entry adds to the span: a list's record is not yet
    // made.
    static size_t SpanBytes(const CWaitingMessages::SEntry& entry) {
        return entry.kind == CWaitingMessages::LIST ? 0 : entry.bytes.size();
    }

    ENetHost* pHost;
    SSendWindow oWindow;
    size_t nAdmittedBytes;
    // The most that has waited for one connection at once, for the
    // administrator to see that the bound holds.
    size_t nMostWaiting = 0;
    CLobbyRooms oRooms;
    std::map<int, SLink> mPeers;
    // The connections ended after what waits for them, with their ENet
    // connection, so that a peer slot taken again is not sent another's.
    struct SLeaving {
        SLink link;
        enet_uint32 connectId;
    };
    std::vector<SLeaving> vLeaving;
    COverflowingConnections oOverflowing;
    CConnectionNumbers oNumbers;
    // What the folds of room changes have gone over of what waited, for the
    // administrator to see that they cost only the changes they drop,
    // however much else waits.
    size_t nFoldedOver = 0;
};

// The administrator's complete lines read so far; false once input has closed.
bool ReadAdminLines(std::string* pending, std::vector<std::string>* lines) {
    char buffer[512];
    const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
    if (got == 0)
        return false;
    if (got > 0)
        pending->append(buffer, static_cast<size_t>(got));
    for (size_t end; (end = pending->find('\n')) != std::string::npos; pending->erase(0, end + 1))
        lines->push_back(pending->substr(0, end));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    SArguments arguments;
    const char* key = std::getenv("OSTENVAL_LOBBY_KEY");
    if (!ReadArguments(argc, argv, &arguments) || !key || !*key) {
        std::fprintf(stderr,
                     "usage: OSTENVAL_LOBBY_KEY=<key> %s --port <port> --seconds <seconds>"
                     " [--first-back-off <ms>] [--queue-bytes <bytes>] [--address-peers <connections>]\n",
                     argv[0]);
        return 2;
    }
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    signal(SIGTERM, RequestStop);
    signal(SIGINT, RequestStop);
    signal(SIGPIPE, SIG_IGN);
    fcntl(STDIN_FILENO, F_SETFL, fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    ENetHost* host =
        CreateLobbyHost(arguments.port, LOBBY_PEER_COUNT, static_cast<size_t>(arguments.addressPeers));
    if (!host) {
        std::fprintf(stderr, "lobby_server: cannot bind 127.0.0.1:%d\n", arguments.port);
        return 1;
    }
    ENetAddress bound{};
    enet_socket_get_address(host->socket, &bound);
    {
        CServer server(host, key, std::chrono::milliseconds(arguments.firstBackOffMs),
                       static_cast<size_t>(arguments.queueBytes));
        std::printf("ready %u\n", static_cast<unsigned>(bound.port));
        std::fflush(stdout);
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(arguments.seconds);
        std::string pending;
        bool inputOpen = true;
        while (inputOpen && !gStopRequested && std::chrono::steady_clock::now() < end) {
            server.Service(SERVICE_MS);
            std::vector<std::string> lines;
            inputOpen = ReadAdminLines(&pending, &lines);
            for (const std::string& line : lines)
                std::printf("%s\n", server.Obey(line).c_str());
            std::fflush(stdout);
        }
        server.SayGoodbye();
    }
    enet_host_destroy(host);
    enet_deinitialize();
    return 0;
}
