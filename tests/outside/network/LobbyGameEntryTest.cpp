/*
 * Checks that a game's description survives the way through a lobby message and that a damaged
 * message is turned down. A description becomes an announcement, the announcement is reshaped into
 * a listed entry, and the entry is read back; each refusal case spoils that good entry in one
 * place.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "outside/network/online/LobbyGameEntry.h"

namespace {

SNetServerInfo AnnouncedDescription() {
    SNetServerInfo info;
    info.gameName = L"Evening";
    info.port = 8889;
    info.mapName = L"Alpha";
    info.currentPlayers = 2;
    info.maxPlayers = 4;
    info.state = 3;
    info.modName = "Mod";
    return info;
}

SLobbyMessage AnnouncedEntry() {
    SLobbyMessage entry = *MakeGameAnnouncement(AnnouncedDescription());
    entry.type = LOBBY_GAME_ENTRY;
    entry.number = 40000;
    // The announcement's description is its first field, so putting the host in front moves it to
    // fields[1], which the cases below rely on.
    entry.fields.insert(entry.fields.begin(), "127.0.0.2");
    return entry;
}

TEST(LobbyGameEntryTest, AnEntryIsReadWholeOrRefused) {
    struct SCase {
        const char* name;
        std::function<void(SLobbyMessage&)> change;
        bool read;
    };
    // The length 11 in the zero case is nine characters of address, the zero and the x; without it
    // the string would stop at the zero and equal the good host.
    const SCase cases[] = {
        {"as listed", [](SLobbyMessage&) {}, true},
        {"other type", [](SLobbyMessage& m) { m.type = LOBBY_GAME_SET; }, false},
        {"port 0", [](SLobbyMessage& m) { m.number = 0; }, false},
        {"port past 65535", [](SLobbyMessage& m) { m.number = 65536; }, false},
        {"host name", [](SLobbyMessage& m) { m.fields[0] = "lobby.example"; }, false},
        {"host with a zero", [](SLobbyMessage& m) { m.fields[0] = std::string("127.0.0.2\0x", 11); }, false},
        {"no description", [](SLobbyMessage& m) { m.fields.pop_back(); }, false},
        {"extra field", [](SLobbyMessage& m) { m.fields.push_back(""); }, false},
        {"description cut", [](SLobbyMessage& m) { m.fields[1].pop_back(); }, false},
        {"description grown", [](SLobbyMessage& m) { m.fields[1].push_back('\0'); }, false},
    };
    for (const SCase& test : cases) {
        SLobbyMessage entry = AnnouncedEntry();
        test.change(entry);
        SLobbyGame game;
        // A marker that shows whether a refused read wrote to its output.
        game.host = "untouched";
        ASSERT_EQ(ReadGameEntry(entry, &game), test.read) << test.name;
        if (!test.read) {
            EXPECT_EQ(game.host, "untouched") << test.name;
            continue;
        }
        EXPECT_EQ(game.host, "127.0.0.2");
        // Taken from the entry's number, not from the 8889 inside the description.
        EXPECT_EQ(game.port, 40000);
        EXPECT_EQ(game.info.gameName, L"Evening");
        EXPECT_EQ(game.info.mapName, L"Alpha");
        EXPECT_EQ(game.info.currentPlayers, 2);
        EXPECT_EQ(game.info.maxPlayers, 4);
        EXPECT_EQ(game.info.modName, "Mod");
    }
}

TEST(LobbyGameEntryTest, ADescriptionTooLongForTheLobbyIsNotAnnounced) {
    SNetServerInfo info = AnnouncedDescription();
    // The limit is on the encoded description, not on the name's characters, so half as many
    // characters are already refused.
    info.gameName.assign(LOBBY_MAX_TEXT / 2, L'x');
    EXPECT_FALSE(MakeGameAnnouncement(info).has_value());
    info.gameName = L"x";
    ASSERT_TRUE(MakeGameAnnouncement(info).has_value());
    EXPECT_LE(MakeGameAnnouncement(info)->fields[0].size(), LOBBY_MAX_TEXT);
}

}  // namespace
