/*
 * Tests the client's side of a map download against a host that is no more than a list of packets.
 * CScriptedHost makes the packets from a real map and queues them on a scripted transport; Play
 * then starts the download and runs its segments until it goes idle or three have run. The tests
 * judge the outcome by the state left in the room, such as stage, refusal, messages and progress,
 * and by the files in the client's folder. A table pairs each hostile script with the refusal it
 * must end in. The tests after it cover whose packets count, when the request goes out, and
 * memory.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/multiplayer/transfer/MapPacking.h"
#include "tests/game/multiplayer/transfer/MapTransferTestSupport.h"
#include "tests/support/HeapMeter.h"

namespace {

constexpr int HOST_PEER = 5;

Bytes Total(int total) {
    return PacketBytes([&](IDataStream* s) { WriteTransferTotal(s, total); });
}
Bytes PackedHeader(const std::string& name, int packedSize, int realSize) {
    return PacketBytes([&](IDataStream* s) { WriteFileHeader(s, name, packedSize, realSize); });
}
Bytes TextHeader(const std::string& name, int size) {
    return PacketBytes([&](IDataStream* s) { WriteTextHeader(s, name, size); });
}
Bytes Chunk(const Bytes& bytes) {
    return PacketBytes([&](IDataStream* s) { WriteFileChunk(s, bytes); });
}
Bytes FileEnd() {
    return PacketBytes([](IDataStream* s) { WriteFileEnd(s); });
}
Bytes AllSent() {
    return PacketBytes([](IDataStream* s) { WriteTransferDone(s); });
}

// A host played packet by packet to a client that lacks the map "Alpha",
// whose script name is "scripts\alpha". The script's packets are made from
// a real map, packed as a host packs it.
class CScriptedHost {
public:
    CScriptedHost() {
        AddPacketStreamClass();
        // The order of the two Use calls matters: the host's folder is the main storage while the
        // map is described, and the client's replaces it last, so that the download works on a
        // folder without the map.
        oMain.Use(oHostFolder);
        EXPECT_TRUE(WriteTestMap(oHostFolder, "Alpha", {"scripts\\alpha"}));
        sMap = oHostFolder.Read("maps\\Alpha.cvm");
        pHostRoom->oGameInfo.mapName = "Alpha";
        EXPECT_TRUE(
            LoadGameMapInfo(&pHostRoom->oGameInfo, nullptr, &pHostRoom->oTransferData, true, nullptr));
        // The finished download is judged by these two sums, so the client must expect the host's
        // own values; otherwise even an honest script would end in a checksum refusal.
        pRoom->oGameInfo.mapCheckSum = pHostRoom->oGameInfo.mapCheckSum;
        pRoom->oGameInfo.resCheckSum = pHostRoom->oGameInfo.resCheckSum;
        oMain.Use(oClientFolder);
    }

    void Add(Bytes packet, int peer = HOST_PEER) { pDriver->Add(std::move(packet), peer); }
    // The whole map under a name, its packed bytes in one chunk.
    void AddMap(const std::string& name = "maps\\Alpha.cvm") {
        // The header carries two sizes: the packed one, which the chunks must fill exactly, and
        // the real one, which the inflated bytes must match. Deflating here gives both their true
        // values.
        const Bytes packed = Deflate(sMap);
        Add(PackedHeader(name, static_cast<int>(packed.size()), static_cast<int>(sMap.size())));
        Add(Chunk(packed));
        Add(FileEnd());
    }
    void AddScript(const std::string& name, const std::string& contents) {
        const Bytes packed = Deflate(contents);
        Add(PackedHeader(name, static_cast<int>(packed.size()), static_cast<int>(contents.size())));
        Add(Chunk(packed));
        Add(FileEnd());
    }
    // Unlike the map and the script, the text travels unpacked, so its header has one size and its
    // chunk holds the contents as they are.
    void AddText(const std::string& name, const std::string& contents) {
        Add(TextHeader(name, static_cast<int>(contents.size())));
        Add(Chunk(Bytes(contents.begin(), contents.end())));
        Add(FileEnd());
    }

    // Plays the whole script to the client, a segment at a time.
    void Play() {
        // Without the host's peer the download sends no request and stays in its first stage, so
        // no scripted packet would be read.
        pRoom->oDownload.hostPeer = HOST_PEER;
        StartMapDownload(&pRoom->oDownload, pRoom.Get(), pDriver.Get());
        // The limit of three keeps a download that is still waiting for packets from looping
        // forever; a script without an ending returns here with the stage still at receiving.
        for (int segment = 0; segment < 3 && pRoom->oDownload.stage != MAP_DOWNLOAD_IDLE; ++segment)
            SegmentMapDownload(&pRoom->oDownload);
    }

    std::vector<std::string> ClientFiles() const { return oClientFolder.ListAll(); }

    CDataFolder oHostFolder;
    CDataFolder oClientFolder;
    // Declared after both folders, so it is destroyed before the folders it was pointed at.
    CMainStorageSlot oMain;
    std::string sMap;
    CRefPtr<CScriptedNetDriver> pDriver = new CScriptedNetDriver;
    CRefPtr<CTestGameCreation> pHostRoom = new CTestGameCreation;
    CRefPtr<CDownloadRoom> pRoom = new CDownloadRoom("Alpha");
};

// Large enough that the total never causes a refusal in the scripts that use it. It may exceed
// what is sent: a transfer that brings far fewer bytes still ends well, as
// OnlyTheHostsDirectPacketsAreRead shows.
const int TOTAL = 1000000;

struct SHostileCase {
    const char* name;
    std::function<void(CScriptedHost&)> script;
    int refusal;
};

// Each script is valid up to the one thing its name tells, so that the expected refusal can have
// no other cause. A new case should keep to this, giving the total first and the files in the
// order map, script, text.
const SHostileCase HOSTILE_CASES[] = {
    {"a name that climbs out",
     [](CScriptedHost& h) {
         h.Add(Total(TOTAL));
         h.AddMap("..\\consts.xml");
     },
     MAP_REFUSAL_UNEXPECTED_NAME},
    {"a name that climbs within",
     [](CScriptedHost& h) {
         h.Add(Total(TOTAL));
         // The name begins with the right folder, so a check of its start alone would let it
         // through.
         h.AddMap("maps\\..\\x");
     },
     MAP_REFUSAL_UNEXPECTED_NAME},
    {"another map",
     [](CScriptedHost& h) {
         h.Add(Total(TOTAL));
         h.AddMap("maps\\Beta.cvm");
     },
     MAP_REFUSAL_UNEXPECTED_NAME},
    {"a script the map does not name",
     [](CScriptedHost& h) {
         h.Add(Total(TOTAL));
         h.AddMap();
         // The map names scripts\alpha, for which the client takes maps\alpha.lua and no other
         // script, even one that lies in the same folder.
         h.AddScript("maps\\other.lua", "x = 1");
     },
     MAP_REFUSAL_UNEXPECTED_NAME},
    {"the map twice",
     [](CScriptedHost& h) {
         h.Add(Total(TOTAL));
         h.AddMap();
         h.AddMap();
     },
     MAP_REFUSAL_UNEXPECTED_NAME},
    {"the text twice",
     [](CScriptedHost& h) {
         h.Add(Total(TOTAL));
         h.AddMap();
         h.AddScript("maps\\alpha.lua", "x = 1");
         h.AddText("maps\\Alpha.txt", "a");
         h.AddText("maps\\Alpha.txt", "b");
     },
     MAP_REFUSAL_UNEXPECTED_NAME},
    {"the text before the script the map names",
     [](CScriptedHost& h) {
         h.Add(Total(TOTAL));
         h.AddMap();
         // The map has a script, so the client still waits for it; the text's name is right and
         // only its place is wrong, hence a different refusal from the cases above.
         h.AddText("maps\\Alpha.txt", "a");
     },
     MAP_REFUSAL_OUT_OF_ORDER},
    {"the end before the text",
     [](CScriptedHost& h) {
         h.Add(Total(TOTAL));
         h.AddMap();
         h.AddScript("maps\\alpha.lua", "x = 1");
         h.Add(AllSent());
     },
     MAP_REFUSAL_OUT_OF_ORDER},
    {"a truncated deflate",
     [](CScriptedHost& h) {
         Bytes packed = Deflate(h.sMap);
         // The header below announces the halved size, so the byte counts agree and the fault
         // shows only when the data is inflated.
         packed.resize(packed.size() / 2);
         h.Add(Total(TOTAL));
         h.Add(PackedHeader("maps\\Alpha.cvm", static_cast<int>(packed.size()),
                            static_cast<int>(h.sMap.size())));
         h.Add(Chunk(packed));
         h.Add(FileEnd());
     },
     MAP_REFUSAL_BAD_PACKED_DATA},
    {"an inflate longer than announced",
     [](CScriptedHost& h) {
         const Bytes packed = Deflate(h.sMap);
         h.Add(Total(TOTAL));
         // The packed bytes are whole and match their size; only the real size is one too small,
         // so the inflated map would run one byte past it.
         h.Add(PackedHeader("maps\\Alpha.cvm", static_cast<int>(packed.size()),
                            static_cast<int>(h.sMap.size()) - 1));
         h.Add(Chunk(packed));
         h.Add(FileEnd());
     },
     MAP_REFUSAL_BAD_PACKED_DATA},
    {"a real size above the cap",
     [](CScriptedHost& h) {
         h.Add(Total(TOTAL));
         h.Add(PackedHeader("maps\\Alpha.cvm", 10, MAX_MAP_FILE_SIZE + 1));
     },
     MAP_REFUSAL_SIZE_ABOVE_CAP},
    {"a packed size above the bound",
     [](CScriptedHost& h) {
         h.Add(Total(TOTAL));
         // A real size of 1000 is well within the cap, so the refusal comes from the packed size,
         // one byte more than 1000 bytes can need.
         h.Add(PackedHeader("maps\\Alpha.cvm", GetMaxPackedSize(1000) + 1, 1000));
     },
     MAP_REFUSAL_SIZE_ABOVE_CAP},
    {"a text size above the cap",
     [](CScriptedHost& h) {
         h.Add(Total(TOTAL));
         h.AddMap();
         h.AddScript("maps\\alpha.lua", "x = 1");
         h.Add(TextHeader("maps\\Alpha.txt", MAX_MAP_FILE_SIZE + 1));
     },
     MAP_REFUSAL_SIZE_ABOVE_CAP},
    {"a total above the cap", [](CScriptedHost& h) { h.Add(Total(0x7FFFFFFF)); }, MAP_REFUSAL_SIZE_ABOVE_CAP},
    {"a chunk past the file's size",
     [](CScriptedHost& h) {
         h.Add(Total(TOTAL));
         // Eleven bytes against a packed size of 10, with plenty of the total left.
         h.Add(PackedHeader("maps\\Alpha.cvm", 10, 100));
         h.Add(Chunk(Bytes(11, 1)));
     },
     MAP_REFUSAL_PAST_ANNOUNCED_SIZE},
    {"a chunk past the total",
     [](CScriptedHost& h) {
         // Six bytes fit the file's 10 but not the total's 5. The total is held against the bytes
         // that arrive, not against the sizes in headers.
         h.Add(Total(5));
         h.Add(PackedHeader("maps\\Alpha.cvm", 10, 100));
         h.Add(Chunk(Bytes(6, 1)));
     },
     MAP_REFUSAL_PAST_ANNOUNCED_SIZE},
    {"a file's end before its bytes",
     [](CScriptedHost& h) {
         const Bytes packed = Deflate(h.sMap);
         h.Add(Total(TOTAL));
         h.Add(PackedHeader("maps\\Alpha.cvm", static_cast<int>(packed.size()),
                            static_cast<int>(h.sMap.size())));
         // One byte is held back, so the end arrives with the file a single byte short of its
         // packed size.
         h.Add(Chunk(Bytes(packed.begin(), packed.end() - 1)));
         h.Add(FileEnd());
     },
     MAP_REFUSAL_SHORT_FILE},
    {"a header that ends early",
     [](CScriptedHost& h) {
         Bytes header = PackedHeader("maps\\Alpha.cvm", 10, 100);
         header.resize(header.size() - 2);
         h.Add(Total(TOTAL));
         h.Add(header);
     },
     MAP_REFUSAL_BAD_PACKET},
    {"a request from the host", [](CScriptedHost& h) { h.Add(Bytes{PACKET_MAP_REQUEST}); },
     MAP_REFUSAL_BAD_PACKET},
    {"a file before the total", [](CScriptedHost& h) { h.AddMap(); }, MAP_REFUSAL_OUT_OF_ORDER},
    {"a chunk outside a file",
     [](CScriptedHost& h) {
         h.Add(Total(TOTAL));
         h.Add(Chunk(Bytes(3, 1)));
     },
     MAP_REFUSAL_OUT_OF_ORDER},
    {"the end before the map",
     [](CScriptedHost& h) {
         h.Add(Total(TOTAL));
         h.Add(AllSent());
     },
     MAP_REFUSAL_OUT_OF_ORDER},
    {"a map that is not the host's",
     [](CScriptedHost& h) {
         // Flipping one bit makes the expected sum differ from the host's whatever its value. All
         // files then arrive whole and in order, so the mismatch is found only at the end.
         h.pRoom->oGameInfo.mapCheckSum ^= 1;
         h.Add(Total(TOTAL));
         h.AddMap();
         h.AddScript("maps\\alpha.lua", "x = 1");
         h.AddText("maps\\Alpha.txt", "a");
         h.Add(AllSent());
     },
     MAP_REFUSAL_WRONG_CHECKSUMS},
};

TEST(MapDownloadTest, AHostileHostEndsTheDownloadWithoutAPartialOrStrayFile) {
    for (const SHostileCase& c : HOSTILE_CASES) {
        SCOPED_TRACE(c.name);
        CScriptedHost host;
        c.script(host);
        // Whatever follows a refusal is not read.
        host.AddText("maps\\Alpha.txt", "after");
        host.Add(AllSent());
        host.Play();
        CDownloadRoom& room = *host.pRoom;
        EXPECT_EQ(room.oDownload.stage, MAP_DOWNLOAD_IDLE);
        EXPECT_EQ(room.oDownload.refusal, c.refusal);
        // A download that has ended lets go of the transport, whichever way it ended.
        EXPECT_EQ(room.oDownload.netDriver, nullptr);
        const int message =
            c.refusal == MAP_REFUSAL_WRONG_CHECKSUMS ? MM_WRONG_RESOURCES : BAD_MAP_FILES_MESSAGE;
        // Exactly one message, although more packets were queued behind the refused one. Wrong
        // checksums have a message of their own; the other refusals share one.
        EXPECT_EQ(room.TakeMessages(), std::vector<int>{message});
        // Not even the files that came whole before the refusal are kept.
        EXPECT_EQ(host.ClientFiles(), std::vector<std::string>{});
        EXPECT_FALSE(room.oGameInfo.mapLoaded);
        // Calling back() on an empty vector is undefined, so the check is made only if progress
        // was reported.
        if (!room.vProgress.empty()) {
            EXPECT_NE(room.vProgress.back(), 100);
        }
    }
}

TEST(MapDownloadTest, OnlyTheHostsDirectPacketsAreRead) {
    CScriptedHost host;
    const std::string script = "-- the map's script";
    host.Add(Total(TOTAL));
    // Another player, or the host's broadcast, is no part of the transfer.
    host.Add(Bytes{PACKET_MAP_REQUEST}, HOST_PEER + 1);
    // Put into the script directly to give it the broadcast kind. If it were read, the transfer
    // would end before the map and be refused as out of order.
    host.pDriver->vScript.push_back({AllSent(), HOST_PEER, NET_EVENT_BROADCAST_PACKET});
    host.AddMap();
    host.Add(Chunk(Bytes(3, 1)), HOST_PEER + 1);
    // Names are matched without regard to case: this one is accepted as maps\alpha.lua, and the
    // file is written under that spelling.
    host.AddScript("MAPS\\ALPHA.LUA", script);
    host.AddText("maps\\Alpha.txt", "text");
    host.Add(AllSent());
    host.Play();
    CDownloadRoom& room = *host.pRoom;
    EXPECT_EQ(room.oDownload.refusal, MAP_REFUSAL_NONE);
    EXPECT_EQ(room.TakeMessages(), std::vector<int>{MM_GAME_INFO_RECEIVED});
    // Under the client's own spelling.
    EXPECT_EQ(host.ClientFiles(), (std::vector<std::string>{"data\\maps\\Alpha.cvm", "data\\maps\\Alpha.txt",
                                                            "data\\maps\\alpha.lua"}));
    EXPECT_EQ(host.oClientFolder.Read("maps\\alpha.lua"), script);
    EXPECT_EQ(room.vProgress.back(), 100);
}

TEST(MapDownloadTest, TheRequestWaitsForTheHostsPeer) {
    AddPacketStreamClass();
    CRefPtr<CScriptedNetDriver> driver = new CScriptedNetDriver;
    CRefPtr<CDownloadRoom> room = new CDownloadRoom("Alpha");
    StartMapDownload(&room->oDownload, room.Get(), driver.Get());
    // The first segment runs with no peer known: nothing is sent and the stage does not move, so a
    // later segment can still make the request.
    SegmentMapDownload(&room->oDownload);
    EXPECT_TRUE(driver->vSent.empty());
    EXPECT_EQ(room->oDownload.stage, MAP_DOWNLOAD_REQUEST);
    room->oDownload.hostPeer = HOST_PEER;
    SegmentMapDownload(&room->oDownload);
    ASSERT_EQ(driver->vSent.size(), 1u);
    EXPECT_EQ(driver->vSent[0].peer, HOST_PEER);
    EXPECT_EQ(driver->vSent[0].packet, Bytes{PACKET_MAP_REQUEST});
    EXPECT_EQ(room->oDownload.stage, MAP_DOWNLOAD_RECEIVING);
    EXPECT_EQ(room->vProgress, std::vector<int>{0});
}

TEST(MapDownloadTest, AnnouncedSizesTakeNoRoomBeforeTheBytesArrive) {
    if (!CHeapMeter::IsAvailable())
        GTEST_SKIP() << "the heap meter needs the address sanitizer";
    for (const Bytes& header :
         {PackedHeader("maps\\Alpha.cvm", GetMaxPackedSize(MAX_MAP_FILE_SIZE), MAX_MAP_FILE_SIZE),
          TextHeader("maps\\Alpha.txt", MAX_MAP_FILE_SIZE)}) {
        CScriptedHost host;
        host.Add(Total(TOTAL));
        // A packet's first byte is its code. A text header is in order only after the map and its
        // script, so those are sent first; the map's header needs nothing but the total before it.
        if (header[0] == PACKET_MAP_TEXT_FILE) {
            host.AddMap();
            host.AddScript("maps\\alpha.lua", "x = 1");
        }
        host.Add(header);
        host.Add(Chunk(Bytes(10, 1)));
        // Made after the script is built, so that the packets' own memory is not counted with the
        // download's.
        CHeapMeter meter;
        host.Play();
        EXPECT_LT(meter.Largest(), 1024u * 1024u);
        // Shows that the header was accepted and the download waits for more; had it been refused,
        // the low memory use would prove nothing.
        EXPECT_EQ(host.pRoom->oDownload.stage, MAP_DOWNLOAD_RECEIVING);
    }
}

}  // namespace
