// Writes the starting corpus of the staging room fuzz target into the folder
// given as the only argument: a host that two clients join, one of them
// leaving, and that starts; a host with a password that a client misses
// once; a client that joins the room map's game, meets another client and
// starts; and a client that the host turns away.

#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "fuzz/StagingRoomInput.h"
#include "game/multiplayer/protocol/StagingPackets.h"

namespace {

constexpr int HOST_PEER = 1;
constexpr int OTHER_PEER = 2;

SMultiplayerPlayerInfo Player(int logicID, int side, const wchar_t* name) {
    SMultiplayerPlayerInfo player;
    player.logicID = logicID;
    player.side = side;
    player.ready = true;
    player.name = name;
    return player;
}

Bytes HostSession() {
    Bytes input = {ROOM_INPUT_HOST | ROOM_INPUT_START};
    AppendEvent(input, NET_EVENT_CONNECTED, 1, {});
    AppendEvent(input, NET_EVENT_DIRECT_PACKET, 1,
                PacketBytes([](IDataStream* s) { WriteNameRequest(s, 1, L"Tom", ""); }));
    AppendEvent(input, NET_EVENT_BROADCAST_PACKET, 1, PacketBytes([](IDataStream* s) {
                    WritePlayerAnnounce(s, Player(1, ROOM_SIDE_AXIS, L"Tom"));
                }));
    AppendEvent(input, NET_EVENT_CONNECTED, 2, {});
    AppendEvent(input, NET_EVENT_DIRECT_PACKET, 2,
                PacketBytes([](IDataStream* s) { WriteNameRequest(s, 2, L"Tom", ""); }));
    AppendEvent(input, NET_EVENT_DISCONNECTED, 2, {});
    return input;
}

Bytes PasswordSession() {
    Bytes input = {ROOM_INPUT_HOST | ROOM_INPUT_PASSWORD};
    AppendEvent(input, NET_EVENT_CONNECTED, 1, {});
    AppendEvent(input, NET_EVENT_DIRECT_PACKET, 1,
                PacketBytes([](IDataStream* s) { WriteNameRequest(s, 1, L"Tom", "Secret"); }));
    AppendEvent(input, NET_EVENT_CONNECTED, 2, {});
    AppendEvent(input, NET_EVENT_DIRECT_PACKET, 2, PacketBytes([](IDataStream* s) {
                    WriteNameRequest(s, 1, L"Tom", ROOM_INPUT_PASSWORD_TEXT);
                }));
    return input;
}

// The host's game on the room map of the main storage, with the map's
// checksums as the host sends them.
SMultiplayerGameInfo HostGame() {
    SMultiplayerGameInfo game = RoomGame();
    SMapTransferData transfer;
    LoadGameMapInfo(&game, nullptr, &transfer, true, nullptr);
    return game;
}

// A client connected to the host and given slot 1.
Bytes ClientJoined(uint8_t flags, const SMultiplayerGameInfo& game) {
    Bytes input = {flags};
    AppendEvent(input, NET_EVENT_CONNECTED, HOST_PEER, {});
    AppendEvent(input, NET_EVENT_DIRECT_PACKET, HOST_PEER,
                PacketBytes([&](IDataStream* s) { WriteGameInfoPacket(s, game); }));
    AppendEvent(input, NET_EVENT_DIRECT_PACKET, HOST_PEER,
                PacketBytes([](IDataStream* s) { WriteSlotGiven(s, 1); }));
    return input;
}

Bytes ClientSession(const SMultiplayerGameInfo& game) {
    Bytes input = ClientJoined(ROOM_INPUT_START, game);
    AppendEvent(input, NET_EVENT_DIRECT_PACKET, HOST_PEER,
                PacketBytes([](IDataStream* s) { WriteNameGiven(s, L"Tom"); }));
    AppendEvent(input, NET_EVENT_BROADCAST_PACKET, HOST_PEER, PacketBytes([](IDataStream* s) {
                    WritePlayerAnnounce(s, Player(0, ROOM_SIDE_ALLIES, L"Host"));
                }));
    AppendEvent(input, NET_EVENT_CONNECTED, OTHER_PEER, {});
    AppendEvent(input, NET_EVENT_BROADCAST_PACKET, OTHER_PEER, PacketBytes([](IDataStream* s) {
                    WritePlayerAnnounce(s, Player(2, ROOM_SIDE_AXIS, L"Tom(1)"));
                }));
    AppendEvent(input, NET_EVENT_BROADCAST_PACKET, HOST_PEER,
                PacketBytes([&](IDataStream* s) { WriteSettingsPacket(s, game.settings); }));
    AppendEvent(input, NET_EVENT_BROADCAST_PACKET, HOST_PEER, PacketBytes([](IDataStream* s) {
                    WriteStartData(
                        s, {{0, 1, 2}, {{2, ROOM_SIDE_ALLIES}, {0, ROOM_SIDE_ALLIES}, {1, ROOM_SIDE_AXIS}}});
                }));
    return input;
}

Bytes TurnedAway(const SMultiplayerGameInfo& game) {
    Bytes input = ClientJoined(0, game);
    AppendEvent(input, NET_EVENT_BROADCAST_PACKET, HOST_PEER,
                PacketBytes([](IDataStream* s) { WritePlayerKicked(s, 1); }));
    AppendEvent(input, NET_EVENT_DIRECT_PACKET, HOST_PEER,
                PacketBytes([](IDataStream* s) { WriteWrongPassword(s); }));
    AppendEvent(input, NET_EVENT_DIRECT_PACKET, HOST_PEER,
                PacketBytes([](IDataStream* s) { WriteGameRunning(s); }));
    return input;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    AddPacketStreamClass();
    const SRoomMapFolder map;
    const SMultiplayerGameInfo game = HostGame();
    WriteSeed(folder, "host.bin", HostSession());
    WriteSeed(folder, "password.bin", PasswordSession());
    WriteSeed(folder, "client.bin", ClientSession(game));
    WriteSeed(folder, "turned_away.bin", TurnedAway(game));
    return 0;
}
