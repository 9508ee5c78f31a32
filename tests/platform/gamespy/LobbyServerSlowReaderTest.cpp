// A real lobby_server with members that read rarely, on a small bound of
// what may wait for one connection: a member's slowness costs that member
// alone. No sender within its allowance is ended for what waits for another,
// and what waits for a member stays within the bound, the goodbyes of a
// churning room included.

#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/gamespy/LobbyLink.h"
#include "platform/gamespy/LobbyProtocol.h"
#include "tests/outside/network/NetTestSupport.h"
#include "tests/platform/gamespy/LinkReading.h"
#include "tests/platform/gamespy/LobbyServerProcess.h"
#include "tests/platform/gamespy/RecordingKit.h"
#include "tools/lobby-server/SendAllowance.h"

namespace {

const std::string SLOW_KEY = "sL0wRd";
// Guard of every wait: only a hang reaches it.
constexpr auto SLOW_WAIT_LIMIT = std::chrono::seconds(90);
// A member that reads rarely still services its connection within both
// sides' time-outs: the kit gives up on a server silent for two seconds.
constexpr auto RARE_SERVICE = std::chrono::seconds(1);

using CKeys = std::map<std::string, std::string>;
using CRoomKeys = std::map<std::string, CKeys>;

// One member on a link of its own, with the room as a kit makes it of what
// it reads, and each message about a player it does not know or a join of
// one it knows already.
struct SSlowMember {
    std::string nick;
    std::unique_ptr<CLobbyLink> link;
    // Reads only every RARE_SERVICE.
    bool rare = false;
    std::chrono::steady_clock::time_point serviced = std::chrono::steady_clock::now();
    bool closed = false;
    bool loggedIn = false;
    bool joined = false;
    CRoomKeys incoming;
    CRoomKeys room;
    size_t resentLists = 0;
    std::vector<std::string> stray;
    std::vector<std::string> roomLines;
    std::vector<std::string> playerLines;

    static CKeys Keys(const SLobbyMessage& message) {
        CKeys keys;
        for (size_t i = 1; i + 1 < message.fields.size(); i += 2)
            keys[message.fields[i]] = message.fields[i + 1];
        return keys;
    }

    // What one service of the connection brings.
    void Read() {
        serviced = std::chrono::steady_clock::now();
        closed = !ReadLink(*link, [this](const SLobbyMessage& message) { Take(message); }) || closed;
    }

    void Take(const SLobbyMessage& message) {
        const std::string first = message.fields.empty() ? "" : message.fields[0];
        const bool known = room.count(first) == 1;
        switch (message.type) {
            case LOBBY_LOGIN_ANSWER:
                loggedIn = message.number == LOBBY_LOGIN_DONE;
                break;
            case LOBBY_ROOM_PLAYER:
                incoming[first] = Keys(message);
                break;
            case LOBBY_JOINED:
            case LOBBY_PLAYER_LIST:
                joined = true;
                resentLists += message.type == LOBBY_PLAYER_LIST ? 1 : 0;
                room = std::exchange(incoming, {});
                break;
            case LOBBY_PLAYER_JOINED:
                if (known)
                    stray.push_back("joined again " + first);
                room[first] = Keys(message);
                break;
            case LOBBY_PLAYER_LEFT:
            case LOBBY_KEYS_CHANGED:
            case LOBBY_FLAGS_CHANGED:
            case LOBBY_NICK_CHANGED:
                if (!known)
                    stray.push_back("unknown " + first);
                else if (message.type == LOBBY_PLAYER_LEFT)
                    room.erase(first);
                else if (message.type == LOBBY_KEYS_CHANGED)
                    for (const auto& [key, value] : Keys(message))
                        room[first][key] = value;
                break;
            case LOBBY_ROOM_TEXT:
                roomLines.push_back(message.fields[1]);
                break;
            case LOBBY_PLAYER_TEXT:
                playerLines.push_back(message.fields[1]);
                break;
            default:
                break;
        }
    }
};

class LobbyServerSlowReaderTest : public testing::Test {
protected:
    void Start(size_t queueBytes) {
        ASSERT_TRUE(oServer.Start(SLOW_KEY, 300, CFailureBackOff::FIRST_BACK_OFF, queueBytes));
        oEnvironment.Set("OSTENVAL_LOBBY", oServer.Address());
        ASSERT_TRUE(ReadLobbyAddress(&oAddress));
    }

    // Every member that reads takes what has come; one that reads rarely
    // only when its time has come.
    void ReadMembers() {
        const auto now = std::chrono::steady_clock::now();
        for (const std::unique_ptr<SSlowMember>& member : vMembers)
            if (!member->closed && (!member->rare || now - member->serviced >= RARE_SERVICE))
                member->Read();
    }

    // Until `done`, the members reading; false when the guard ran out.
    template <typename F>
    bool Until(F done) {
        const auto deadline = std::chrono::steady_clock::now() + SLOW_WAIT_LIMIT;
        for (;;) {
            ReadMembers();
            if (done())
                return true;
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // A member logged in as `nick`; null when it did not get in.
    SSlowMember* LogIn(const std::string& nick) {
        auto member = std::make_unique<SSlowMember>();
        member->nick = nick;
        member->link = CLobbyLink::Connect(oAddress, KIT_WAIT_LIMIT);
        if (!member->link)
            return nullptr;
        member->link->Send({LOBBY_TITLE, 0, {TEST_TITLE, SLOW_KEY}});
        member->link->Send({LOBBY_LOGIN, 0, {nick}});
        SSlowMember* added = vMembers.emplace_back(std::move(member)).get();
        return Until([&] { return added->loggedIn || added->closed; }) && added->loggedIn ? added : nullptr;
    }

    // A member in the room with `keys`, set before it joins; null when it
    // did not get in.
    SSlowMember* Enter(const std::string& nick, const CKeys& keys = {}) {
        SSlowMember* member = LogIn(nick);
        if (!member)
            return nullptr;
        if (!keys.empty())
            member->link->Send({LOBBY_SET_KEYS, 0, Fields(keys)});
        member->link->Send({LOBBY_JOIN, 0, {}});
        return Until([&] { return member->joined || member->closed; }) && !member->closed ? member : nullptr;
    }

    static std::vector<std::string> Fields(const CKeys& keys) {
        std::vector<std::string> fields;
        for (const auto& [key, value] : keys) {
            fields.push_back(key);
            fields.push_back(value);
        }
        return fields;
    }

    // A member's keys, all of them, names and values of the longest.
    static CKeys FullKeys(const std::string& nick) {
        CKeys keys;
        for (size_t i = 0; i < LOBBY_MAX_KEYS_PER_PLAYER; ++i) {
            std::string key = std::to_string(i) + " ";
            key.resize(LOBBY_MAX_TEXT, 'k');
            std::string value = nick + " " + std::to_string(i) + " ";
            value.resize(LOBBY_MAX_TEXT, 'v');
            keys[key] = value;
        }
        return keys;
    }

    // The members in the room, with their keys, as the server has them.
    CRoomKeys Room(const std::map<std::string, CKeys>& keys) const {
        CRoomKeys room;
        for (const std::unique_ptr<SSlowMember>& member : vMembers)
            if (member->joined && !member->closed)
                room[member->nick] = keys.count(member->nick) ? keys.at(member->nick) : CKeys{};
        return room;
    }

    static size_t Closed(const std::vector<SSlowMember*>& members) {
        size_t closed = 0;
        for (const SSlowMember* member : members)
            closed += member->closed ? 1 : 0;
        return closed;
    }

    // The most that has waited for one connection at once, as the server
    // tells; 0 when it did not.
    size_t Waited() { return std::stoul("0" + oServer.Tell("waited")); }

    CScopedEnvironment oEnvironment;
    CLobbyServerProcess oServer;
    SLobbyAddress oAddress;
    std::vector<std::unique_ptr<SSlowMember>> vMembers;
};

// A member that reads rarely is kept past its bound by accomplices, each
// within its allowance: first with key changes, while honest members change
// keys, join and talk at a person's pace; then with lines to it. Nobody but
// the slow member is ended, and only once the lines it cannot take would
// pass its bound: the room's changes it could not take are told it as the
// room's list again, and it has every line of the room.
TEST_F(LobbyServerSlowReaderTest, AMemberThatReadsRarelyCostsOnlyItself) {
    constexpr size_t QUEUE_BYTES = 128 * 1024;
    constexpr size_t ACCOMPLICES = 8;
    constexpr size_t TALKERS = 3;
    constexpr size_t LINES_PER_TALKER = 2;
    constexpr size_t TALK_BYTES = 100;
    constexpr size_t LINERS = 4;
    constexpr size_t LINES_PER_LINER = 43;
    constexpr size_t LINER_BYTES = 1000;
    ASSERT_NO_FATAL_FAILURE(Start(QUEUE_BYTES));
    SSlowMember* slow = Enter("slow");
    ASSERT_NE(slow, nullptr);
    std::vector<SSlowMember*> honest;
    for (size_t i = 0; i < TALKERS; ++i)
        honest.push_back(Enter("talker" + std::to_string(i)));
    honest.push_back(Enter("keys"));
    std::vector<SSlowMember*> accomplices;
    for (size_t i = 0; i < ACCOMPLICES; ++i)
        accomplices.push_back(Enter("accomplice" + std::to_string(i)));
    std::vector<SSlowMember*> liners;
    for (size_t i = 0; i < LINERS; ++i)
        liners.push_back(LogIn("liner" + std::to_string(i)));
    for (const std::vector<SSlowMember*>& group : {honest, accomplices, liners})
        for (const SSlowMember* member : group)
            ASSERT_NE(member, nullptr);
    const size_t inRoom = 1 + honest.size() + accomplices.size();
    ASSERT_TRUE(Until([&] { return slow->room.size() == inRoom; }));
    slow->rare = true;

    std::map<std::string, CKeys> keys;
    for (SSlowMember* accomplice : accomplices) {
        keys[accomplice->nick] = FullKeys(accomplice->nick);
        accomplice->link->Send({LOBBY_SET_KEYS, 0, Fields(keys[accomplice->nick])});
        ASSERT_TRUE(Until([&] {
            return accomplice->closed || accomplice->room[accomplice->nick] == keys[accomplice->nick];
        }));
    }
    // What each honest member's change is seen by.
    auto seenByHonest = [&](const std::string& nick) {
        return Until([&] {
            for (const SSlowMember* member : honest)
                if (!member->closed && member->room.count(nick) == 0)
                    return Closed(honest) != 0;
            for (const SSlowMember* member : honest)
                if (!member->closed && member->room.at(nick) != keys[nick])
                    return Closed(honest) != 0;
            return true;
        });
    };
    SSlowMember& keyChanger = *honest[TALKERS];
    keys[keyChanger.nick] = FullKeys(keyChanger.nick);
    keyChanger.link->Send({LOBBY_SET_KEYS, 0, Fields(keys[keyChanger.nick])});
    ASSERT_TRUE(seenByHonest(keyChanger.nick));
    auto newcomer = [&](const std::string& nick) {
        keys[nick] = {{"from", nick}};
        honest.push_back(Enter(nick, keys[nick]));
        return honest.back() && seenByHonest(nick);
    };
    ASSERT_TRUE(newcomer("newcomer0"));
    std::vector<std::string> said;
    for (size_t line = 0; line < LINES_PER_TALKER; ++line) {
        for (size_t t = 0; t < TALKERS; ++t) {
            said.push_back(honest[t]->nick + " " + std::to_string(line) + " ");
            said.back().resize(TALK_BYTES, 't');
            honest[t]->link->Send({LOBBY_SAY_ROOM, 0, {said.back()}});
            ASSERT_TRUE(Until([&] {
                for (const SSlowMember* member : honest)
                    if (!member->closed &&
                        (member->roomLines.empty() || member->roomLines.back() != said.back()))
                        return Closed(honest) != 0;
                return true;
            }));
        }
    }
    ASSERT_TRUE(newcomer("newcomer1"));
    EXPECT_EQ(Closed(honest), 0u);
    EXPECT_EQ(Closed(accomplices), 0u);

    // Once it has read all that came, the slow member has the room as it
    // is and every line said in it.
    slow->rare = false;
    const CRoomKeys room = Room(keys);
    ASSERT_TRUE(Until([&] { return slow->closed || (slow->room == room && slow->roomLines == said); }));
    EXPECT_FALSE(slow->closed);
    EXPECT_GE(slow->resentLists, 1u) << "the changes it could not take come as the room's list";
    EXPECT_EQ(slow->stray, std::vector<std::string>{});

    // Lines to it past its bound end it, and it alone.
    slow->rare = true;
    const std::string text(LINER_BYTES, 'l');
    for (SSlowMember* liner : liners) {
        for (size_t i = 0; i < LINES_PER_LINER; ++i)
            liner->link->Send({LOBBY_SAY_PLAYER, 0, {slow->nick, text}});
        liner->link->Send({LOBBY_SAY_PLAYER, 0, {liner->nick, "sent"}});
        ASSERT_TRUE(Until([&] { return liner->closed || !liner->playerLines.empty(); }));
    }
    slow->rare = false;
    ASSERT_TRUE(Until([&] { return slow->closed; }));
    EXPECT_EQ(Closed(liners), 0u);
    EXPECT_EQ(Closed(honest), 0u);
    EXPECT_EQ(Closed(accomplices), 0u);
    honest[0]->link->Send({LOBBY_SAY_ROOM, 0, {"still here"}});
    EXPECT_TRUE(Until([&] {
        for (const SSlowMember* member : honest)
            if (!member->closed && (member->roomLines.empty() || member->roomLines.back() != "still here"))
                return false;
        return true;
    }));
    const size_t waited = Waited();
    EXPECT_GT(waited, 0u);
    EXPECT_LE(waited, QUEUE_BYTES);
}

// Members join and leave, one after another, past members that read rarely
// and so are kept at their bound: nothing that waits for one passes the
// bound, goodbyes included; no member is ended for it, and each that reads
// rarely ends with the room as it is, its changes told again as the list.
TEST_F(LobbyServerSlowReaderTest, AChurningRoomKeepsWhatWaitsForRareReadersWithinTheBound) {
    constexpr size_t QUEUE_BYTES = 64 * 1024;
    constexpr size_t READERS = 8;
    constexpr size_t CHURNS = 20000;
    constexpr size_t CHURNERS_AT_ONCE = 16;
    ASSERT_NO_FATAL_FAILURE(Start(QUEUE_BYTES));
    std::vector<SSlowMember*> readers;
    for (size_t i = 0; i < READERS; ++i) {
        readers.push_back(Enter("reader" + std::to_string(i)));
        ASSERT_NE(readers.back(), nullptr) << i;
    }
    for (SSlowMember* reader : readers)
        reader->rare = true;

    ASSERT_EQ(enet_initialize(), 0);
    ENetHost* churners = enet_host_create(nullptr, CHURNERS_AT_ONCE, 1, 0, 0);
    ASSERT_NE(churners, nullptr);
    const ENetAddress server = oServer.EnetAddress();
    // Each churner's number rides on its peer, from 1.
    size_t started = 0;
    size_t churning = 0;
    size_t left = 0;
    size_t ended = 0;
    auto send = [&](ENetPeer* peer, const SLobbyMessage& message) {
        const std::vector<uint8_t> bytes = WriteLobbyMessage(message);
        enet_peer_send(peer, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    };
    // The churn hangs when no member has come and gone within the guard.
    auto progressed = std::chrono::steady_clock::now();
    while (left + ended < CHURNS && std::chrono::steady_clock::now() - progressed < SLOW_WAIT_LIMIT) {
        ReadMembers();
        for (; churning < CHURNERS_AT_ONCE && started < CHURNS; ++churning) {
            ENetPeer* peer = enet_host_connect(churners, &server, 1, 0);
            if (!peer)
                break;
            peer->data = reinterpret_cast<void*>(static_cast<intptr_t>(++started));
        }
        ENetEvent event;
        for (int got = enet_host_service(churners, &event, 1); got > 0;
             got = enet_host_service(churners, &event, 0)) {
            const size_t number = static_cast<size_t>(reinterpret_cast<intptr_t>(event.peer->data));
            bool gone = event.type == ENET_EVENT_TYPE_DISCONNECT;
            ended += gone ? 1 : 0;
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                send(event.peer, {LOBBY_TITLE, 0, {TEST_TITLE, SLOW_KEY}});
                send(event.peer, {LOBBY_LOGIN, 0, {"churner" + std::to_string(number)}});
                send(event.peer, {LOBBY_JOIN, 0, {}});
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                SLobbyMessage message;
                gone = ReadServerMessage(event.packet->data, event.packet->dataLength, &message) &&
                       message.type == LOBBY_JOINED;
                enet_packet_destroy(event.packet);
                if (gone) {
                    enet_peer_disconnect_now(event.peer, 0);
                    ++left;
                }
            }
            if (gone) {
                --churning;
                progressed = std::chrono::steady_clock::now();
            }
        }
        enet_host_flush(churners);
    }
    enet_host_destroy(churners);
    ASSERT_EQ(left + ended, CHURNS) << left << " left, " << ended << " ended";
    EXPECT_EQ(ended, 0u);

    const size_t waited = Waited();
    EXPECT_GT(waited, 0u);
    EXPECT_LE(waited, QUEUE_BYTES);
    for (SSlowMember* reader : readers)
        reader->rare = false;
    const CRoomKeys room = Room({});
    ASSERT_TRUE(Until([&] {
        for (const SSlowMember* reader : readers)
            if (!reader->closed && reader->room != room)
                return false;
        return true;
    }));
    for (const SSlowMember* reader : readers) {
        EXPECT_FALSE(reader->closed) << reader->nick;
        EXPECT_GE(reader->resentLists, 1u) << reader->nick;
        EXPECT_EQ(reader->stray, std::vector<std::string>{}) << reader->nick;
    }
}

// Lines of no text to a member that reads rarely, each sender within its
// allowance, as many as fit its bound by their bytes alone, but not with the
// vector each needs to wait: what waits is bounded in memory, so the member
// is ended, and it alone.
TEST_F(LobbyServerSlowReaderTest, TinyLinesWaitingForAMemberCountWhatTheyCostInMemory) {
    constexpr size_t QUEUE_BYTES = 64 * 1024;
    constexpr size_t LINES = 2048;
    ASSERT_NO_FATAL_FAILURE(Start(QUEUE_BYTES));
    SSlowMember* slow = LogIn("slow");
    ASSERT_NE(slow, nullptr);
    slow->rare = true;
    const SLobbyMessage line{LOBBY_SAY_PLAYER, 0, {slow->nick, ""}};
    std::vector<SSlowMember*> liners;
    for (size_t sent = 0; sent < LINES;) {
        SSlowMember* liner = liners.emplace_back(LogIn("t" + std::to_string(liners.size())));
        ASSERT_NE(liner, nullptr);
        const size_t wire = WriteLobbyMessage({LOBBY_PLAYER_TEXT, 0, {liner->nick, ""}}).size();
        ASSERT_LT(LINES * wire, QUEUE_BYTES / 2);
        ASSERT_GT(LINES * (wire + sizeof(std::vector<uint8_t>)), QUEUE_BYTES);
        const size_t cost =
            WriteLobbyMessage(line).size() + liner->nick.size() + CSendAllowance::MESSAGE_BYTES;
        for (size_t i = 0; i < CSendAllowance::BURST_BYTES / cost && sent < LINES; ++i, ++sent)
            liner->link->Send(line);
    }
    ASSERT_TRUE(Until([&] { return slow->closed || slow->playerLines.size() == LINES; }));
    EXPECT_TRUE(slow->closed);
    EXPECT_EQ(Closed(liners), 0u);
    const size_t waited = Waited();
    EXPECT_GT(waited, 0u);
    EXPECT_LE(waited, QUEUE_BYTES);
}

// A member alone in its room that reads rarely, its queue filled with lines
// near its bound, changes its own flags over and over within its allowance:
// each change that finds the queue full drops the room's changes waiting
// for the room's list, going over those alone, never over the lines. It
// stays, and has every line and its room's list.
TEST_F(LobbyServerSlowReaderTest, AFullMembersOwnChangesFoldWithoutGoingOverItsLines) {
    constexpr size_t QUEUE_BYTES = 64 * 1024;
    // Lines of no text, many entries for their bytes, filling most of what
    // the bound admits.
    constexpr size_t LINES = 280;
    // Many times the room the lines leave.
    constexpr size_t CHANGES = 400;
    ASSERT_NO_FATAL_FAILURE(Start(QUEUE_BYTES));
    SSlowMember* full = Enter("full");
    ASSERT_NE(full, nullptr);
    SSlowMember* liner = LogIn("liner");
    ASSERT_NE(liner, nullptr);
    full->rare = true;
    // All that `sender` sent before is taken once the liner has this line.
    auto taken = [&](SSlowMember* sender) {
        const size_t lines = liner->playerLines.size();
        sender->link->Send({LOBBY_SAY_PLAYER, 0, {liner->nick, "taken"}});
        return Until([&] { return liner->closed || sender->closed || liner->playerLines.size() > lines; });
    };
    for (size_t i = 0; i < LINES; ++i)
        liner->link->Send({LOBBY_SAY_PLAYER, 0, {full->nick, ""}});
    ASSERT_TRUE(taken(liner));
    for (size_t i = 0; i < CHANGES; ++i)
        full->link->Send({LOBBY_SET_FLAGS, i % 2 == 0 ? LOBBY_FLAG_AWAY : 0, {}});
    ASSERT_TRUE(taken(full));
    const std::string folded = oServer.Tell("folded");
    ASSERT_FALSE(folded.empty());
    ASSERT_EQ(folded.find_first_not_of("0123456789"), std::string::npos) << folded;
    EXPECT_LE(std::stoul(folded), CHANGES);

    full->rare = false;
    ASSERT_TRUE(
        Until([&] { return full->closed || (full->playerLines.size() == LINES && full->resentLists >= 1); }));
    EXPECT_FALSE(full->closed);
    EXPECT_FALSE(liner->closed);
}

// Every other peer the server can take bursts its whole allowance of lines
// at once at one member that reads as they come, on the server's own bound:
// nobody is ended, and the member has every line, each sender's in the
// order sent.
TEST_F(LobbyServerSlowReaderTest, AMemberThatReadsAsLinesComeTakesEveryBurstAtOnce) {
    constexpr size_t SENDERS = CLobbyServerProcess::PEERS - 1;
    constexpr size_t LINE_BYTES = 1000;
    ASSERT_NO_FATAL_FAILURE(Start(0));
    SSlowMember* reader = LogIn("reader");
    ASSERT_NE(reader, nullptr);
    std::vector<SSlowMember*> senders;
    for (size_t i = 0; i < SENDERS; ++i) {
        senders.push_back(LogIn("sender" + std::to_string(i)));
        ASSERT_NE(senders.back(), nullptr) << i;
    }
    std::map<std::string, std::vector<std::string>> sent;
    for (SSlowMember* sender : senders) {
        std::string text(LINE_BYTES, 'b');
        const SLobbyMessage line{LOBBY_SAY_PLAYER, 0, {reader->nick, text}};
        // What the allowance charges for one line.
        const size_t cost =
            WriteLobbyMessage(line).size() + sender->nick.size() + CSendAllowance::MESSAGE_BYTES;
        for (size_t i = 0; i < CSendAllowance::BURST_BYTES / cost; ++i) {
            text.replace(0, sender->nick.size() + 8, sender->nick + " " + std::to_string(1000000 + i));
            sent[sender->nick].push_back(text);
            sender->link->Send({LOBBY_SAY_PLAYER, 0, {reader->nick, text}});
        }
    }
    const size_t lines = sent.size() * sent.begin()->second.size();
    ASSERT_TRUE(
        Until([&] { return reader->closed || Closed(senders) != 0 || reader->playerLines.size() == lines; }));
    EXPECT_FALSE(reader->closed) << "after " << reader->playerLines.size() << " of " << lines << " lines";
    EXPECT_EQ(Closed(senders), 0u);
    std::map<std::string, std::vector<std::string>> got;
    for (const std::string& text : reader->playerLines)
        got[text.substr(0, text.find(' '))].push_back(text);
    EXPECT_TRUE(got == sent) << "every line, each sender's in order";
}

}  // namespace
