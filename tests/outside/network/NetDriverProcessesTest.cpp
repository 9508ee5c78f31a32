#include "outside/network/NetDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/outside/network/ChildDrivers.h"
#include "tests/outside/network/NetTestSupport.h"

namespace {

using std::chrono::milliseconds;

constexpr int PROCESSES_GAME_VERSION = 5;
// One step of forming a game on the loopback, with room for the sanitizers.
constexpr milliseconds STEP_LIMIT(10000);
// How long a child may take to answer a question about its driver.
constexpr milliseconds ANSWER_LIMIT(2000);

int CountKind(const std::vector<SEventSeen>& events, int kind, int peer = -1) {
    int count = 0;
    for (const SEventSeen& event : events)
        count += event.kind == kind && (peer < 0 || event.peer == peer) ? 1 : 0;
    return count;
}

// The broadcast packets from `peer` that start with `prefix`, in arrival order.
std::vector<std::string> BroadcastsFrom(const std::vector<SEventSeen>& events, int peer,
                                        const std::string& prefix) {
    std::vector<std::string> packets;
    for (const SEventSeen& event : events)
        if (event.kind == NET_EVENT_BROADCAST_PACKET && event.peer == peer &&
            event.packet.starts_with(prefix))
            packets.push_back(event.packet);
    return packets;
}

std::string NameOf(int member) { return "name " + std::to_string(member); }

// A host and two clients, each driver in a child process of its own, formed
// into one game over the loopback.
class NetDriverProcessesTest : public ::testing::Test {
protected:
    enum { HOST, FIRST, SECOND, MEMBERS };

    // Every member hears kind 0 for both others, then each broadcasts its
    // name, which tells the test what peer id each member gave each other.
    void FormGame(int timeoutMs) {
        const int port = FreeUdpPort();
        ASSERT_NE(port, 0);
        // The children forked below inherit the settings.
        oSettings.Set("OSTENVAL_NET_BIND", "127.0.0.1");
        oSettings.Set("OSTENVAL_NET_GAME_PORT", std::to_string(port));
        oSettings.Set("OSTENVAL_NET_TIMEOUT", std::to_string(timeoutMs));
        for (int member = 0; member < MEMBERS; ++member)
            ASSERT_EQ(oChildren.Start(), member);

        oChildren.Tell(HOST, "host " + std::to_string(PROCESSES_GAME_VERSION));
        ASSERT_TRUE(oChildren.WaitUntil([&] { return oChildren.Succeeded(HOST, "host") == 1; }, STEP_LIMIT))
            << oChildren.Describe();
        oChildren.Tell(FIRST, "connect " + std::to_string(PROCESSES_GAME_VERSION) + " 127.0.0.1");
        ASSERT_TRUE(oChildren.WaitUntil([&] { return Connections(HOST) == 1 && Connections(FIRST) == 1; },
                                        STEP_LIMIT))
            << oChildren.Describe();
        oChildren.Tell(SECOND, "connect " + std::to_string(PROCESSES_GAME_VERSION) + " 127.0.0.1");
        ASSERT_TRUE(oChildren.WaitUntil(
            [&] { return Connections(HOST) == 2 && Connections(FIRST) == 2 && Connections(SECOND) == 2; },
            STEP_LIMIT))
            << oChildren.Describe();

        for (int member = 0; member < MEMBERS; ++member)
            oChildren.Broadcast(member, NameOf(member));
        ASSERT_TRUE(oChildren.WaitUntil([&] { return NamesHeard() == MEMBERS * (MEMBERS - 1); }, STEP_LIMIT))
            << oChildren.Describe();
        for (int at = 0; at < MEMBERS; ++at) {
            for (const SEventSeen& event : oChildren.Events(at))
                for (int of = 0; of < MEMBERS; ++of)
                    if (event.kind == NET_EVENT_BROADCAST_PACKET && event.packet == NameOf(of))
                        mPeers[{at, of}] = event.peer;
            const int one = PeerOf(at, (at + 1) % MEMBERS);
            const int other = PeerOf(at, (at + 2) % MEMBERS);
            EXPECT_NE(one, other) << "member " << at;
            for (int peer : {one, other})
                EXPECT_EQ(CountKind(oChildren.Events(at), NET_EVENT_CONNECTED, peer), 1) << "member " << at;
        }
    }

    int Connections(int member) const { return CountKind(oChildren.Events(member), NET_EVENT_CONNECTED); }

    int NamesHeard() const {
        int heard = 0;
        for (int at = 0; at < MEMBERS; ++at)
            for (const SEventSeen& event : oChildren.Events(at))
                heard +=
                    event.kind == NET_EVENT_BROADCAST_PACKET && event.packet.starts_with("name ") ? 1 : 0;
        return heard;
    }

    // The peer id that member `at` gave member `of`; -1 before the game is formed.
    int PeerOf(int at, int of) const {
        const auto found = mPeers.find({at, of});
        return found != mPeers.end() ? found->second : -1;
    }

    CScopedEnvironment oSettings;
    CChildDrivers oChildren{[] { return CRefPtr<INetDriver>(new CNetDriver); }};
    std::map<std::pair<int, int>, int> mPeers;
};

TEST_F(NetDriverProcessesTest, AKilledMemberIsLostAtTheOthersWithinTheTimeOut) {
    constexpr int TIMEOUT_MS = 2000;
    // The time-out counts from the last packet heard, and the children take
    // their events a few milliseconds apart: a second's margin.
    constexpr milliseconds LOSS_LIMIT(TIMEOUT_MS + 1000);
    ASSERT_NO_FATAL_FAILURE(FormGame(TIMEOUT_MS));

    oChildren.Kill(FIRST);
    const int atHost = PeerOf(HOST, FIRST);
    const int atSecond = PeerOf(SECOND, FIRST);
    EXPECT_TRUE(oChildren.WaitUntil(
        [&] {
            return CountKind(oChildren.Events(HOST), NET_EVENT_DISCONNECTED, atHost) == 1 &&
                   CountKind(oChildren.Events(SECOND), NET_EVENT_DISCONNECTED, atSecond) == 1;
        },
        LOSS_LIMIT))
        << oChildren.Describe();

    // The two left keep their game between them.
    oChildren.Broadcast(SECOND, "after");
    EXPECT_TRUE(oChildren.WaitUntil(
        [&] { return BroadcastsFrom(oChildren.Events(HOST), PeerOf(HOST, SECOND), "after").size() == 1; },
        STEP_LIMIT))
        << oChildren.Describe();
    EXPECT_EQ(CountKind(oChildren.Events(HOST), NET_EVENT_DISCONNECTED), 1);
    EXPECT_EQ(CountKind(oChildren.Events(SECOND), NET_EVENT_DISCONNECTED), 1);
}

TEST_F(NetDriverProcessesTest, AStoppedMemberLagsThenItsPacketsResumeInOrder) {
    constexpr int TIMEOUT_MS = 4000;
    constexpr milliseconds STOP(1500);
    // The lag is counted in the transport's whole milliseconds.
    constexpr float LAG_TOLERANCE = 0.1f;
    // A member that services its driver is heard at least at every keep-alive.
    constexpr float LIVE_LAG_LIMIT = 1.0f;
    constexpr int PACKETS = 20;
    ASSERT_NO_FATAL_FAILURE(FormGame(TIMEOUT_MS));

    oChildren.Stop(FIRST);
    oChildren.Pump(STOP);
    for (const int at : {HOST, SECOND}) {
        const std::optional<float> stopped = oChildren.AskLag(at, PeerOf(at, FIRST), ANSWER_LIMIT);
        const std::optional<float> live = oChildren.AskLag(at, PeerOf(at, HOST + SECOND - at), ANSWER_LIMIT);
        ASSERT_TRUE(stopped && live) << "member " << at;
        EXPECT_GE(*stopped, std::chrono::duration<float>(STOP).count() - LAG_TOLERANCE) << "member " << at;
        EXPECT_LT(*stopped, TIMEOUT_MS / 1000.0f) << "member " << at;
        EXPECT_LT(*live, LIVE_LAG_LIMIT) << "member " << at;
    }
    oChildren.Continue(FIRST);

    std::vector<std::string> sent;
    for (int number = 1; number <= PACKETS; ++number) {
        sent.push_back("packet " + std::to_string(number));
        oChildren.Broadcast(FIRST, sent.back());
    }
    EXPECT_TRUE(oChildren.WaitUntil(
        [&] {
            return BroadcastsFrom(oChildren.Events(HOST), PeerOf(HOST, FIRST), "packet ").size() ==
                       sent.size() &&
                   BroadcastsFrom(oChildren.Events(SECOND), PeerOf(SECOND, FIRST), "packet ").size() ==
                       sent.size();
        },
        STEP_LIMIT))
        << oChildren.Describe();
    for (const int at : {HOST, SECOND}) {
        EXPECT_EQ(BroadcastsFrom(oChildren.Events(at), PeerOf(at, FIRST), "packet "), sent)
            << "member " << at;
        const std::optional<float> heardAgain = oChildren.AskLag(at, PeerOf(at, FIRST), ANSWER_LIMIT);
        ASSERT_TRUE(heardAgain) << "member " << at;
        EXPECT_LT(*heardAgain, LIVE_LAG_LIMIT) << "member " << at;
    }
    for (int member = 0; member < MEMBERS; ++member)
        EXPECT_EQ(CountKind(oChildren.Events(member), NET_EVENT_DISCONNECTED), 0) << "member " << member;
}

}  // namespace
