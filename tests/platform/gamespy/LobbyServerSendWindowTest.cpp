// A member of a real lobby_server whose link loses the server's first packet
// to it time after time for seconds, resends included, while other players'
// lines to it, several times what its ENet holds, stream in behind: it is
// not dropped and gets every line, each sender's in order, since the server
// streams no further behind the loss than its window.

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/gamespy/LobbyLink.h"
#include "platform/gamespy/LobbyProtocol.h"
#include "tests/platform/gamespy/LinkReading.h"
#include "tests/platform/gamespy/LobbyServerProcess.h"
#include "tests/platform/gamespy/RecordingKit.h"
#include "tests/support/FirstReliableKeptBack.h"
#include "tests/support/UdpRelay.h"
#include "tools/lobby-server/SendAllowance.h"

namespace {

const std::string WINDOW_KEY = "w1nd0w";
// Guard of every wait: only a hang reaches it.
constexpr auto LOBBY_WINDOW_WAIT_LIMIT = std::chrono::seconds(90);
// Several of ENet's resends, within the time both sides give an
// unacknowledged packet.
constexpr auto LOBBY_KEEP_BACK = std::chrono::seconds(2);
constexpr size_t WINDOW_SENDERS = 8;
constexpr size_t LINE_BYTES = 1000;
// What each sender's allowance lets it send at once.
constexpr size_t LINES_PER_SENDER = 40;
static_assert(LINES_PER_SENDER * (LINE_BYTES + 2 * CSendAllowance::MESSAGE_BYTES) <=
              CSendAllowance::BURST_BYTES);
// The senders' lines together, past what the member's ENet holds.
static_assert(WINDOW_SENDERS * LINES_PER_SENDER * LINE_BYTES >
              CLobbyLink::WAITING_PACKETS * CLobbyLink::MAX_PACKET_BYTES);

// One logged-in link, with the lines it was sent, by sender.
struct SWindowMember {
    std::string nick;
    std::unique_ptr<CLobbyLink> link;
    bool loggedIn = false;
    bool closed = false;
    std::map<std::string, std::vector<std::string>> lines;

    void Read() {
        closed = !ReadLink(*link, [this](const SLobbyMessage& message) {
            if (message.type == LOBBY_LOGIN_ANSWER)
                loggedIn = message.number == LOBBY_LOGIN_DONE;
            else if (message.type == LOBBY_PLAYER_TEXT && message.fields.size() == 2)
                lines[message.fields[0]].push_back(message.fields[1]);
        }) || closed;
    }
};

// Every member reads until `done`; false when the guard ran out.
template <typename F>
bool ReadUntil(const std::vector<std::unique_ptr<SWindowMember>>& members, F done) {
    const auto deadline = std::chrono::steady_clock::now() + LOBBY_WINDOW_WAIT_LIMIT;
    for (;;) {
        for (const std::unique_ptr<SWindowMember>& member : members)
            if (!member->closed)
                member->Read();
        if (done())
            return true;
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::string SenderLine(size_t sender, size_t line) {
    std::string text = std::to_string(sender) + " " + std::to_string(line) + " ";
    text.resize(LINE_BYTES, static_cast<char>('a' + (sender + line) % 26));
    return text;
}

struct SLobbyWindowCase {
    const char* name;
    // The administrator ends every connection once the lines wait.
    bool dropAll;
};

const SLobbyWindowCase LOBBY_WINDOW_CASES[] = {
    {"lines", false},
    // What waits for a connection that ends goes first, within the window.
    {"lines, then every connection ended", true},
};

TEST(LobbyServerSendWindowTest, AMemberWhoseFirstPacketIsKeptBackGetsEveryLine) {
    for (const SLobbyWindowCase& c : LOBBY_WINDOW_CASES) {
        SCOPED_TRACE(c.name);
        CLobbyServerProcess server;
        ASSERT_TRUE(server.Start(WINDOW_KEY, 120));
        const SLobbyAddress direct{"127.0.0.1", server.EnetAddress().port};
        CFirstReliableKeptBack keptBack(0, LOBBY_KEEP_BACK);
        CUdpRelay relay(direct.port, nullptr,
                        [&](std::vector<uint8_t>* datagram) { return keptBack.Pass(*datagram); });
        ASSERT_NE(relay.Port(), 0);

        std::vector<std::unique_ptr<SWindowMember>> members;
        for (size_t i = 0; i <= WINDOW_SENDERS; ++i) {
            // The last is the member behind the relay.
            const bool watched = i == WINDOW_SENDERS;
            auto member = std::make_unique<SWindowMember>();
            member->nick = watched ? "watched" : "sender" + std::to_string(i);
            member->link = CLobbyLink::Connect(watched ? SLobbyAddress{"127.0.0.1", relay.Port()} : direct,
                                               KIT_WAIT_LIMIT);
            ASSERT_NE(member->link, nullptr) << i;
            member->link->Send({LOBBY_TITLE, 0, {TEST_TITLE, WINDOW_KEY}});
            member->link->Send({LOBBY_LOGIN, 0, {member->nick}});
            members.push_back(std::move(member));
        }
        ASSERT_TRUE(ReadUntil(members, [&] {
            for (const std::unique_ptr<SWindowMember>& member : members)
                if (!member->loggedIn && !member->closed)
                    return false;
            return true;
        }));
        SWindowMember& watched = *members.back();
        ASSERT_TRUE(watched.loggedIn);

        keptBack.Arm();
        for (size_t sender = 0; sender < WINDOW_SENDERS; ++sender) {
            SWindowMember& member = *members[sender];
            for (size_t line = 0; line < LINES_PER_SENDER; ++line)
                member.link->Send({LOBBY_SAY_PLAYER, 0, {"watched", SenderLine(sender, line)}});
            // Its line to itself comes back once the server has taken the
            // others.
            member.link->Send({LOBBY_SAY_PLAYER, 0, {member.nick, "sent"}});
        }
        ASSERT_TRUE(ReadUntil(members, [&] {
            for (size_t sender = 0; sender < WINDOW_SENDERS; ++sender)
                if (!members[sender]->closed && members[sender]->lines.count(members[sender]->nick) == 0)
                    return false;
            return true;
        }));
        if (c.dropAll) {
            EXPECT_EQ(server.Tell("drop"), "ok");
        }
        size_t got = 0;
        EXPECT_TRUE(ReadUntil(members, [&] {
            got = 0;
            for (size_t sender = 0; sender < WINDOW_SENDERS; ++sender)
                got += watched.lines["sender" + std::to_string(sender)].size();
            return watched.closed || (!c.dropAll && got == WINDOW_SENDERS * LINES_PER_SENDER);
        }));
        EXPECT_GT(keptBack.KeptBack(), 0u);
        for (size_t sender = 0; sender < WINDOW_SENDERS; ++sender) {
            std::vector<std::string> sent;
            for (size_t line = 0; line < LINES_PER_SENDER; ++line)
                sent.push_back(SenderLine(sender, line));
            EXPECT_TRUE(watched.lines["sender" + std::to_string(sender)] == sent) << sender;
        }
        EXPECT_EQ(watched.closed, c.dropAll);
        for (size_t sender = 0; sender < WINDOW_SENDERS && !c.dropAll; ++sender)
            EXPECT_FALSE(members[sender]->closed) << sender;
    }
}

}  // namespace
