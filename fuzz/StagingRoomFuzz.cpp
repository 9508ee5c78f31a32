// Reads arbitrary bytes as what the transport hands a staging room, in the
// form of StagingRoomInput.h: events of any kind from any peer with any
// packet, to the host's room or to a client's. What the room sends goes
// nowhere; at the end, when the input asks, the room starts its game. The
// room must never crash, leak or read outside what it was given, and a host
// that could start places its players on the map's player slots and real
// sides.

#include <cstddef>
#include <cstdint>

#include "fuzz/StagingRoomInput.h"
#include "tests/game/multiplayer/playing/PlayingTestSupport.h"

namespace {

// A transport that works, hands out the input's script on its main queue,
// has no map transfer to give and keeps what is sent through it.
class CScriptedRoomDriver : public CScriptedNetDriver {
public:
    bool IsActive() override { return true; }
    bool StartServer() override { return true; }
    bool Receive(int* /*kind*/, int* /*peer*/, char* /*address*/, IDataStream* /*stream*/,
                 int /*queue*/) override {
        return false;
    }
    bool ReceiveMain(int* kind, int* peer, char* address, IDataStream* stream) override {
        // The double's transfer script serves the main queue here.
        return CScriptedNetDriver::Receive(kind, peer, address, stream, MAP_TRANSFER_QUEUE);
    }
    bool HasEvents() const { return nNext < vScript.size(); }
};

void Check(bool condition) {
    if (!condition)
        __builtin_trap();
}

// The host, and the first client that wanted the options' name, sit on
// one of the map's player slots and on a real side.
void CheckPlaces(IGamePlaying* game, const SQuickLoadMapInfo& map) {
    const int playersInMap = static_cast<int>(map.Diplomacies.size()) - 1;
    for (const wchar_t* name : {L"Host", L"Tom"}) {
        SMultiplayerPlayerInfo player;
        if (game->FindPlayerByName(name, &player))
            Check(player.logicID >= 0 && player.logicID < playersInMap && player.side >= 0 &&
                  player.side < ROOM_SIDE_COUNT - 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SRoomMapFolder folder;
    static const bool classes = (NPlayingTest::AddGameClasses(), true);
    (void)classes;
    if (size < 1)
        return 0;
    const uint8_t flags = data[0];
    CRefPtr<CScriptedRoomDriver> driver = new CScriptedRoomDriver;
    for (size_t at = 1; at + 4 <= size;) {
        const size_t length = std::min<size_t>(data[at + 2] | (data[at + 3] << 8), size - at - 4);
        // Peers from -128 on: -1 is the host's own slot.
        driver->vScript.push_back(
            {Bytes(data + at + 4, data + at + 4 + length), static_cast<int8_t>(data[at + 1]), data[at]});
        at += 4 + length;
    }

    CPlayerNameOption name("Tom");
    const bool host = (flags & ROOM_INPUT_HOST) != 0;
    const bool password = (flags & ROOM_INPUT_PASSWORD) != 0;
    CRefPtr<CCommonGameCreationInfo> room;
    if (host) {
        CRefPtr<CServerGameCreation> server = new CServerGameCreation;
        SMultiplayerGameInfo game = RoomGame();
        game.passwordRequired = password;
        game.password = ROOM_INPUT_PASSWORD_TEXT;
        name.Set("Host");
        server->Init(driver, driver, game, folder.oQuick);
        name.Set("Tom");
        room = server.Get();
    } else {
        CRefPtr<CClientGameCreation> client = new CClientGameCreation;
        client->Init(driver, password, ROOM_INPUT_PASSWORD_TEXT);
        room = client.Get();
    }
    // One event or a few at a time, as frames take them.
    while (driver->HasEvents()) {
        const size_t before = driver->nNext;
        room->Segment();
        TakeMessageIDs(room);
        // A room that let its transport go takes nothing more.
        if (driver->nNext == before)
            ++driver->nNext;
    }
    if ((flags & ROOM_INPUT_START) != 0 && room->GetNetDriver() != nullptr) {
        const bool canStart = host && room->CanStart();
        CRefPtr<IGamePlaying> game = room->StartGame();
        if (canStart)
            CheckPlaces(game, folder.oQuick);
        game->Segment();
    }
    room->Close();
    return 0;
}
