/*
 * Runs a host's and a client's game in one process, joined by two real network drivers over the
 * loopback address. SetUp connects the drivers and builds both player tables, the tests initialise
 * the games, and RecordsWithin pumps the drivers and runs both games until the awaited records
 * arrive. Both games share the one random generator of the binding, which the seed test has to
 * allow for.
 */
#include <gtest/gtest.h>

#include "kavio/IRandomGen.h"
#include "kavio/IRandomGenSeed.h"
#include "outside/network/NetAddress.h"
#include "outside/network/NetDriver.h"
#include "tests/game/multiplayer/playing/PlayingTestSupport.h"
#include "tests/outside/network/NetTestSupport.h"

namespace NPlayingTest {
namespace {

constexpr int VERSION = 1;

// The first number the random generator gives after the zero seed.
uint32_t FirstOfZeroSeed() {
    // Changes the shared generator: it is left one number past the zero seed, so a test must call
    // this before the start it wants to examine.
    CRefPtr<IRandomGenSeed> seed = CreateCommonObject<IRandomGenSeed>(CLASS_ID_RANDOM_GEN_SEED);
    seed->InitZero();
    GetKavioBinding().pRandomGen->SetSeed(seed);
    return GetKavioBinding().pRandomGen->Get();
}

// Moves the random generator away from the zero seed.
void Scramble() {
    // The numbers are thrown away, so that a later match with the first number of the zero seed
    // points to a seed set by the game itself.
    for (int i = 0; i < 7; ++i)
        GetKavioBinding().pRandomGen->Get();
}

// A host and one client over the real transport on 127.0.0.1, connected, each
// with its game not yet initialised.
class GamePlayingLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        AddGameClasses();
        ASSERT_NE(GetKavioBinding().pRandomGen, nullptr);
        const int port = FreeUdpPort();
        ASSERT_NE(port, 0);
        ASSERT_TRUE(pHostDriver->Init(VERSION, port, false));
        // The host must be serving and accepting before the client tries to connect.
        ASSERT_TRUE(pHostDriver->StartServer());
        pHostDriver->StartAccepting();
        CRefPtr<CNetAddress> address = new CNetAddress;
        ASSERT_TRUE(address->Resolve("127.0.0.1", port));
        ASSERT_TRUE(pClientDriver->Init(VERSION, port, true));
        ASSERT_TRUE(pClientDriver->Connect(address, MemoryStream("")));
        const std::vector<SEventSeen> atHost = Collect(Drivers(), pHostDriver, 1);
        const std::vector<SEventSeen> atClient = Collect(Drivers(), pClientDriver, 1);
        ASSERT_EQ(atHost.size(), 1u);
        ASSERT_EQ(atClient.size(), 1u);
        ASSERT_EQ(atHost[0].kind, NET_EVENT_CONNECTED);
        ASSERT_EQ(atClient[0].kind, NET_EVENT_CONNECTED);

        // The host in slot 0 with LogicID 0, the client with LogicID 1.
        vHostTable = {Player(-1, 0, L"Host"), Player(atHost[0].peer, 1, L"Guest")};
        // Each side marks its own entry with peer -1 and knows the other by the number from its
        // own driver's connection event. The LogicIDs are the same in both tables, as the records
        // name players by them.
        vClientTable = {Player(atClient[0].peer, 0, L"Host"), Player(-1, 1, L"Guest")};
    }

    void TearDown() override {
        pHostDriver->Shutdown();
        pClientDriver->Shutdown();
    }

    std::vector<INetDriver*> Drivers() const { return {pHostDriver.Get(), pClientDriver.Get()}; }

    // The records the game queues while both games run their segments,
    // once `count` of them have come or the time limit has passed.
    std::string RecordsWithin(CGamePlaying* game, size_t count) {
        std::string text;
        size_t taken = 0;
        // Both games run in every turn, whichever one is watched, because one side's records
        // depend on what the other sends. When the time limit passes first, the shorter text is
        // returned and the caller's comparison fails.
        PumpUntil(Drivers(), [&] {
            pHostGame->Segment();
            pClientGame->Segment();
            const std::string records = TakeRecords(game);
            if (!records.empty()) {
                text += (text.empty() ? "" : " ") + records;
                // Records are parted by single blanks, so "2:1:-1/16 2:1:-1/18 0:1:0" has two
                // blanks and counts as three. An empty text is left out above, since it would
                // count as one.
                taken += static_cast<size_t>(std::count(records.begin(), records.end(), ' ')) + 1;
            }
            return taken >= count;
        });
        return text;
    }

    void InitBoth() {
        // The sides {0, 1} are indexed by LogicID, which puts the two players on different sides.
        pHostGame->Init(pHostDriver, pHostDriver, vHostTable, true, 0, {0, 1});
        pClientGame->Init(pClientDriver, nullptr, vClientTable, false, 1, {0, 1});
    }

    CRefPtr<CNetDriver> pHostDriver = new CNetDriver;
    CRefPtr<CNetDriver> pClientDriver = new CNetDriver;
    CRefPtr<CGamePlaying> pHostGame = new CGamePlaying;
    CRefPtr<CGamePlaying> pClientGame = new CGamePlaying;
    std::vector<SMultiplayerPlayerInfo> vHostTable;
    std::vector<SMultiplayerPlayerInfo> vClientTable;
};

TEST_F(GamePlayingLoopbackTest, BothSidesStartFromTheZeroSeed) {
    const uint32_t zeroFirst = FirstOfZeroSeed();
    Scramble();
    pHostGame->Init(pHostDriver, pHostDriver, vHostTable, true, 0, {0, 1});
    EXPECT_EQ(TakeRecords(pHostGame), "3:-1:-1");
    EXPECT_TRUE(pHostGame->IsStarted());
    EXPECT_EQ(GetKavioBinding().pRandomGen->Get(), zeroFirst);

    // The host's start left the shared generator near the zero seed, so it is moved away again
    // before the client is tested.
    Scramble();
    pClientGame->Init(pClientDriver, nullptr, vClientTable, false, 1, {0, 1});
    // Unlike the host, which starts within Init, the client has to wait for the host's start
    // record.
    EXPECT_FALSE(pClientGame->IsStarted());
    EXPECT_EQ(RecordsWithin(pClientGame, 1), "3:-1:-1");
    EXPECT_TRUE(pClientGame->IsStarted());
    // This holds only if nothing draws a number between the client's start and this line.
    EXPECT_EQ(GetKavioBinding().pRandomGen->Get(), zeroFirst);
}

TEST_F(GamePlayingLoopbackTest, AClientsBlockReachesTheHost) {
    InitBoth();
    ASSERT_EQ(RecordsWithin(pClientGame, 1), "3:-1:-1");
    // The wait above took only the client's records; the host's own start record is still queued
    // and would otherwise lead the next text.
    EXPECT_EQ(TakeRecords(pHostGame), "3:-1:-1");
    pClientGame->Broadcast(MemoryStream(Join({RegisterGroupBytes(), GroupBytes(), {GAME_PACKET_BLOCK_END}})));
    // The two commands come first, with their type bytes 16 and 18, then the block's end; all
    // three name player 1, the client.
    EXPECT_EQ(RecordsWithin(pHostGame, 3), "2:1:-1/16 2:1:-1/18 0:1:0");
}

TEST_F(GamePlayingLoopbackTest, PauseAndSpeedAreQueuedOnBothSides) {
    InitBoth();
    ASSERT_EQ(RecordsWithin(pClientGame, 1), "3:-1:-1");
    TakeRecords(pHostGame);

    pClientGame->SendPause();
    // The sender's own record is queued by the call itself, without any pumping; the other side
    // gets its copy through the transport.
    EXPECT_EQ(TakeRecords(pClientGame), "5:1:-1");
    EXPECT_EQ(RecordsWithin(pHostGame, 1), "5:1:-1");
    pHostGame->SendSpeed(-2);
    EXPECT_EQ(TakeRecords(pHostGame), "6:0:-2");
    EXPECT_EQ(RecordsWithin(pClientGame, 1), "6:0:-2");
    pClientGame->SendTimeOut(true);
    pClientGame->SendAlive();
    EXPECT_EQ(RecordsWithin(pHostGame, 2), "7:1:1 8:1:0");
}

TEST_F(GamePlayingLoopbackTest, ADroppedPlayerIsGoneOnBothSides) {
    InitBoth();
    ASSERT_EQ(RecordsWithin(pClientGame, 1), "3:-1:-1");
    TakeRecords(pHostGame);

    pHostGame->DropPlayer(1);
    EXPECT_EQ(TakeRecords(pHostGame), "1:1:-1");
    EXPECT_EQ(pHostGame->GetNumPlayers(), 1);
    // The client is not told that it was dropped: it sees the host, LogicID 0, go with parameter
    // -1, as for a lost connection.
    EXPECT_EQ(RecordsWithin(pClientGame, 1), "1:0:-1");
    // Dropping him again changes nothing.
    pHostGame->DropPlayer(1);
    EXPECT_EQ(TakeRecords(pHostGame), "");
}

}  // namespace
}  // namespace NPlayingTest
