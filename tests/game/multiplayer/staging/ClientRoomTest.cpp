/*
 * Checks the client's side of a staging room: what it accepts from a host, what it ignores from
 * other clients, and when it gives up. Most tests run a real host room and its clients in one
 * CStagingRoomHarness and pump packets between them until a message or a state appears.
 * CScriptedHost replaces the host room with packets written by the test, for values that a real
 * host would not send. Results are read from the rooms' slot tables, from the queued messages as
 * texts, from the packets that the drivers carried and from the shared CallLog. Messages or log
 * lines left from joining must be taken out before a check for silence.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/multiplayer/staging/StagingRoomSupport.h"

namespace {

using SClient = CStagingRoomHarness::SClient;

// The capitals matter: one case types the same letters in lower case and must be refused.
constexpr const char* GAME_PASSWORD = "Secret-Pass";

// Searches the raw bytes for the text. An empty text counts as absent, because std::search finds
// an empty range in any packet and the case with nothing typed would then match them all.
bool HasText(const Bytes& packet, const std::string& text) {
    return !text.empty() &&
           std::search(packet.begin(), packet.end(), text.begin(), text.end()) != packet.end();
}

// What a client knows of the slots: state, name, LogicID, side and ready
// flag of each taken one.
std::string SlotsText(const std::vector<SMultiplayerPlayerInfo>& players) {
    // The list must hold MAX_PLAYER_SLOTS entries, free ones included, as the index is the slot
    // number. A player Tom in slot 1 with LogicID 1, side 0 and not ready gives "1:", the state's
    // number and then " Tom 1 0 0; ". Comparing two such texts finds any change to these fields in
    // one step.
    std::string text;
    for (int slot = 0; slot < MAX_PLAYER_SLOTS; ++slot) {
        const SMultiplayerPlayerInfo& player = players[static_cast<size_t>(slot)];
        if (player.state == PLAYER_SLOT_FREE)
            continue;
        text += std::to_string(slot) + ":" + std::to_string(player.state) + " " +
                std::string(player.name.begin(), player.name.end()) + " " + std::to_string(player.logicID) +
                " " + std::to_string(player.side) + " " + std::to_string(player.ready) + "; ";
    }
    return text;
}

// Beyond who gets in, this follows where the typed password travels: at most once, in the client's
// name request, and only if the game asks for one and the client has typed one.
TEST(ClientRoomTest, OnlyTheRightPasswordJoinsAndOnlyTheNameRequestCarriesIt) {
    struct SCase {
        const char* name;
        bool gameHasPassword;
        bool typedFlag;
        const char* typed;
        bool joins;
    };
    // The wrong passwords are near misses, one differing only in case and one lacking the last
    // letter, so neither a comparison without case nor one by prefix would pass.
    const SCase cases[] = {
        {"none typed", true, false, "", false},
        {"different case", true, true, "secret-pass", false},
        {"wrong", true, true, "Secret-Pas", false},
        {"right", true, true, GAME_PASSWORD, true},
        {"game without password", false, true, GAME_PASSWORD, true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CStagingRoomHarness room;
        SMultiplayerGameInfo game = CStagingRoomHarness::Game();
        game.passwordRequired = c.gameHasPassword;
        game.password = c.gameHasPassword ? GAME_PASSWORD : "";
        ASSERT_TRUE(room.Host(game));
        SClient& tom = room.AddClient(L"Tom", c.typedFlag, c.typed);
        if (c.joins) {
            ASSERT_TRUE(room.JoinAll());
        } else {
            // A refusal must leave nothing behind: the client's driver is shut down, the slot on
            // the host is free again and the client never counts as joined.
            EXPECT_PRED_FORMAT2(testing::IsSubstring, "WrongPassword",
                                room.PumpUntilMessage(tom.room, "WrongPassword"));
            EXPECT_FALSE(tom.driver->IsActive());
            EXPECT_EQ(room.pHostRoom->vPlayers[1].state, PLAYER_SLOT_FREE);
            EXPECT_NE(CStagingRoomHarness::OwnPlayer(tom).state, PLAYER_SLOT_JOINED);
        }
        // The host must repeat neither its own password nor the typed one in anything it sends,
        // the game description included.
        for (const Bytes& packet : room.pHostDriver->vCarried) {
            EXPECT_FALSE(HasText(packet, GAME_PASSWORD) || HasText(packet, c.typed)) << int{packet[0]};
        }
        // With a game that has no password the typed one stays at home, although the player
        // entered it: the expected count is then 0.
        const bool sent = c.gameHasPassword && c.typedFlag;
        // The predicate does two jobs: it counts the packets that hold the password and checks for
        // each that its first byte, the packet's kind, is the name request.
        const auto carrying =
            std::count_if(tom.driver->vCarried.begin(), tom.driver->vCarried.end(), [&](const Bytes& packet) {
                const bool has = HasText(packet, c.typed);
                EXPECT_TRUE(!has || packet[0] == PACKET_NAME_REQUEST);
                return has;
            });
        EXPECT_EQ(carrying, sent ? 1 : 0);
    }
}

// The slots of the three clients of a forgery: Ann sees, Bob forges, Cid
// is looked after.
struct SForgerySlots {
    int ann;
    int bob;
    int cid;
    // Bob's true record, so that one case can change nothing but the name.
    SMultiplayerPlayerInfo bobRecord;
};

// Writes a player record for the slot given by logicID, as packet 2 when answer is set and as
// packet 1 otherwise. Name, side and ready flag all show in SlotsText, so a room that took the
// record in would be noticed.
void WriteForgedRecord(IDataStream* stream, const SForgerySlots&, int logicID, bool answer) {
    SMultiplayerPlayerInfo record;
    record.logicID = logicID;
    record.side = 0;
    record.ready = true;
    record.name = L"Evil";
    if (answer)
        WritePlayerAnswer(stream, record);
    else
        WritePlayerAnnounce(stream, record);
}

// Bob sends Ann what only the host may send, or a record that is not truly his. The values
// themselves are plausible, so a room has to refuse by who sent the packet and not by its
// contents. Neither Ann's room nor the host's may change.
TEST(ClientRoomTest, PacketsOfTheHostForgedByAClientChangeNothing) {
    struct SCase {
        const char* name;
        void (*write)(IDataStream* stream, const SForgerySlots& slots);
        // Else broadcast: each as the host sends it.
        bool direct = false;
    };
    const SCase cases[] = {
        {"4 kicking", [](IDataStream* s, const SForgerySlots& slots) { WritePlayerKicked(s, slots.ann); }},
        {"3 removing", [](IDataStream* s, const SForgerySlots& slots) { WritePlayerLeft(s, slots.cid); }},
        {"6 starting",
         [](IDataStream* s, const SForgerySlots& slots) {
             // A well-formed start for two players: the first list names the host's slot and
             // Ann's, the second gives each in turn a LogicID and a side. Ann would get LogicID 0
             // and side 1.
             WriteStartData(s, {{0, slots.ann}, {{1, 0}, {0, 1}}});
         }},
        {"11 settings",
         [](IDataStream* s, const SForgerySlots&) {
             WriteSettingsPacket(s, {9, 9, 9, 9, "Slow"});
         }},
        {"5 game",
         [](IDataStream* s, const SForgerySlots&) {
             SMultiplayerGameInfo game = CStagingRoomHarness::Game();
             game.mapName = "Other";
             game.modName = "Evil";
             WriteGameInfoPacket(s, game);
         },
         true},
        {"0 slot", [](IDataStream* s, const SForgerySlots&) { WriteSlotGiven(s, 9); }, true},
        {"10 running", [](IDataStream* s, const SForgerySlots&) { WriteGameRunning(s); }, true},
        {"40 wrong password", [](IDataStream* s, const SForgerySlots&) { WriteWrongPassword(s); }, true},
        {"2 claiming slot 0",
         [](IDataStream* s, const SForgerySlots& slots) { WriteForgedRecord(s, slots, 0, true); }, true},
        {"1 claiming another's slot",
         [](IDataStream* s, const SForgerySlots& slots) { WriteForgedRecord(s, slots, slots.cid, false); }},
        {"1 renaming",
         [](IDataStream* s, const SForgerySlots& slots) {
             // Slot and sender agree here; only the changed name makes the packet wrong.
             SMultiplayerPlayerInfo record = slots.bobRecord;
             record.name = L"Evil";
             WritePlayerAnnounce(s, record);
         }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CStagingRoomHarness room;
        ASSERT_TRUE(room.Host());
        SClient& ann = room.AddClient(L"Ann");
        SClient& bob = room.AddClient(L"Bob");
        SClient& cid = room.AddClient(L"Cid");
        ASSERT_TRUE(room.JoinAll());
        // Read after joining, when the LogicIDs are known, so the test does not depend on the
        // order in which the clients got their slots.
        const SForgerySlots slots{
            CStagingRoomHarness::OwnPlayer(ann).logicID, CStagingRoomHarness::OwnPlayer(bob).logicID,
            CStagingRoomHarness::OwnPlayer(cid).logicID, CStagingRoomHarness::OwnPlayer(bob)};
        // The state before the forgery, against which both rooms are compared afterwards.
        const std::string annSees = SlotsText(ann.room->vPlayers);
        const std::string hostSees = SlotsText(room.pHostRoom->vPlayers);
        const SMultiplayerGameInfo annGame = ann.room->oGameInfo;
        // Joining has left messages and log lines behind. Without emptying both, the checks at the
        // end would blame the forgery for them.
        TakeMessageTexts(ann.room);
        CallLog().clear();

        const CRefPtr<IDataStream> forged =
            MemoryStream(PacketBytes([&](IDataStream* s) { c.write(s, slots); }));
        // Bob's own table knows the peer under which he reaches Ann. The send must succeed, or the
        // case would pass without any packet having arrived.
        if (c.direct)
            ASSERT_TRUE(bob.driver->Send(bob.room->vPlayers[static_cast<size_t>(slots.ann)].peer, forged));
        else
            bob.driver->Broadcast(forged);
        room.Pump();
        // A kick or a wrong password that was believed would have closed Ann's connection.
        EXPECT_TRUE(ann.driver->IsActive());
        EXPECT_EQ(SlotsText(ann.room->vPlayers), annSees);
        EXPECT_EQ(SlotsText(room.pHostRoom->vPlayers), hostSees);
        EXPECT_EQ(ann.room->oGameInfo.mapName, annGame.mapName);
        EXPECT_EQ(ann.room->oGameInfo.modName, annGame.modName);
        EXPECT_EQ(ann.room->oGameInfo.settings.timeLimit, annGame.settings.timeLimit);
        EXPECT_TRUE(CallLog().empty());
        // Only texts that begin with "Player " are let through; rfind with position 0 tests just
        // the start. A failure, a start or a wrong password would be reported here.
        for (const std::string& message : TakeMessageTexts(ann.room))
            EXPECT_EQ(message.rfind("Player ", 0), 0u) << message;
    }
}

// A host played by the test on its own transport, for values no real host
// sends, and the client Tom connected to it.
class CScriptedHost {
public:
    // Whether Tom's connection reached the host.
    bool Connect() {
        // The map is loaded from the folder in use, so the host's must be selected before
        // LoadGameMapInfo fills oGame. Any step that fails ends the call with false, and the later
        // steps are skipped. The harness's Host is not called: the test itself speaks through
        // pHostDriver.
        oRoom.oMain.Use(*oRoom.pHostFolder);
        oGame = CStagingRoomHarness::Game();
        SMapTransferData transfer;
        if (!LoadGameMapInfo(&oGame, nullptr, &transfer, true, nullptr) ||
            !oRoom.pHostDriver->Init(ROOM_NET_VERSION, ROOM_PORT, false) || !oRoom.pHostDriver->StartServer())
            return false;
        oRoom.pHostDriver->StartAccepting();
        oRoom.bHostSegments = false;
        pTom = &oRoom.AddClient(L"Tom");
        CRefPtr<IDataStream> stream = new CMemFileStream;
        int kind = 0;
        char address[NET_ADDRESS_TEXT_SIZE];
        // The first event must be Tom's connection. It also fills nPeer, which Send needs, so
        // nothing may be sent before Connect has returned true.
        return oRoom.pHostDriver->ReceiveMain(&kind, &nPeer, address, stream) && kind == NET_EVENT_CONNECTED;
    }

    // Sends one packet, built by the given writer, to Tom alone.
    template <class Writer>
    void Send(Writer write) {
        oRoom.pHostDriver->Send(nPeer, MemoryStream(PacketBytes(write)));
    }
    template <class Writer>
    void Broadcast(Writer write) {
        oRoom.pHostDriver->Broadcast(MemoryStream(PacketBytes(write)));
    }
    // Describes the game as Connect loaded it from the host's folder.
    void SendGame() {
        Send([&](IDataStream* s) { WriteGameInfoPacket(s, oGame); });
    }
    // The game and slot 1, named Tom, with the host's record in slot 0;
    // whether Tom joined.
    bool Welcome() {
        // Needs a successful Connect. The order is that of a real welcome: first the game, then
        // the slot, the name and the record of the player already there. Tom counts as joined only
        // when all of it has been read.
        SendGame();
        Send([](IDataStream* s) { WriteSlotGiven(s, 1); });
        Send([](IDataStream* s) { WriteNameGiven(s, L"Tom"); });
        SMultiplayerPlayerInfo host;
        host.logicID = 0;
        host.side = 0;
        host.name = L"Host";
        Send([&](IDataStream* s) { WritePlayerAnswer(s, host); });
        oRoom.Pump(2);
        // Takes out the messages of the welcome, so that a caller waiting for a text sees only
        // what its own packet causes.
        TakeMessageTexts(pTom->room);
        return CStagingRoomHarness::OwnPlayer(*pTom).state == PLAYER_SLOT_JOINED;
    }

    CStagingRoomHarness oRoom;
    SMultiplayerGameInfo oGame;
    // Points into oRoom; null until Connect has added the client.
    SClient* pTom = nullptr;
    int nPeer = 0;
};

// Slot numbers out of range must end in "Failed 0" and bad start data in "Failed 4", without the
// game starting. Each case gets a new host, since a failure ends the connection.
TEST(ClientRoomTest, HostValuesOutOfRangeEndTheConnection) {
    struct SCase {
        const char* name;
        void (*write)(IDataStream* stream);
        // Else broadcast, as the host sends packets 3, 4 and 6.
        bool direct;
        const char* failure;
    };
    // Slot 0 exists but belongs to the host, so it cannot be given to a client. In the start cases
    // the places {0, 1} and the host's values are sound up to the last case, and only the second
    // player's LogicID or side is wrong; the last case gives both players LogicID 1.
    const SCase cases[] = {
        {"slot 0 given", [](IDataStream* s) { WriteSlotGiven(s, 0); }, true, "Failed 0"},
        {"slot 16 given", [](IDataStream* s) { WriteSlotGiven(s, 16); }, true, "Failed 0"},
        {"slot 16 left", [](IDataStream* s) { WritePlayerLeft(s, 16); }, false, "Failed 0"},
        {"slot -1 kicked", [](IDataStream* s) { WritePlayerKicked(s, -1); }, false, "Failed 0"},
        {"LogicID past the map's players",
         [](IDataStream* s) {
             WriteStartData(s, {{0, 1}, {{0, 0}, {2, 1}}});
         },
         false, "Failed 4"},
        {"LogicID 16",
         [](IDataStream* s) {
             WriteStartData(s, {{0, 1}, {{0, 0}, {16, 1}}});
         },
         false, "Failed 4"},
        {"side past the list",
         [](IDataStream* s) {
             WriteStartData(s, {{0, 1}, {{0, 0}, {1, 3}}});
         },
         false, "Failed 4"},
        {"negative side",
         [](IDataStream* s) {
             WriteStartData(s, {{0, 1}, {{0, 0}, {1, -1}}});
         },
         false, "Failed 4"},
        {"one LogicID for two players",
         [](IDataStream* s) {
             WriteStartData(s, {{0, 1}, {{1, 0}, {1, 1}}});
         },
         false, "Failed 4"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedHost host;
        ASSERT_TRUE(host.Connect());
        // A slot comes once: the wrong one stands in for the welcome.
        if (c.direct) {
            host.SendGame();
            host.Send(c.write);
        } else {
            ASSERT_TRUE(host.Welcome());
            host.Broadcast(c.write);
        }
        // The wait ends at the expected failure or when the harness gives up; the collected texts
        // then show what came instead.
        const std::string seen = host.oRoom.PumpUntilMessage(host.pTom->room, c.failure);
        EXPECT_PRED_FORMAT2(testing::IsSubstring, c.failure, seen);
        EXPECT_PRED_FORMAT2(testing::IsNotSubstring, "Started", seen);
    }
}

// The start data lists the players by the LogicIDs they have in the room, then a new LogicID and
// side for each. Here slot 0 becomes LogicID 1 on side 1, and slot 1 becomes LogicID 0 on side 0.
TEST(ClientRoomTest, StartPlacesFindThePlayersByTheirLogicIDsInTheRoom) {
    CScriptedHost host;
    ASSERT_TRUE(host.Connect());
    ASSERT_TRUE(host.Welcome());
    // Each takes the other's LogicID: a look-up by the changed LogicIDs
    // would move the host's player twice.
    host.Broadcast([](IDataStream* s) { WriteStartData(s, {{0, 1}, {{1, 1}, {0, 0}}}); });
    const std::string seen = host.oRoom.PumpUntilMessage(host.pTom->room, "Started");
    EXPECT_PRED_FORMAT2(testing::IsSubstring, "Started", seen);
    EXPECT_PRED_FORMAT2(testing::IsNotSubstring, "Failed", seen);
    // The entries keep their slots while the LogicIDs are exchanged: from the start on, a player's
    // index in this list and his LogicID may differ.
    const std::vector<SMultiplayerPlayerInfo>& players = host.pTom->room->vPlayers;
    EXPECT_EQ(players[0].logicID, 1);
    EXPECT_EQ(players[0].side, 1);
    EXPECT_EQ(players[1].logicID, 0);
    EXPECT_EQ(players[1].side, 0);
}

// The command is one text with its fields parted by ";": name, version, the next screen's id and
// two ones. A ";" inside the name would shift the fields, and ".." in the name or version is
// refused as well. An empty name and version are allowed and leave their fields empty.
TEST(ClientRoomTest, TheHostsModBecomesTheModCommandUnlessItCouldChangeIt) {
    const std::string next = std::to_string(INTERFACE_ID_MULTIPLAYER_MOD);
    struct SCase {
        const char* modName;
        const char* modVersion;
        std::string command;  // empty when refused
    };
    const SCase cases[] = {
        {"", "", ";;" + next + ";1;1"}, {"Desert", "1.2", "Desert;1.2;" + next + ";1;1"},
        {"Desert;2", "1.2", ""},        {"Desert", "..", ""},
        {"..\\Desert", "1.2", ""},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.modName + std::string("|") + c.modVersion);
        CStagingRoomHarness room;
        SMultiplayerGameInfo game = CStagingRoomHarness::Game();
        game.modName = c.modName;
        game.modVersion = c.modVersion;
        ASSERT_TRUE(room.Host(game));
        SClient& tom = room.AddClient(L"Tom");
        // A refused mod is reported as WrongResources; otherwise the arrival of the game's
        // description is the sign that the command has been given.
        const std::string seen =
            room.PumpUntilMessage(tom.room, c.command.empty() ? "WrongResources" : "GameInfo");
        std::vector<std::string> commands;
        // Keeps the argument of each logged command of this id. The prefix, its last blank
        // included, is 19 characters long, so substr(19) leaves just the text.
        for (const std::string& line : CallLog()) {
            if (line.rfind("Command 0x100e00f7 ", 0) == 0)
                commands.push_back(line.substr(19));
        }
        if (c.command.empty()) {
            EXPECT_PRED_FORMAT2(testing::IsSubstring, "WrongResources", seen);
            EXPECT_TRUE(commands.empty());
        } else {
            EXPECT_PRED_FORMAT2(testing::IsNotSubstring, "WrongResources", seen);
            // Compares the whole list, so a command given twice fails too.
            EXPECT_EQ(commands, std::vector<std::string>{c.command});
        }
    }
}

// Two kinds of difference are told apart: other game data ends the joining with WrongResources,
// while a map that is merely absent is sent by the host and the client still joins.
TEST(ClientRoomTest, TheResourcesDecideAndAMissingMapIsFetched) {
    struct SCase {
        const char* name;
        const char* aiRow;
        bool withMap;
        bool wrongResources;
    };
    const SCase cases[] = {
        {"same data", "Speed=\"2\"", true, false},
        {"another consts.xml", "Speed=\"3\"", true, true},
        {"no map", "Speed=\"2\"", false, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CStagingRoomHarness room;
        ASSERT_TRUE(room.Host());
        // Builds Tom's own data folder, with the row that decides whether his data equals the
        // host's, and with or without the map.
        const std::unique_ptr<CDataFolder> folder = MapFolder(room.oMain, c.aiRow, c.withMap);
        ASSERT_NE(folder, nullptr);
        SClient& tom = room.AddClient(L"Tom", false, {}, folder.get());
        if (c.wrongResources) {
            EXPECT_PRED_FORMAT2(testing::IsSubstring, "WrongResources",
                                room.PumpUntilMessage(tom.room, "WrongResources"));
            EXPECT_NE(CStagingRoomHarness::OwnPlayer(tom).state, PLAYER_SLOT_JOINED);
            continue;
        }
        // Waits for both conditions, because the case without a map also needs the transfer to
        // finish and the map to be loaded.
        ASSERT_TRUE(room.PumpUntil([&] { return room.AllJoined() && tom.room->oGameInfo.mapLoaded; }));
        EXPECT_EQ(tom.room->oGameInfo.mapCheckSum, room.pHostRoom->oGameInfo.mapCheckSum);
        EXPECT_EQ(tom.room->oGameInfo.resCheckSum, room.pHostRoom->oGameInfo.resCheckSum);
        EXPECT_FALSE(Contains(TakeMessageTexts(tom.room), "WrongResources"));
        // The map now lies in the client's own folder.
        room.oMain.Use(*folder);
        // Starts from a fresh description, so the checksum compared below can come only from the
        // file in Tom's folder.
        SMultiplayerGameInfo loaded = CStagingRoomHarness::Game();
        SMapTransferData transfer;
        EXPECT_TRUE(LoadGameMapInfo(&loaded, nullptr, &transfer, true, nullptr));
        EXPECT_EQ(loaded.mapCheckSum, room.pHostRoom->oGameInfo.mapCheckSum);
    }
}

// Eager sets himself ready and asks for the next side before he has a slot. Both choices must be
// dropped, so that he enters the room in the same state as a player who chose nothing.
TEST(ClientRoomTest, ReadyAndSideChosenBeforeTheSlotStayBehind) {
    CStagingRoomHarness room;
    ASSERT_TRUE(room.Host());
    SClient& eager = room.AddClient(L"Eager");
    SClient& plain = room.AddClient(L"Plain");
    SMultiplayerPlayerInfo ready;
    ready.ready = true;
    // The code picks the part of the record to be applied, so each choice is a call of its own.
    // Both must come before JoinAll, while there is no slot yet.
    for (int what : {OWN_INFO_READY, OWN_INFO_NEXT_SIDE})
        eager.room->SetOwnInfo(&ready, &what);
    ASSERT_TRUE(room.JoinAll());
    const SMultiplayerPlayerInfo own = CStagingRoomHarness::OwnPlayer(eager);
    EXPECT_FALSE(own.ready);
    // Plain made no choice, so his side is the measure: were the early request kept, the two would
    // differ.
    EXPECT_EQ(own.side, CStagingRoomHarness::OwnPlayer(plain).side);
    // In the room a LogicID is still the slot number, so it serves as the index into the host's
    // table. The host must agree with the client, or one of them would have kept an early choice.
    const SMultiplayerPlayerInfo& hostSees = room.pHostRoom->vPlayers[static_cast<size_t>(own.logicID)];
    EXPECT_FALSE(hostSees.ready);
    EXPECT_EQ(hostSees.side, own.side);
}

}  // namespace
