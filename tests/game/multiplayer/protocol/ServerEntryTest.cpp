/*
 * Follows a server entry through its uses: built from a host's game by MakeServerEntry, turned
 * into an SNetServerInfo and back, and compared with another entry. The settings travel as a byte
 * stream inside the info, while the other fields are members of it. Reading starts from an entry
 * that already holds values, so the tests also show which of them survive an info that is
 * incomplete. The comparison test copies one entry, changes the pair and asks for equality in both
 * orders.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/multiplayer/protocol/ServerEntry.h"
#include "outside/network/NetAddress.h"
#include "tests/game/multiplayer/protocol/ProtocolSamples.h"
#include "tests/game/multiplayer/staging/StagingTestSupport.h"
#include "tests/support/MemoryStreams.h"

namespace {

// Makes a new address object on each call. The check is an EXPECT because the ASSERT macros return
// without a value and so cannot be used in a function that returns one.
CRefPtr<INetAddress> Address(const char* host, int port) {
    CRefPtr<INetAddress> address = new CNetAddress;
    EXPECT_TRUE(address->Resolve(host, port));
    return address;
}

TEST(ServerEntryTest, TheHostDescribesItsGameWithoutTheListsFields) {
    const SServerEntry entry = MakeServerEntry(SampleGame());
    EXPECT_EQ(entry.started, 0);
    EXPECT_EQ(entry.gameName, L"Schlacht \U0001F600");
    EXPECT_EQ(entry.mapName, "Karte\xC3\xA9");
    EXPECT_EQ(entry.maxPlayers, 8);
    EXPECT_EQ(entry.currentPlayers, 3);
    EXPECT_TRUE(entry.passwordRequired);
    EXPECT_EQ(entry.gameType, 1);
    EXPECT_EQ(entry.settings.timeLimit, 600);
    EXPECT_EQ(entry.settings.gameSpeed, "Slow");
    EXPECT_EQ(entry.modName, "Mod");
    EXPECT_EQ(entry.modVersion, "2.1");
    // From here on the fields describe the game as seen from a list, which the host's game info
    // does not supply; they must hold 0, null or false and not stray values.
    EXPECT_EQ(entry.ping, 0.0f);
    EXPECT_EQ(entry.address, nullptr);
    EXPECT_EQ(entry.port, 0);
    EXPECT_EQ(entry.serverID, 0);
    EXPECT_FALSE(entry.alive);
}

TEST(ServerEntryTest, AnnouncesAndReadsBackTheGame) {
    AddPacketStreamClass();
    struct SCase {
        int gameType;
        int started;
        // The type travels as this text, not as a number, so a type without a text cannot be told
        // from another one after the trip.
        const char* typeText;
        // A game not yet started goes out as 3 and a started one as 2.
        int state;
        int typeRead;
    };
    const SCase cases[] = {
        {1, 0, "Flag control", 3, 1},
        {2, 1, "Sabotage", 2, 2},
        // No text for another type, which comes back as sabotage.
        {0, 0, "", 3, 2},
        {7, 1, "", 2, 2},
    };
    for (const SCase& c : cases) {
        SServerEntry entry = MakeServerEntry(SampleGame());
        entry.gameType = c.gameType;
        entry.started = c.started;
        entry.port = 8890;
        SNetServerInfo info;
        ASSERT_TRUE(ServerEntryToNetInfo(entry, &info));
        EXPECT_EQ(info.gameType, c.typeText);
        EXPECT_EQ(info.state, c.state);
        // The sample's UTF-8 bytes C3 A9 become the one wide character U+00E9, so the name is
        // converted and not widened byte by byte. The check of read.mapName further down covers
        // the way back.
        EXPECT_EQ(info.mapName, L"Karte\u00E9");
        EXPECT_EQ(info.port, 8890);
        EXPECT_EQ(info.passwordRequired, 1);
        EXPECT_EQ(info.currentPlayers, 3);
        EXPECT_EQ(info.maxPlayers, 8);
        ASSERT_NE(info.settings, nullptr);
        // Four 32-bit numbers, low byte first, then the length and letters of the speed name. 600
        // is 0x258, hence 0x58, 2, 0, 0; the 4 after it counts the letters of "Slow".
        EXPECT_EQ(StreamBytes(info.settings), (Bytes{10,   0, 0, 0, 20, 0, 0, 0, 30,  0,   0,   0,
                                                     0x58, 2, 0, 0, 4,  0, 0, 0, 'S', 'l', 'o', 'w'}));

        // The stream is left where the writing ended; the reader rewinds it.
        SServerEntry read;
        // Neither 0 nor 1, so the check below passes only if the reader has set it from the state.
        read.started = 5;
        NetInfoToServerEntry(info, &read);
        EXPECT_EQ(read.gameType, c.typeRead) << c.gameType;
        EXPECT_EQ(read.started, c.started) << c.gameType;
        EXPECT_EQ(read.gameName, entry.gameName);
        EXPECT_EQ(read.mapName, entry.mapName);
        EXPECT_EQ(read.port, 8890);
        EXPECT_EQ(read.maxPlayers, 8);
        EXPECT_EQ(read.currentPlayers, 3);
        EXPECT_TRUE(read.passwordRequired);
        EXPECT_EQ(read.modName, "Mod");
        EXPECT_EQ(read.modVersion, "2.1");
        EXPECT_EQ(read.settings.flagScoreLimit, 10);
        EXPECT_EQ(read.settings.killScoreLimit, 20);
        EXPECT_EQ(read.settings.timeToCapture, 30);
        EXPECT_EQ(read.settings.timeLimit, 600);
        EXPECT_EQ(read.settings.gameSpeed, "Slow");
    }
}

// States 1, 0 and 4 say nothing about started, which must stay as it was. Settings that are
// missing or do not read to their end must leave the entry's own settings in place.
TEST(ServerEntryTest, ABrowsedGameKeepsWhatItDoesNotCarryWhole) {
    struct SCase {
        const char* what;
        int state;
        CRefPtr<IDataStream> settings;
    };
    // Both streams begin with four whole numbers and fail at the speed name: the first claims 9
    // letters and has one, the second claims 0x7FFFFFFF and has none.
    const SCase cases[] = {
        {"another state, no settings", 1, nullptr},
        {"settings cut short", 0,
         MemoryStream(Bytes{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 9, 0, 0, 0, 'x'})},
        {"speed count beyond the stream", 4,
         MemoryStream(Bytes{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F})},
    };
    for (const SCase& c : cases) {
        SNetServerInfo info;
        info.state = c.state;
        info.settings = c.settings;
        SServerEntry entry;
        entry.started = 1;
        entry.settings = {7, 7, 7, 7, "Fast"};
        NetInfoToServerEntry(info, &entry);
        EXPECT_EQ(entry.started, 1) << c.what;
        // A reader that stored each number as it came would leave 1 here instead of 7, so the
        // settings have to be read aside and taken over together.
        EXPECT_EQ(entry.settings.flagScoreLimit, 7) << c.what;
        EXPECT_EQ(entry.settings.gameSpeed, "Fast") << c.what;
    }
}

// Without an address on either side two entries count as equal, whatever else differs; with one on
// a single side they are unequal. With both, the host and port of the addresses decide along with
// the listed fields, and map name and game type do not count.
TEST(ServerEntryTest, AListedGameChangesOnlyWithTheComparedFields) {
    struct SCase {
        const char* what;
        // Gets both entries, since some cases need an address on one side only or a different one
        // on each.
        std::function<void(SServerEntry&, SServerEntry&)> change;
        bool equal;
    };
    // Two separate objects with equal contents, so comparing the pointers would fail the case of
    // the same addresses.
    auto addresses = [](SServerEntry& a, SServerEntry& b) {
        a.address = Address("10.0.0.1", 8889);
        b.address = Address("10.0.0.1", 8889);
    };
    // Gives both entries equal addresses before changing a field of one. Without them the rule for
    // missing addresses would make the pair equal and the field would go untested. The captures
    // are copies because the returned function is called after this one has ended.
    auto withAddresses = [addresses](std::function<void(SServerEntry&)> change) {
        return [addresses, change](SServerEntry& a, SServerEntry& b) {
            addresses(a, b);
            change(b);
        };
    };
    const SCase cases[] = {
        {"no address on both, all else different",
         [](SServerEntry&, SServerEntry& b) {
             b.gameName = L"other";
             b.currentPlayers = 1;
             b.settings.gameSpeed = "Fast";
         },
         true},
        {"address on one only", [](SServerEntry& a, SServerEntry&) { a.address = Address("10.0.0.1", 8889); },
         false},
        {"address on the other only",
         [](SServerEntry&, SServerEntry& b) { b.address = Address("10.0.0.1", 8889); }, false},
        {"same addresses", addresses, true},
        {"other host",
         [](SServerEntry& a, SServerEntry& b) {
             a.address = Address("10.0.0.1", 8889);
             b.address = Address("10.0.0.2", 8889);
         },
         false},
        {"other port of the address",
         [](SServerEntry& a, SServerEntry& b) {
             a.address = Address("10.0.0.1", 8889);
             b.address = Address("10.0.0.1", 8890);
         },
         false},
        {"map name", withAddresses([](SServerEntry& b) { b.mapName = "Other"; }), true},
        {"game type", withAddresses([](SServerEntry& b) { b.gameType = 2; }), true},
        {"started", withAddresses([](SServerEntry& b) { b.started = 1; }), false},
        {"game name", withAddresses([](SServerEntry& b) { b.gameName = L"other"; }), false},
        {"maximum players", withAddresses([](SServerEntry& b) { b.maxPlayers = 4; }), false},
        {"current players", withAddresses([](SServerEntry& b) { b.currentPlayers = 2; }), false},
        {"ping", withAddresses([](SServerEntry& b) { b.ping = 0.5f; }), false},
        {"password", withAddresses([](SServerEntry& b) { b.passwordRequired = false; }), false},
        {"MOD name", withAddresses([](SServerEntry& b) { b.modName = "Other"; }), false},
        {"MOD version", withAddresses([](SServerEntry& b) { b.modVersion = "9"; }), false},
        {"flag score limit", withAddresses([](SServerEntry& b) { b.settings.flagScoreLimit = 0; }), false},
        {"kill score limit", withAddresses([](SServerEntry& b) { b.settings.killScoreLimit = 0; }), false},
        {"time to capture", withAddresses([](SServerEntry& b) { b.settings.timeToCapture = 0; }), false},
        {"time limit", withAddresses([](SServerEntry& b) { b.settings.timeLimit = 0; }), false},
        {"speed name", withAddresses([](SServerEntry& b) { b.settings.gameSpeed = "Fast"; }), false},
    };
    for (const SCase& c : cases) {
        SServerEntry a = MakeServerEntry(SampleGame());
        // Equal to a in each field at this point, so the outcome depends on the change alone.
        SServerEntry b = a;
        c.change(a, b);
        EXPECT_EQ(a == b, c.equal) << c.what;
        // Asked the other way round too, because a case such as the address on one side only could
        // be handled for the left operand and missed for the right.
        EXPECT_EQ(b == a, c.equal) << c.what;
    }
}

}  // namespace
