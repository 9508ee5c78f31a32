/*
 * Runs three LAN chats against each other over network drivers on the loopback address and
 * compares, as text, the lines each one shows. SetUp links a host and two clients, has each
 * broadcast its player's name and fills every machine's peer table from those names before the
 * chats get their drivers. The tests then send through one chat, or straight through its driver,
 * and read the others by pumping all three drivers, stepping a chat and delivering its messages.
 * Every chat delivers into one shared notifications object, so the lines of one machine must be
 * taken before those of the next are delivered.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "game/multiplayer/chat/ChatPacket.h"
#include "game/multiplayer/chat/LanChat.h"
#include "outside/network/NetAddress.h"
#include "outside/network/NetDriver.h"
#include "tests/game/multiplayer/chat/ChatTestSupport.h"
#include "tests/game/multiplayer/staging/StagingTestSupport.h"
#include "tests/outside/network/NetTestSupport.h"
#include "tests/support/RegistrySlot.h"

namespace {

constexpr int VERSION = 1;

// One machine of the game: its driver, its chat and its table of the other
// players by peer id, which the chat looks its senders up in.
struct SMachine {
    explicit SMachine(std::wstring player) : name(std::move(player)) {}
    // The lookup given to pChat captures this, so a copied or moved machine would leave its chat
    // reading another object's table.
    SMachine(const SMachine&) = delete;
    SMachine& operator=(const SMachine&) = delete;

    std::wstring name;
    CRefPtr<CNetDriver> pDriver = new CNetDriver;
    // Keyed by the peer ids that this machine's own driver reports. SetUp fills it once the links
    // exist, and a test may change it later, since the chat's lookup reads it at each call.
    std::map<int, SMultiplayerPlayerInfo> mPlayers;
    CRefPtr<CLanChat> pChat = new CLanChat([this](int peer) -> std::optional<SMultiplayerPlayerInfo> {
        const auto found = mPlayers.find(peer);
        if (found == mPlayers.end())
            return std::nullopt;
        return found->second;
    });

    // The machine's own record: a player of the game, with a ping and a side.
    SMultiplayerPlayerInfo Self() const {
        // Zero is a valid value for both side and ping: a sender with 0 and 0 still gets an echo,
        // while -1 in either one takes it away.
        SMultiplayerPlayerInfo self;
        self.side = 0;
        self.ping = 0.0f;
        self.name = name;
        return self;
    }
    // The record of another machine's player in this machine's table.
    const SMultiplayerPlayerInfo& Other(const std::wstring& other) const {
        // Searched by name because the peer ids are only known at run time.
        for (const auto& [peer, player] : mPlayers)
            if (player.name == other)
                return player;
        // ADD_FAILURE fails the test but does not leave the function, so a reference is still
        // owed; the static record outlives the call.
        ADD_FAILURE() << "no such player";
        static const SMultiplayerPlayerInfo nobody;
        return nobody;
    }
};

// A host and two clients on 127.0.0.1, every one linked to the two others,
// each with its chat bound to its driver.
class LanChatLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        AddPacketStreamClass();
        const int port = FreeUdpPort();
        ASSERT_NE(port, 0);
        // The port is picked at run time and handed over through the environment before the first
        // Init; the calls below go on passing NET_GAME_PORT.
        oEnvironment.Set("OSTENVAL_NET_BIND", "127.0.0.1");
        oEnvironment.Set("OSTENVAL_NET_GAME_PORT", std::to_string(port));
        oEnvironment.Set("OSTENVAL_NET_TIMEOUT", "1000");
        ASSERT_TRUE(oHost.pDriver->Init(VERSION, NET_GAME_PORT, false));
        ASSERT_TRUE(oHost.pDriver->StartServer());
        oHost.pDriver->StartAccepting();
        // Anna finds only the host, so she waits for one link; Boris comes second and waits for
        // two. The macro is needed because a fatal assertion inside Join returns from Join alone.
        ASSERT_NO_FATAL_FAILURE(Join(oAnna, 1));
        ASSERT_NO_FATAL_FAILURE(Join(oBoris, 2));
        // Join took the events of the joining client only. The host still has two connections to
        // report and Anna has one, for Boris; they are taken here so that the next events
        // collected are the name packets.
        ASSERT_EQ(Collect(Drivers(), oHost.pDriver, 2).size(), 2u);
        ASSERT_EQ(Collect(Drivers(), oAnna.pDriver, 1).size(), 1u);
        // Each says who it is on the main queue, so that every other learns
        // the peer id of its player.
        for (SMachine* machine : Machines())
            machine->pDriver->Broadcast(MemoryStream(Bytes(machine->name.begin(), machine->name.end())));
        for (SMachine* machine : Machines()) {
            const std::vector<SEventSeen> heard = Collect(Drivers(), machine->pDriver, 2);
            ASSERT_EQ(heard.size(), 2u);
            for (const SEventSeen& event : heard) {
                SMultiplayerPlayerInfo& player = machine->mPlayers[event.peer];
                player.peer = event.peer;
                player.side = 1;
                player.ping = 0.01f;
                // The packet is the bare name with one byte per character, which is enough for the
                // ASCII names used here. Side and ping are fixed values that were not sent.
                player.name = std::wstring(event.packet.begin(), event.packet.end());
            }
            // The chat gets its driver only after the names are collected and its table is
            // complete.
            machine->pChat->SetNetDriver(machine->pDriver);
        }
    }

    void TearDown() override {
        // GoogleTest calls TearDown even when SetUp failed, so Shutdown can also reach a driver
        // that was not initialised.
        for (SMachine* machine : Machines())
            machine->pDriver->Shutdown();
    }

    // The host must already be accepting. Each of the linksExpected events has to be a connection,
    // so a refusal or a data packet fails the join.
    void Join(SMachine& client, size_t linksExpected) {
        CRefPtr<CNetAddress> address = new CNetAddress;
        ASSERT_TRUE(address->Resolve("127.0.0.1", NET_GAME_PORT));
        ASSERT_TRUE(client.pDriver->Init(VERSION, NET_GAME_PORT, true));
        ASSERT_TRUE(client.pDriver->Connect(address, MemoryStream("")));
        const std::vector<SEventSeen> links = Collect(Drivers(), client.pDriver, linksExpected);
        ASSERT_EQ(links.size(), linksExpected);
        for (const SEventSeen& link : links)
            ASSERT_EQ(link.kind, NET_EVENT_CONNECTED);
    }

    std::vector<SMachine*> Machines() { return {&oHost, &oAnna, &oBoris}; }
    std::vector<INetDriver*> Drivers() {
        return {oHost.pDriver.Get(), oAnna.pDriver.Get(), oBoris.pDriver.Get()};
    }

    // The lines the machine's chat has queued, delivered to the screens.
    std::string Shown(SMachine& machine) {
        // Step comes before the messages are asked for, and the loop runs until the chat returns
        // null, so nothing is left over for the next call.
        machine.pChat->Step();
        while (CRefPtr<IMultiplayerMessage> message = machine.pChat->GetNextMessage()) {
            EXPECT_EQ(message->GetMessageID(), MM_CHAT_MESSAGE);
            message->Deliver();
        }
        return TakeShown(pScreens);
    }
    // The first lines that arrive at the machine; empty when none came in time.
    std::string ShownWhenArrived(SMachine& machine) {
        std::string shown;
        // The condition takes the lines as it tests for them, so the result is kept in shown.
        // Pumping stops at the first non-empty result; later lines wait for the next call.
        PumpUntil(Drivers(), [&] {
            shown = Shown(machine);
            return !shown.empty();
        });
        return shown;
    }
    // What every machine shows once what is on its way has arrived.
    std::vector<std::string> ShownAfterQuiet() {
        // Waiting out the quiet period lets an empty string mean that nothing was sent, not that
        // it is still on its way. The order is host, Anna, Boris.
        PumpFor(Drivers(), NET_QUIET_PERIOD);
        return {Shown(oHost), Shown(oAnna), Shown(oBoris)};
    }

    CScopedEnvironment oEnvironment;
    CRefPtr<CInterfaceNotifications> pScreens = new CInterfaceNotifications;
    // Declaration order counts: the screens must exist before the slot registers them, and the
    // machines, declared last, are destroyed while the slot and the environment still stand.
    CRegistrySlot oScreensSlot{SINGLETON_INTERFACE_NOTIFICATIONS, pScreens.Get()};
    SMachine oHost{L"Host"};
    SMachine oAnna{L"Anna"};
    SMachine oBoris{L"Boris"};
};

TEST_F(LanChatLoopbackTest, ALineToAllReachesEveryoneAndEchoesOnlyForAPlayerOfTheGame) {
    struct SCase {
        const char* what;
        float ping;
        int side;
        std::string echo;
    };
    const SCase cases[] = {
        {"a player of the game", 0.0f, 0, "line 0,'Anna','hi \\u00fc'"},
        {"no ping", -1.0f, 0, ""},
        {"no side", 0.25f, -1, ""},
    };
    // The record passed in decides only about Anna's own echo; the line goes out to the others in
    // all three cases.
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SMultiplayerPlayerInfo sender = oAnna.Self();
        sender.ping = c.ping;
        sender.side = c.side;
        oAnna.pChat->SendToAll(L"hi \u00fc", sender);
        EXPECT_EQ(Shown(oAnna), c.echo);
        EXPECT_EQ(ShownWhenArrived(oHost), "line 0,'Anna','hi \\u00fc'");
        EXPECT_EQ(ShownWhenArrived(oBoris), "line 0,'Anna','hi \\u00fc'");
        // Three empty strings show that no line came twice and that Anna got no copy of her own
        // line back.
        EXPECT_EQ(ShownAfterQuiet(), std::vector<std::string>(3, ""));
    }
}

TEST_F(LanChatLoopbackTest, ALineToOnePlayerReachesOnlyThatPlayerAsPrivate) {
    oAnna.pChat->SendToPlayer(L"psst", oAnna.Other(L"Boris"), oAnna.Self());
    EXPECT_EQ(Shown(oAnna), "line 1,'Anna','psst'");
    EXPECT_EQ(ShownWhenArrived(oBoris), "line 1,'Anna','psst'");
    // The host's empty string is what proves the line private; the leading 1 in the shown text,
    // where a line to all has 0, only marks it so.
    EXPECT_EQ(ShownAfterQuiet(), std::vector<std::string>(3, ""));

    oBoris.pChat->SendToPlayer(L"ok", oBoris.Other(L"Host"), oBoris.Self());
    EXPECT_EQ(Shown(oBoris), "line 1,'Boris','ok'");
    EXPECT_EQ(ShownWhenArrived(oHost), "line 1,'Boris','ok'");
    EXPECT_EQ(ShownAfterQuiet(), std::vector<std::string>(3, ""));
}

TEST_F(LanChatLoopbackTest, ALineToAPlayerNotConnectedIsOnlyEchoed) {
    SMultiplayerPlayerInfo absent = oAnna.Other(L"Boris");
    // The record still carries Boris's name, yet he gets nothing: a line is addressed by peer id,
    // not by name.
    absent.peer = -1;
    oAnna.pChat->SendToPlayer(L"anyone?", absent, oAnna.Self());
    EXPECT_EQ(ShownAfterQuiet(), (std::vector<std::string>{"", "line 1,'Anna','anyone?'", ""}));
}

TEST_F(LanChatLoopbackTest, ALineShowsThePlayerOfItsPeerNotTheNameItCarries) {
    CRefPtr<IDataStream> forged = MemoryStream(Bytes{});
    // Written straight to the driver, since SendToAll would not show the difference: the packet
    // names Host while it comes from Boris's peer.
    WriteChatPacket(forged, L"I am the host", L"Host");
    oBoris.pDriver->Broadcast(forged);
    EXPECT_EQ(ShownWhenArrived(oAnna), "line 0,'Boris','I am the host'");
    EXPECT_EQ(ShownWhenArrived(oHost), "line 0,'Boris','I am the host'");
}

TEST_F(LanChatLoopbackTest, LinesFromPeersWithoutPlayersOrCutShortAreDropped) {
    // Anna's table has lost Boris; the host still knows him.
    std::erase_if(oAnna.mPlayers, [](const auto& entry) { return entry.second.name == L"Boris"; });
    oBoris.pChat->SendToAll(L"unknown", oBoris.Self());
    EXPECT_EQ(Shown(oBoris), "line 0,'Boris','unknown'");
    EXPECT_EQ(ShownWhenArrived(oHost), "line 0,'Boris','unknown'");

    // A count beyond the packet, and a packet without its sender.
    const Bytes cutShort[] = {
        {PACKET_CHAT, 5, 0, 0, 0, 'a', 0},
        {PACKET_CHAT, 1, 0, 0, 0, 'a', 0},
        {PACKET_CHAT},
    };
    // The first packet claims five characters and holds one, the second has its character but no
    // sender, and the third ends after its type.
    for (const Bytes& packet : cutShort)
        oHost.pDriver->Broadcast(MemoryStream(packet));
    oHost.pChat->SendToAll(L"after", oHost.Self());
    // The first line Anna shows is the host's, so neither Boris's line nor the short packets
    // before it left anything to show.
    EXPECT_EQ(ShownWhenArrived(oAnna), "line 0,'Host','after'");
    // Anna's line was taken just above. The host's echo and Boris's copy have waited in their
    // chats until now.
    EXPECT_EQ(ShownAfterQuiet(),
              (std::vector<std::string>{"line 0,'Host','after'", "", "line 0,'Host','after'"}));
}

}  // namespace
