/*
 * Tests the writers and readers of the staging room's packets and of the map transfer. EveryPacket
 * pairs a writer with the change its reader should make, ReadPacket picks the reader by the code,
 * and SBodies holds the outputs that the readers fill. Reading starts from the old values of
 * Untouched, which makes visible both a field that was wrongly kept and one that was wrongly
 * changed. The round trip and the early-end test share that list, while spelled-out bytes fix the
 * form of the packets and hand-made ones try bad counts and sizes.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "game/multiplayer/protocol/RecordForms.h"
#include "game/multiplayer/protocol/StagingPackets.h"
#include "game/multiplayer/protocol/TransferPackets.h"
#include "tests/game/multiplayer/protocol/ProtocolSamples.h"
#include "tests/support/HeapMeter.h"
#include "tests/support/MemoryStreams.h"

namespace {

// A tuple of references into the record, compared field by field, so it must not outlive its
// argument. A field added to the record has to be added here too, or the tests will not notice
// when it is lost.
auto Fields(const SGameSettings& s) {
    return std::tie(s.flagScoreLimit, s.killScoreLimit, s.timeToCapture, s.timeLimit, s.gameSpeed);
}

auto Fields(const SMultiplayerPlayerInfo& p) {
    return std::tie(p.peer, p.logicID, p.side, p.ready, p.ping, p.lastPingTime, p.progress, p.name, p.state);
}

// Includes currentPlayers, started and mapLoaded although the packet does not carry them, so that
// a reader which overwrites them is caught. The settings go through Fields.
bool Same(const SMultiplayerGameInfo& a, const SMultiplayerGameInfo& b) {
    return std::tie(a.gameName, a.mapName, a.maxPlayers, a.currentPlayers, a.started, a.passwordRequired,
                    a.password, a.gameType, a.mapCheckSum, a.resCheckSum, a.modName, a.modVersion,
                    a.mapLoaded) == std::tie(b.gameName, b.mapName, b.maxPlayers, b.currentPlayers, b.started,
                                             b.passwordRequired, b.password, b.gameType, b.mapCheckSum,
                                             b.resCheckSum, b.modName, b.modVersion, b.mapLoaded) &&
           Fields(a.settings) == Fields(b.settings);
}

// The numbers of places are compared before the loop, which uses one index for both lists.
bool Same(const SStartData& a, const SStartData& b) {
    if (a.oldLogicIDs != b.oldLogicIDs || a.places.size() != b.places.size())
        return false;
    for (size_t i = 0; i < a.places.size(); ++i) {
        if (a.places[i].logicID != b.places[i].logicID || a.places[i].side != b.places[i].side)
            return false;
    }
    return true;
}

// Fields that a packet's code has no use for are compared as well, so a header whose reader left
// old bytes in place would fail.
bool Same(const STransferPacket& a, const STransferPacket& b) {
    return std::tie(a.code, a.totalBytes, a.fileName, a.packedSize, a.realSize, a.size, a.bytes) ==
           std::tie(b.code, b.totalBytes, b.fileName, b.packedSize, b.realSize, b.size, b.bytes);
}

// Every output a packet of the staging room can give, as a receiver keeps
// them.
struct SBodies {
    // Filled by the slot packets and by the name request, which carries a slot as its first field.
    int slot = 0;
    SMultiplayerPlayerInfo player;
    SMultiplayerGameInfo game;
    SStartData start;
    // Shared by the name request and the name given, the one on its way to the host and the other
    // on its way back.
    std::wstring name;
    std::string password;
    SGameSettings settings;
    STransferPacket transfer;
};

bool Same(const SBodies& a, const SBodies& b) {
    return a.slot == b.slot && Fields(a.player) == Fields(b.player) && Same(a.game, b.game) &&
           Same(a.start, b.start) && a.name == b.name && a.password == b.password &&
           Fields(a.settings) == Fields(b.settings) && Same(a.transfer, b.transfer);
}

// Outputs no packet of the tests would give, to see that a refused packet
// changes none of them.
SBodies Untouched() {
    SBodies bodies;
    bodies.slot = -77;
    bodies.player = {5, 6, 7, true, 8.0f, 9, 10, L"old", PLAYER_SLOT_JOINED};
    bodies.game.gameName = L"old game";
    bodies.game.password = "old";
    // The sample game has 3 players and is not started. The 6 here and the 1 below differ from
    // that, so the test can tell whether the receiver's own values were kept.
    bodies.game.currentPlayers = 6;
    bodies.game.started = 1;
    bodies.game.mapLoaded = false;
    bodies.start.oldLogicIDs = {9};
    bodies.start.places = {{9, 9}};
    bodies.name = L"old name";
    bodies.password = "old password";
    bodies.settings = {1, 1, 1, 1, "old"};
    bodies.transfer.code = 99;
    bodies.transfer.fileName = "old";
    bodies.transfer.bytes = {1};
    return bodies;
}

// Reads a packet as a receiver does: the code, then the body by its reader.
bool ReadPacket(IDataStream* stream, SBodies* out) {
    const int start = stream->GetPos();
    CStreamAccessor accessor(stream);
    const uint8_t code = ReadPacketCode(accessor);
    // Codes with the same body share a reader: three carry only a slot and two a player, so the
    // code alone tells them apart.
    switch (code) {
        case PACKET_SLOT_GIVEN:
        case PACKET_PLAYER_LEFT:
        case PACKET_PLAYER_KICKED:
            // The number is given back as it was sent, whether 15 or -3; no range is applied to
            // it.
            return ReadSlotPacket(accessor, &out->slot);
        case PACKET_PLAYER_ANNOUNCE:
        case PACKET_PLAYER_ANSWER:
            return ReadPlayerInfo(accessor, &out->player);
        case PACKET_GAME_INFO:
            return ReadGameInfo(accessor, &out->game);
        case PACKET_START_DATA:
            return ReadStartData(accessor, &out->start);
        case PACKET_NAME_REQUEST:
            return ReadNameRequest(accessor, &out->slot, &out->name, &out->password);
        case PACKET_NAME_GIVEN:
            return ReadNameGiven(accessor, &out->name);
        case PACKET_KEEP_ALIVE:
        case PACKET_GAME_RUNNING:
        case PACKET_WRONG_PASSWORD:
            // These packets are a code without a body, so the state of the accessor after reading
            // the code is the whole answer.
            return accessor.IsComplete();
        case PACKET_SETTINGS:
            return ReadGameSettings(accessor, &out->settings);
        default:
            // The transfer reader takes the stream and reads the code itself, as its result holds
            // the code too, so the byte already read has to be given back. Unknown codes such as
            // 200 also end up here and must be refused by that reader.
            stream->Seek(start, SEEK_ORIGIN_BASE);
            return ReadTransferPacket(stream, &out->transfer);
    }
}

// One packet, from its writer to the change it makes at a receiver. The label starts with the
// packet's code and names the case in failure messages.
struct SPacketCase {
    const char* what;
    // Has to write the whole packet with its code, since Packet hands the bytes on as they are.
    std::function<void(IDataStream*)> write;
    // What the reader gives, from the outputs of Untouched().
    std::function<void(SBodies&)> expect;
};

// Every packet of the staging room with the outputs its reader gives.
std::vector<SPacketCase> EveryPacket() {
    const SMultiplayerPlayerInfo player = SamplePlayer();
    // Peer, last ping time and state stay on the sender's machine.
    SMultiplayerPlayerInfo playerRead = player;
    // The reader replaces the whole player, so these three must come back as the values set here
    // and not as what the receiver held before. The game info packet differs: there the receiver
    // keeps the fields that are not sent.
    playerRead.peer = -1;
    playerRead.lastPingTime = 0;
    playerRead.state = PLAYER_SLOT_FREE;
    const SMultiplayerGameInfo game = SampleGame();
    // The two lists run in parallel: the player with the old logic ID 2 gets the second place,
    // logic ID 0 on side 0.
    const SStartData start{{0, 2, 5}, {{4, 1}, {0, 0}, {2, 1}}};
    std::vector<uint8_t> chunk(MAX_FILE_CHUNK);
    // Neighbouring bytes differ, and the pattern repeats only after 256 bytes because 7 is odd, so
    // a lost or shifted byte shows.
    for (size_t i = 0; i < chunk.size(); ++i)
        chunk[i] = static_cast<uint8_t>(i * 7);
    // Everything but the code is at its default, because the reader is expected to clear the file
    // name and bytes left from an earlier packet.
    auto transfer = [](uint8_t code) {
        STransferPacket packet;
        packet.code = code;
        return packet;
    };
    // The functions in this list run after EveryPacket has returned, so they capture its locals by
    // copy; a reference to player, game or chunk would dangle.
    return {
        {"0 slot", [](IDataStream* s) { WriteSlotGiven(s, 7); }, [](SBodies& b) { b.slot = 7; }},
        {"1 announce", [=](IDataStream* s) { WritePlayerAnnounce(s, player); },
         [=](SBodies& b) { b.player = playerRead; }},
        {"2 answer", [=](IDataStream* s) { WritePlayerAnswer(s, player); },
         [=](SBodies& b) { b.player = playerRead; }},
        {"3 left", [](IDataStream* s) { WritePlayerLeft(s, 15); }, [](SBodies& b) { b.slot = 15; }},
        {"4 kicked", [](IDataStream* s) { WritePlayerKicked(s, -3); }, [](SBodies& b) { b.slot = -3; }},
        {"5 game", [=](IDataStream* s) { WriteGameInfoPacket(s, game); },
         [=](SBodies& b) {
             // Current players, started and map loaded stay the receiver's.
             SMultiplayerGameInfo read = game;
             // Taken from the outputs as they stood, so expect has to run on a fresh Untouched and
             // not on an empty record.
             read.currentPlayers = b.game.currentPlayers;
             read.started = b.game.started;
             read.mapLoaded = b.game.mapLoaded;
             b.game = read;
         }},
        {"6 start", [=](IDataStream* s) { WriteStartData(s, start); }, [=](SBodies& b) { b.start = start; }},
        {"6 start of nobody", [](IDataStream* s) { WriteStartData(s, {}); },
         [](SBodies& b) { b.start = {}; }},
        {"7 name request", [](IDataStream* s) { WriteNameRequest(s, 3, L"Zo\u00EB", "s3cret"); },
         [](SBodies& b) {
             b.slot = 3;
             b.name = L"Zo\u00EB";
             b.password = "s3cret";
         }},
        {"7 name request without password", [](IDataStream* s) { WriteNameRequest(s, 1, L"A", ""); },
         [](SBodies& b) {
             b.slot = 1;
             b.name = L"A";
             // An empty password is a value like any other and must replace the old one instead of
             // leaving it in place.
             b.password.clear();
         }},
        {"8 name given", [](IDataStream* s) { WriteNameGiven(s, L"Zo\u00EB(2)"); },
         [](SBodies& b) { b.name = L"Zo\u00EB(2)"; }},
        {"8 empty name", [](IDataStream* s) { WriteNameGiven(s, L""); }, [](SBodies& b) { b.name.clear(); }},
        {"9 keep-alive", [](IDataStream* s) { WriteKeepAlive(s); }, [](SBodies&) {}},
        {"10 running", [](IDataStream* s) { WriteGameRunning(s); }, [](SBodies&) {}},
        {"40 wrong password", [](IDataStream* s) { WriteWrongPassword(s); }, [](SBodies&) {}},
        {"11 settings", [=](IDataStream* s) { WriteSettingsPacket(s, game.settings); },
         [=](SBodies& b) { b.settings = game.settings; }},
        {"30 request", [](IDataStream* s) { WriteTransferRequest(s); },
         [=](SBodies& b) { b.transfer = transfer(PACKET_MAP_REQUEST); }},
        {"31 total", [](IDataStream* s) { WriteTransferTotal(s, 14001); },
         [=](SBodies& b) {
             b.transfer = transfer(PACKET_MAP_TOTAL_SIZE);
             b.transfer.totalBytes = 14001;
         }},
        {"32 packed file", [](IDataStream* s) { WriteFileHeader(s, "maps\\Alpha.cvm", 900, 5000); },
         [=](SBodies& b) {
             b.transfer = transfer(PACKET_MAP_PACKED_FILE);
             b.transfer.fileName = "maps\\Alpha.cvm";
             b.transfer.packedSize = 900;
             b.transfer.realSize = 5000;
         }},
        {"33 text file", [](IDataStream* s) { WriteTextHeader(s, "maps\\Alpha.txt", 0); },
         [=](SBodies& b) {
             // A size of 0 is valid for a text file; only negative sizes are refused, as a later
             // test shows.
             b.transfer = transfer(PACKET_MAP_TEXT_FILE);
             b.transfer.fileName = "maps\\Alpha.txt";
         }},
        {"34 full chunk", [=](IDataStream* s) { WriteFileChunk(s, chunk); },
         [=](SBodies& b) {
             // Exactly MAX_FILE_CHUNK bytes, the longest chunk that is taken. One byte more is
             // among the refused packets below.
             b.transfer = transfer(PACKET_MAP_FILE_PART);
             b.transfer.bytes = chunk;
         }},
        {"34 last byte", [](IDataStream* s) { WriteFileChunk(s, std::vector<uint8_t>{0xAB}); },
         [=](SBodies& b) {
             b.transfer = transfer(PACKET_MAP_FILE_PART);
             b.transfer.bytes = {0xAB};
         }},
        {"35 all sent", [](IDataStream* s) { WriteTransferDone(s); },
         [=](SBodies& b) { b.transfer = transfer(PACKET_MAP_ALL_SENT); }},
        {"36 file end", [](IDataStream* s) { WriteFileEnd(s); },
         [=](SBodies& b) { b.transfer = transfer(PACKET_MAP_FILE_END); }},
    };
}

Bytes Packet(const std::function<void(IDataStream*)>& write) {
    // A stream that held an older, longer packet, as a sender reuses one.
    CRefPtr<IDataStream> stream = MemoryStream(Bytes(20000, 0xEE));
    // The writer has to cut the stream to the length of its own packet. Leftover 0xEE bytes would
    // show up in the golden forms, and in the round trip the reader would stop short of the end.
    write(stream);
    return StreamBytes(stream);
}

// Gives the number low byte first on any machine: 258 becomes 2, 1, 0, 0 and -1 becomes four bytes
// of 0xFF. The cast to unsigned comes before the shift so that the sign plays no part in it.
Bytes Int(int32_t value) {
    Bytes bytes(4);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    return bytes;
}

// Lets a packet be spelled out field by field in the order it is sent. A part such as {6} is a
// single byte of value 6, not six bytes; numbers of four bytes come from Int.
Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

TEST(StagingPacketsTest, EveryPacketReadsBackAsWritten) {
    for (const SPacketCase& c : EveryPacket()) {
        CRefPtr<IDataStream> stream = MemoryStream(Packet(c.write));
        // Starts from the same old values as expected, so the two agree only if the reader changes
        // just what the case says it should.
        SBodies read = Untouched();
        SBodies expected = Untouched();
        c.expect(expected);
        EXPECT_TRUE(ReadPacket(stream, &read)) << c.what;
        EXPECT_TRUE(Same(read, expected)) << c.what;
        // The reader must use up the packet to its last byte; one that skips a trailing field
        // would stop earlier.
        EXPECT_EQ(stream->GetPos(), stream->GetSize()) << c.what;
    }
}

// The round trip would also pass if a writer and its reader shared the same mistake, such as two
// swapped fields. Here the bytes are written out by hand, so a change to the form of a packet
// fails even when both sides change together.
TEST(StagingPacketsTest, WritesTheGoldenForms) {
    SMultiplayerPlayerInfo slots[MAX_PLAYER_SLOTS + 1];
    for (int slot = 0; slot <= MAX_PLAYER_SLOTS; ++slot)
        slots[slot].logicID = slot;
    slots[0].state = PLAYER_SLOT_JOINED;
    // Connected but not joined, so this slot must be missing from the start data: only 0 and 2
    // appear in the bytes below.
    slots[1].state = PLAYER_SLOT_CONNECTED;
    slots[2].state = PLAYER_SLOT_JOINED;
    // The client's template is no slot, whatever its state.
    slots[MAX_PLAYER_SLOTS].state = PLAYER_SLOT_JOINED;
    // The same slots after the new places were given. CollectStartData takes the old logic IDs
    // from slots and the places from here, matched by slot: 0 goes to 5 on side 1, and 2 goes to 3
    // on side 0.
    SMultiplayerPlayerInfo assigned[MAX_PLAYER_SLOTS + 1];
    std::copy(std::begin(slots), std::end(slots), std::begin(assigned));
    assigned[0].logicID = 5;
    assigned[0].side = 1;
    assigned[2].logicID = 3;
    assigned[2].side = 0;

    SGameSettings settings{1, 2, 3, 4, "Fast"};
    SMultiplayerGameInfo game;
    game.gameName = L"G";
    game.mapName = "m";
    game.maxPlayers = 4;
    game.gameType = 1;
    game.settings = settings;
    // Eight different bytes in the two checksums, so that both a wrong byte order and a swap of
    // the two would show.
    game.mapCheckSum = 0x11223344;
    game.resCheckSum = 0xAABBCCDD;
    game.modName = "M";
    game.modVersion = "1";
    struct SCase {
        const char* what;
        std::function<void(IDataStream*)> write;
        Bytes bytes;
    };
    // The start data has no count: -1 closes the old logic IDs, and a pair of logic ID and side
    // follows for each of them. Strings carry their count in front, and a wide one counts 16-bit
    // units: the player's name has 8 characters but 9 units, as the last is a surrogate pair. The
    // ping of 0.125 is the float 0x3E000000, sent low byte first.
    const SCase cases[] = {
        {"start data of slots 0 and 2",
         [&](IDataStream* s) { WriteStartData(s, CollectStartData(slots, assigned)); },
         Join({{6}, Int(0), Int(2), Int(-1), Int(5), Int(1), Int(3), Int(0)})},
        {"game with an empty password", [&](IDataStream* s) { WriteGameInfoPacket(s, game); },
         Join({{5},
               Int(1),
               {'G', 0},
               Int(1),
               {'m'},
               Int(4),
               Int(1),
               Int(1),
               Int(2),
               Int(3),
               Int(4),
               Int(4),
               {'F', 'a', 's', 't'},
               {0x44, 0x33, 0x22, 0x11, 0xDD, 0xCC, 0xBB, 0xAA},
               {0},
               // The password: its count alone.
               {0, 0, 0, 0},
               Int(1),
               {'M'},
               Int(1),
               {'1'}})},
        {"player", [](IDataStream* s) { WritePlayerAnnounce(s, SamplePlayer()); },
         Join({{1},
               Int(3),
               Int(1),
               {1},
               {0x00, 0x00, 0x00, 0x3E},
               Int(9),
               {'J', 0, 0xFC, 0, 'r', 0, 'g', 0, 'e', 0, 'n', 0, ' ', 0, 0x3D, 0xD8, 0x00, 0xDE},
               {42}})},
        {"name request", [](IDataStream* s) { WriteNameRequest(s, 2, L"Ab", "pw"); },
         Join({{7}, Int(2), Int(2), {0x41, 0, 0x62, 0}, Int(2), {'p', 'w'}})},
        {"wrong password", [](IDataStream* s) { WriteWrongPassword(s); }, {40}},
        {"slot", [](IDataStream* s) { WriteSlotGiven(s, 258); }, Join({{0}, Int(258)})},
        {"keep-alive", [](IDataStream* s) { WriteKeepAlive(s); }, {9}},
        {"text header", [](IDataStream* s) { WriteTextHeader(s, "a", 3); },
         Join({{33}, Int(1), {'a'}, Int(3)})},
        {"packed header", [](IDataStream* s) { WriteFileHeader(s, "b", 1, 2); },
         Join({{32}, Int(1), {'b'}, Int(1), Int(2)})},
        {"chunk",
         [](IDataStream* s) {
             // A chunk carries no count of its own; its length is whatever follows the code. That
             // is why a shortened one still reads as a chunk.
             WriteFileChunk(s, std::vector<uint8_t>{1, 2});
         },
         {34, 1, 2}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(Packet(c.write), c.bytes) << c.what;
}

TEST(StagingPacketsTest, APacketThatEndsEarlyIsRefusedWhole) {
    for (const SPacketCase& c : EveryPacket()) {
        const Bytes whole = Packet(c.write);
        // Any part of a chunk is a chunk.
        if (whole[0] == PACKET_MAP_FILE_PART)
            continue;
        // Tries each shorter length from the empty packet up, so the cut falls inside numbers and
        // strings as well as between fields.
        for (size_t size = 0; size < whole.size(); ++size) {
            CRefPtr<IDataStream> stream = MemoryStream(Bytes(whole.begin(), whole.begin() + size));
            SBodies read = Untouched();
            EXPECT_FALSE(ReadPacket(stream, &read)) << c.what << " cut to " << size;
            // A name request cut inside its password has already given up its slot and name, yet
            // neither may reach the outputs. A reader therefore has to hold its results back until
            // the last field has been read.
            EXPECT_TRUE(Same(read, Untouched())) << c.what << " cut to " << size;
        }
    }
}

TEST(StagingPacketsTest, AnEmptyPacketHasNoCode) {
    CRefPtr<IDataStream> stream = MemoryStream(Bytes{});
    CStreamAccessor accessor(stream);
    // A missing code has to be told apart from a real one, and 0 is real: it opens the packet that
    // gives a slot.
    EXPECT_EQ(ReadPacketCode(accessor), NO_PACKET_CODE);
}

// A count or size from a peer never sizes anything before it is checked
// against the packet, and values no sender writes are refused.
TEST(StagingPacketsTest, RefusesCountsAndSizesBeyondThePacket) {
    // Well formed but for its length: 17 old IDs, the closing -1 and 17 pairs. Every field it
    // promises is there, so a refusal cannot come from running out of bytes.
    Bytes seventeen{6};
    for (int32_t id = 0; id < 17; ++id)
        seventeen = Join({seventeen, Int(id)});
    seventeen = Join({seventeen, Int(-1)});
    for (int pair = 0; pair < 17; ++pair)
        seventeen = Join({seventeen, Int(0), Int(0)});
    // The longest list that must still be taken, to show that the limit is not set too low. Its
    // pairs are all alike, so the reader does not ask for different places.
    Bytes sixteen{6};
    for (int32_t id = 0; id < 16; ++id)
        sixteen = Join({sixteen, Int(id)});
    sixteen = Join({sixteen, Int(-1)});
    for (int pair = 0; pair < 16; ++pair)
        sixteen = Join({sixteen, Int(1), Int(2)});
    // One byte for the code and one more than a chunk may hold.
    Bytes tooLongChunk(MAX_FILE_CHUNK + 2, 1);
    tooLongChunk[0] = PACKET_MAP_FILE_PART;
    struct SCase {
        const char* what;
        Bytes bytes;
        bool accepted;
    };
    // Wide counts are in units of two bytes: a count of 2 needs 4 bytes where 3 are left.
    // 0x40000000 units make 0x80000000 bytes, beyond the range of int32_t, so a check that doubles
    // the count in 32 bits first would go wrong. The negative sizes stand in packets that are
    // otherwise whole, so only a check of the value itself can refuse them.
    const SCase cases[] = {
        {"name beyond the packet", Join({{8}, Int(0x7FFFFFFF), {'a', 0}}), false},
        {"name of a count just past half the rest", Join({{8}, Int(2), {'a', 0, 'b'}}), false},
        {"name of a negative count", Join({{8}, Int(-1), {'a', 0}}), false},
        {"requested name beyond the packet", Join({{7}, Int(1), Int(0x40000000), {'a', 0}}), false},
        {"player name beyond the packet",
         Join({{1}, Int(0), Int(0), {0}, Int(0), Int(1000), {'a', 0}, {100}}), false},
        {"map name beyond the packet", Join({{5}, Int(0), Int(0x7FFFFFF0), {'a', 'b'}}), false},
        {"speed name beyond the packet", Join({{11}, Int(1), Int(2), Int(3), Int(4), Int(0x10000000), {'a'}}),
         false},
        {"file name beyond the packet", Join({{32}, Int(0x7FFFFFFF), {'a'}, Int(1), Int(1)}), false},
        {"text name beyond the packet", Join({{33}, Int(100000), Int(1)}), false},
        {"seventeen players", seventeen, false},
        {"sixteen players", sixteen, true},
        {"negative total", Join({{31}, Int(-1)}), false},
        {"negative packed size", Join({{32}, Int(1), {'a'}, Int(-1), Int(1)}), false},
        {"negative real size", Join({{32}, Int(1), {'a'}, Int(1), Int(-2)}), false},
        {"negative text size", Join({{33}, Int(1), {'a'}, Int(-1)}), false},
        {"chunk past its limit", tooLongChunk, false},
        {"packet of no code", {200, 1, 2, 3}, false},
    };
    for (const SCase& c : cases) {
        CRefPtr<IDataStream> stream = MemoryStream(c.bytes);
        SBodies read = Untouched();
        // Created after the stream and the outputs, and asked for its result before the checks, so
        // that neither building the case nor a failure message counts as memory used by the
        // reader.
        CHeapMeter meter;
        const bool accepted = ReadPacket(stream, &read);
        const size_t largest = meter.Largest();
        EXPECT_EQ(accepted, c.accepted) << c.what;
        if (!c.accepted) {
            EXPECT_TRUE(Same(read, Untouched())) << c.what;
        }
        // Not even the largest packet here asks for more than the packet.
        if (CHeapMeter::IsAvailable()) {
            // The 256 is a fixed allowance on top of the packet. The case of the player's name has
            // 21 bytes and so a limit of 277, while believing its count of 1000 units would ask
            // for at least 2000 bytes.
            EXPECT_LE(largest, c.bytes.size() + 256) << c.what;
        }
    }
}

}  // namespace
