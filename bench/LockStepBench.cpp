// The lock-step transceiver playing over the real driver on 127.0.0.1. Its
// manager is a running game (CGamePlaying) on a hosting driver; the other
// player is a bare client driver in the same process that answers each of
// our blocks at once with a block end of its own, its work timed with ours.
// A segment is set beside a plain round trip between two UDP sockets, and the
// bytes the driver put on the socket beside those the transceiver handed it.

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/RatioReporter.h"
#include "outside/network/NetAddress.h"
#include "outside/network/NetDriver.h"
#include "tests/game/multiplayer/playing/PlayingTestSupport.h"
#include "tests/game/multiplayer/transceivers/LockStepTestSupport.h"
#include "tests/outside/network/NetTestSupport.h"

namespace {

constexpr int VERSION = 1;
constexpr int OUR_LOGIC_ID = 0;
constexpr int PEER_LOGIC_ID = 1;
// The group every order goes to; the recording AI logic needs none made.
constexpr int ORDERED_GROUP = 5;
// A segment that waits longer than this for the peer's block has stalled.
constexpr auto SEGMENT_LIMIT = std::chrono::seconds(5);

// The manager the transceiver makes: the running game that the benchmark
// connected, counting the bytes of every block handed on to its driver.
class CPlayingManager : public CTRefCount<IMultiplayer> {
public:
    static CGamePlaying*& Game() {
        static CGamePlaying* game = nullptr;
        return game;
    }
    static int64_t& HandedBytes() {
        static int64_t bytes = 0;
        return bytes;
    }

    void Init() override { pGame = Game(); }
    void Segment() override { pGame->Segment(); }
    void ResetToServersList() override {}
    bool JoinGame(const char*, int, bool, const char*) override { return false; }
    int GetState() override { return MULTIPLAYER_STATE_GAME_PLAYING; }
    CRecord* ReceiveGamePacket() override { return pGame->GetNextCommand(); }
    void BroadcastGamePacket(IDataStream* stream) override {
        HandedBytes() += stream->GetSize();
        pGame->Broadcast(stream);
    }
    void SendChat(const std::wstring&, const std::wstring&) override {}
    int GetNumPlayers() override { return pGame->GetNumPlayers(); }
    void SendPause() override { pGame->SendPause(); }
    void SendSpeed(int steps) override { pGame->SendSpeed(steps); }
    void DropPlayer(int logicID) override { pGame->DropPlayer(logicID); }
    void SendTimeOut(bool on) override { pGame->SendTimeOut(on); }
    void SendAlive() override { pGame->SendAlive(); }
    void LeaveGame() override { pGame->SendLeave(); }
    INetDriver* GetNetDriver() override { return pGame->GetNetDriver(); }
    CRefPtr<IServersList> CreateServersList() override { return nullptr; }

private:
    CRefPtr<CGamePlaying> pGame;
};

// The common factory with our manager in place of the LAN game's.
void UsePlayingManager() {
    CommonFactoryWithScriptedManagers();
    NPlayingTest::AddGameClasses();
    static CBasicObjectFactory manager;
    static const bool added = (manager.RegisterType<CPlayingManager>(CLASS_ID_LAN_MULTIPLAYER),
                               GetKavioBinding().pSLS->AddFactory(&manager), true);
    (void)added;
}

// Our transceiver hosting a game of two on 127.0.0.1 and the peer's bare
// driver, connected and started; `ok` is false when the set-up failed.
class CLoopbackGame {
public:
    CLoopbackGame() {
        UsePlayingManager();
        oEnvironment.Set("OSTENVAL_NET_BIND", "127.0.0.1");
        const int port = FreeUdpPort();
        CRefPtr<CNetAddress> address = new CNetAddress;
        if (port == 0 || !pOurDriver->Init(VERSION, port, false) || !pOurDriver->StartServer() ||
            !address->Resolve("127.0.0.1", port) || !pPeerDriver->Init(VERSION, port, true))
            return;
        pOurDriver->StartAccepting();
        if (!pPeerDriver->Connect(address, MemoryStream("")))
            return;
        const std::vector<INetDriver*> drivers = {pOurDriver.Get(), pPeerDriver.Get()};
        const std::vector<SEventSeen> atUs = Collect(drivers, pOurDriver, 1);
        const std::vector<SEventSeen> atPeer = Collect(drivers, pPeerDriver, 1);
        if (atUs.size() != 1 || atPeer.size() != 1 || atUs[0].kind != NET_EVENT_CONNECTED ||
            atPeer[0].kind != NET_EVENT_CONNECTED)
            return;
        nOurPeerAtPeer = atPeer[0].peer;
        pGame->Init(pOurDriver, nullptr,
                    {NPlayingTest::Player(-1, OUR_LOGIC_ID, L"Us"),
                     NPlayingTest::Player(atUs[0].peer, PEER_LOGIC_ID, L"Peer")},
                    true, OUR_LOGIC_ID, {0, 1});
        CPlayingManager::Game() = pGame;
        pLockStep = std::make_unique<CLockStepGame>(PlayersOf(2, OUR_LOGIC_ID));
        // The game's start, then the frame that lays the segment grid.
        pLockStep->Frame(0);
        pLockStep->Frame(0);
        ok = true;
    }
    ~CLoopbackGame() {
        pLockStep.reset();
        CPlayingManager::Game() = nullptr;
        pOurDriver->Shutdown();
        pPeerDriver->Shutdown();
    }
    CLoopbackGame(const CLoopbackGame&) = delete;
    CLoopbackGame& operator=(const CLoopbackGame&) = delete;

    // One segment of game time, waiting for the peer's block if it is due;
    // false when it stalled.
    bool PlaySegment() {
        const int target = pLockStep->Segments() + 1;
        pLockStep->Frame(CLockStepGame::SEGMENT);
        const auto deadline = std::chrono::steady_clock::now() + SEGMENT_LIMIT;
        for (;;) {
            AnswerBlocks();
            if (pLockStep->Segments() >= target)
                break;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            pLockStep->Frame(0);
        }
        // What the recording doubles keep would otherwise grow with the run.
        pLockStep->TakeLog();
        pLockStep->pHistory->vRecorded.clear();
        return true;
    }

    void GiveOrders(int orders) {
        const SUnitOrder order = NCommandTest::MakeOrder(3, 1.5f, 2.5f, 0.0f, false, false);
        for (int i = 0; i < orders; ++i)
            pLockStep->pTransceiver->GroupCommand(&order, ORDERED_GROUP, false);
    }

    // `orders` group orders, then the segments of a block; false when one
    // stalled.
    bool PlayBlock(int orders) {
        GiveOrders(orders);
        for (int segment = 0; segment < DEFAULT_BLOCK_LENGTH; ++segment) {
            if (!PlaySegment())
                return false;
        }
        return true;
    }

    uint32_t SentBytes() const { return pOurDriver->SentBytes(); }

    bool ok = false;

private:
    // The peer's block for each of ours that has arrived. The peer stands
    // for another machine, whose idle looks at its socket cost us nothing:
    // it looks only once we have sent something.
    void AnswerBlocks() {
        const uint32_t sent = pOurDriver->SentBytes();
        if (sent == nSentSeen)
            return;
        nSentSeen = sent;
        int kind = -1;
        int peer = -1;
        char address[NET_ADDRESS_TEXT_SIZE] = {};
        while (pPeerDriver->ReceiveMain(&kind, &peer, address, pReceived)) {
            const std::vector<uint8_t> bytes = StreamBytes(pReceived);
            if (kind == NET_EVENT_BROADCAST_PACKET && !bytes.empty() && bytes.back() == GAME_PACKET_BLOCK_END)
                pPeerDriver->Send(nOurPeerAtPeer, pBlockEnd);
            pReceived->SetSize(0);
            pReceived->Seek(0, SEEK_ORIGIN_BASE);
        }
    }

    static std::vector<uint8_t> StreamBytes(IDataStream* stream) {
        std::vector<uint8_t> bytes(static_cast<size_t>(stream->GetSize()));
        stream->Seek(0, SEEK_ORIGIN_BASE);
        stream->Read(bytes.data(), static_cast<int>(bytes.size()));
        return bytes;
    }

    CScopedEnvironment oEnvironment;
    CRefPtr<CNetDriver> pOurDriver = new CNetDriver;
    CRefPtr<CNetDriver> pPeerDriver = new CNetDriver;
    CRefPtr<CGamePlaying> pGame = new CGamePlaying;
    CRefPtr<IDataStream> pReceived = MemoryStream("");
    CRefPtr<IDataStream> pBlockEnd = MemoryStream(Bytes{GAME_PACKET_BLOCK_END});
    int nOurPeerAtPeer = -1;
    uint32_t nSentSeen = 0;
    std::unique_ptr<CLockStepGame> pLockStep;
};

// The bytes of a block of one order, as the transceiver hands them on.
int64_t BlockOfOneOrder() {
    static const int64_t bytes = [] {
        CLoopbackGame game;
        const int64_t before = CPlayingManager::HandedBytes();
        if (!game.ok || !game.PlayBlock(1))
            return int64_t{0};
        return CPlayingManager::HandedBytes() - before;
    }();
    return bytes;
}

// One order a block, given as each block begins.
void BM_Segment(benchmark::State& state) {
    CLoopbackGame game;
    if (!game.ok) {
        state.SkipWithError("the loopback game did not start");
        return;
    }
    int segment = 0;
    for (auto _ : state) {
        if (segment++ % DEFAULT_BLOCK_LENGTH == 0)
            game.GiveOrders(1);
        if (!game.PlaySegment()) {
            state.SkipWithError("a segment stalled");
            return;
        }
    }
}
BENCHMARK(BM_Segment)->UseRealTime();

// A UDP socket bound to a port of 127.0.0.1 that the system chose; -1 when
// none could be bound.
int LoopbackSocket(sockaddr_in* address) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    *address = {};
    address->sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &address->sin_addr);
    socklen_t length = sizeof *address;
    // A datagram lost on the way fails the run instead of stalling it.
    const timeval limit = {1, 0};
    if (fd >= 0 && setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit) == 0 &&
        bind(fd, reinterpret_cast<sockaddr*>(address), sizeof *address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(address), &length) == 0)
        return fd;
    if (fd >= 0)
        close(fd);
    return -1;
}

// A datagram of a block's size out and one back, between two sockets of
// this thread.
void BM_PlainRoundTrip(benchmark::State& state) {
    const int64_t blockBytes = BlockOfOneOrder();
    sockaddr_in one{};
    sockaddr_in other{};
    const int first = LoopbackSocket(&one);
    const int second = LoopbackSocket(&other);
    if (blockBytes == 0 || first < 0 || second < 0) {
        state.SkipWithError("no block or no sockets");
    } else {
        std::vector<uint8_t> datagram(static_cast<size_t>(blockBytes), GAME_PACKET_BLOCK_END);
        std::vector<uint8_t> received(datagram.size());
        auto toOther = reinterpret_cast<sockaddr*>(&other);
        auto toOne = reinterpret_cast<sockaddr*>(&one);
        for (auto _ : state) {
            const bool answered =
                sendto(first, datagram.data(), datagram.size(), 0, toOther, sizeof other) >= 0 &&
                recv(second, received.data(), received.size(), 0) >= 0 &&
                sendto(second, datagram.data(), datagram.size(), 0, toOne, sizeof one) >= 0 &&
                recv(first, received.data(), received.size(), 0) >= 0;
            if (!answered) {
                state.SkipWithError("a datagram was lost");
                break;
            }
        }
        state.counters["block_bytes"] = static_cast<double>(blockBytes);
    }
    for (int fd : {first, second}) {
        if (fd >= 0)
            close(fd);
    }
}
BENCHMARK(BM_PlainRoundTrip)->UseRealTime();

// Blocks of `orders` group orders each: the bytes on the socket per order
// beside the bytes the transceiver handed the driver.
void BM_WireBytes(benchmark::State& state) {
    const int orders = static_cast<int>(state.range(0));
    CLoopbackGame game;
    if (!game.ok) {
        state.SkipWithError("the loopback game did not start");
        return;
    }
    const uint32_t sentBefore = game.SentBytes();
    const int64_t handedBefore = CPlayingManager::HandedBytes();
    for (auto _ : state) {
        if (!game.PlayBlock(orders)) {
            state.SkipWithError("a segment stalled");
            return;
        }
    }
    const double allOrders = static_cast<double>(state.iterations()) * orders;
    const double sent = static_cast<double>(game.SentBytes() - sentBefore);
    const double handed = static_cast<double>(CPlayingManager::HandedBytes() - handedBefore);
    state.counters["socket_bytes_per_order"] = sent / allOrders;
    state.counters["handed_bytes_per_order"] = handed / allOrders;
    state.counters["socket_over_handed"] = sent / handed;
}
BENCHMARK(BM_WireBytes)->Arg(1)->Arg(10)->UseRealTime();

constexpr SBenchRatio RATIOS[] = {
    {"segment, times a plain round trip", "BM_Segment", "BM_PlainRoundTrip", ERatioOf::REAL_TIME},
    {"socket bytes over handed bytes, 1 order a block", "BM_WireBytes/1", nullptr, ERatioOf::COUNTER,
     "socket_over_handed"},
    {"socket bytes over handed bytes, 10 orders a block", "BM_WireBytes/10", nullptr, ERatioOf::COUNTER,
     "socket_over_handed"},
};

}  // namespace

int main(int argc, char** argv) { return RunRatioBenchmarks(argc, argv, RATIOS); }
