#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/multiplayer/transfer/MapPacking.h"
#include "game/multiplayer/transfer/MapTransferHost.h"
#include "outside/network/NetAddress.h"
#include "outside/network/NetDriver.h"
#include "tests/game/multiplayer/transfer/MapTransferTestSupport.h"
#include "tests/outside/network/NetTestSupport.h"
#include "tests/support/FirstReliableKeptBack.h"
#include "tests/support/UdpRelay.h"

namespace {

constexpr int VERSION = 5;

using Clock = CMapPackageMaker::Clock;
// A deadline that lets a step make the whole package.
constexpr Clock::time_point NO_DEADLINE = Clock::time_point::max();

// The host that answers every peer's request.
bool AnswerAnyone(int) { return true; }

// The packets sent, each as its code; a packet 34 with its size, a header
// with its sizes.
std::vector<std::string> Codes(const std::vector<SScriptedEvent>& sent) {
    std::vector<std::string> codes;
    for (const SScriptedEvent& event : sent) {
        STransferPacket packet;
        CRefPtr<IDataStream> stream = MemoryStream(event.packet);
        if (!ReadTransferPacket(stream, &packet)) {
            codes.push_back("unreadable");
            continue;
        }
        std::string code = std::to_string(packet.code);
        if (packet.code == PACKET_MAP_FILE_PART)
            code += ":" + std::to_string(packet.bytes.size());
        else if (packet.code == PACKET_MAP_PACKED_FILE)
            code += " " + packet.fileName + " " + std::to_string(packet.packedSize) + "/" +
                    std::to_string(packet.realSize);
        else if (packet.code == PACKET_MAP_TEXT_FILE)
            code += " " + packet.fileName + " " + std::to_string(packet.size);
        else if (packet.code == PACKET_MAP_TOTAL_SIZE)
            code += " " + std::to_string(packet.totalBytes);
        codes.push_back(code);
    }
    return codes;
}

SPackedFile Packed(const char* name, size_t packedSize, int realSize) {
    return {Bytes(packedSize, 0x5A), realSize, name};
}

TEST(MapTransferTest, TheHostSendsEachFileInChunksOfAtMost7000Bytes) {
    AddPacketStreamClass();
    struct SCase {
        const char* name;
        SMapTransferData transfer;
        std::vector<std::string> codes;
    };
    const SCase cases[] = {
        {"a map without script",
         {true, Packed("maps\\Alpha.cvm", 100, 300), {}, Bytes(5, 't'), "maps\\Alpha.txt"},
         {"31 105", "32 maps\\Alpha.cvm 100/300", "34:100", "36", "33 maps\\Alpha.txt 5", "34:5", "36",
          "35"}},
        {"a map with script",
         {true, Packed("maps\\Alpha.cvm", 7000, 9000), Packed("maps\\alpha.lua", 7001, 8000), Bytes(1, 't'),
          "maps\\Alpha.txt"},
         {"31 14002", "32 maps\\Alpha.cvm 7000/9000", "34:7000", "36", "32 maps\\alpha.lua 7001/8000",
          "34:7000", "34:1", "36", "33 maps\\Alpha.txt 1", "34:1", "36", "35"}},
        {"a packed file of 14001 bytes and an empty text",
         {true, Packed("maps\\Alpha.cvm", 14001, 20000), {}, {}, "maps\\Alpha.txt"},
         {"31 14001", "32 maps\\Alpha.cvm 14001/20000", "34:7000", "34:7000", "34:1", "36",
          "33 maps\\Alpha.txt 0", "36", "35"}},
        {"a map the host could not read",
         {true, Packed("maps\\Alpha.cvm", 0, 0), {}, {}, "maps\\Alpha.txt"},
         {"31 0", "32 maps\\Alpha.cvm 0/0", "36", "33 maps\\Alpha.txt 0", "36", "35"}},
    };
    const Bytes request = PacketBytes([](IDataStream* s) { WriteTransferRequest(s); });
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CRefPtr<CScriptedNetDriver> driver = new CScriptedNetDriver;
        driver->Add(request, 4);
        SMapTransferData transfer = c.transfer;
        CMapTransferHost host;
        host.AnswerRequests(driver, &transfer, AnswerAnyone, NO_DEADLINE);
        EXPECT_EQ(Codes(driver->vSent), c.codes);
        for (const SScriptedEvent& sent : driver->vSent)
            EXPECT_EQ(sent.peer, 4);
    }
}

TEST(MapTransferTest, TheHostAnswersEveryDirectRequestWithThePackageOfTheFirst) {
    AddPacketStreamClass();
    CDataFolder folder;
    CMainStorageSlot main;
    main.Use(folder);
    folder.Write("maps\\Alpha.cvm", "first map");
    SMapTransferData transfer;
    transfer.map.fileName = "maps\\Alpha.cvm";
    transfer.textFileName = "maps\\Alpha.txt";

    CRefPtr<CScriptedNetDriver> driver = new CScriptedNetDriver;
    const Bytes request = PacketBytes([](IDataStream* s) { WriteTransferRequest(s); });
    driver->vScript.push_back({request, 3, NET_EVENT_BROADCAST_PACKET});
    driver->Add(request, 4);
    driver->Add(PacketBytes([](IDataStream* s) { WriteTransferTotal(s, 5); }), 5);
    driver->Add({}, 5);
    CMapTransferHost host;
    host.AnswerRequests(driver, &transfer, AnswerAnyone, NO_DEADLINE);
    // 31, 32, 34, 36, and 33, 36 for the missing text, 35.
    ASSERT_EQ(driver->vSent.size(), 7u);
    EXPECT_TRUE(transfer.packed);

    // Later requests get the package as it was first made.
    folder.Write("maps\\Alpha.cvm", "a changed map, longer");
    driver->Add(request, 6);
    host.AnswerRequests(driver, &transfer, AnswerAnyone, NO_DEADLINE);
    ASSERT_EQ(driver->vSent.size(), 14u);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(driver->vSent[i].peer, 4);
        EXPECT_EQ(driver->vSent[i + 7].peer, 6);
        EXPECT_EQ(driver->vSent[i].packet, driver->vSent[i + 7].packet);
    }
}

// The bytes of the file packets 34 sent to the peer, each header starting a
// new file.
std::vector<Bytes> FilesSentTo(const std::vector<SScriptedEvent>& sent, int peer) {
    std::vector<Bytes> files;
    for (const SScriptedEvent& event : sent) {
        STransferPacket packet;
        CRefPtr<IDataStream> stream = MemoryStream(event.packet);
        if (event.peer != peer || !ReadTransferPacket(stream, &packet))
            continue;
        if (packet.code == PACKET_MAP_PACKED_FILE || packet.code == PACKET_MAP_TEXT_FILE)
            files.emplace_back();
        else if (packet.code == PACKET_MAP_FILE_PART && !files.empty())
            files.back().insert(files.back().end(), packet.bytes.begin(), packet.bytes.end());
    }
    return files;
}

// Requests that come while the package is made, a step of one slice each
// answer, wait for it whole; they are answered in order, each peer once, and
// a peer that left meanwhile, the transport's or the room's, is sent
// nothing.
TEST(MapTransferTest, RequestsWhileThePackageIsMadeWaitForItWhole) {
    AddPacketStreamClass();
    CDataFolder folder;
    CMainStorageSlot main;
    main.Use(folder);
    const std::string map = Noise(5000);
    folder.Write("maps\\Alpha.cvm", map);
    folder.Write("maps\\Alpha.txt", "Hello");
    SMapTransferData transfer;
    transfer.map.fileName = "maps\\Alpha.cvm";
    transfer.textFileName = "maps\\Alpha.txt";
    std::set<int> asked;
    const auto answerOnce = [&asked](int peer) { return asked.insert(peer).second; };

    CRefPtr<CScriptedNetDriver> driver = new CScriptedNetDriver;
    const Bytes request = PacketBytes([](IDataStream* s) { WriteTransferRequest(s); });
    CMapTransferHost host(1000);
    driver->Add(request, 4);
    host.AnswerRequests(driver, &transfer, answerOnce, Clock::time_point::min());
    driver->Add(request, 6);
    driver->Add(request, 5);
    driver->Add(request, 4);
    driver->mGone.insert(6);
    // A request the room took itself, from a peer that then left the room.
    host.AddRequest(8);
    host.DropRequest(8);
    int answers = 1;
    for (; answers < 100 && driver->vSent.empty(); ++answers) {
        EXPECT_FALSE(transfer.packed);
        host.AnswerRequests(driver, &transfer, answerOnce, Clock::time_point::min());
    }
    // Five slices of the map, one of the text.
    EXPECT_EQ(answers, 6);
    ASSERT_TRUE(transfer.packed);

    const std::vector<Bytes> files = {Deflate(map), Bytes{'H', 'e', 'l', 'l', 'o'}};
    EXPECT_EQ(FilesSentTo(driver->vSent, 4), files);
    EXPECT_EQ(FilesSentTo(driver->vSent, 5), files);
    ASSERT_EQ(driver->vSent.size() % 2, 0u);
    EXPECT_TRUE(FilesSentTo(driver->vSent, 8).empty());
    const size_t half = driver->vSent.size() / 2;
    for (size_t i = 0; i < half; ++i) {
        EXPECT_EQ(driver->vSent[i].peer, 4);
        EXPECT_EQ(driver->vSent[half + i].peer, 5);
    }

    // Once made, the package answers a request at once.
    driver->vSent.clear();
    driver->Add(request, 7);
    host.AnswerRequests(driver, &transfer, answerOnce, Clock::time_point::min());
    EXPECT_EQ(FilesSentTo(driver->vSent, 7), files);
}

// A transport whose peers take what was sent to them only when the test
// says so.
class CTakingNetDriver : public CScriptedNetDriver {
public:
    bool Send(int peer, IDataStream* stream) override {
        if (!CScriptedNetDriver::Send(peer, stream))
            return false;
        mQueued[peer] += vSent.back().packet.size();
        nMostQueued = std::max(nMostQueued, mQueued[peer]);
        return true;
    }
    size_t GetQueuedBytes(int peer) override { return mQueued[peer]; }
    void Take(int peer) { mQueued[peer] = 0; }
    size_t Sent(int peer) const {
        return std::count_if(vSent.begin(), vSent.end(),
                             [peer](const SScriptedEvent& e) { return e.peer == peer; });
    }

    std::map<int, size_t> mQueued;
    size_t nMostQueued = 0;
};

// A package several times what may wait for a peer goes out as each peer
// takes it: no more than a packet past that ever waits for one, a peer that
// takes nothing for a while is sent nothing meanwhile and holds back no
// other, and each gets the package whole, with its last packet.
TEST(MapTransferTest, EachPeerIsSentThePackageAsItTakesIt) {
    AddPacketStreamClass();
    SMapTransferData transfer{true, Packed("maps\\Alpha.cvm", 5 * MAP_SEND_AHEAD_BYTES / 2, 1 << 24),
                              Packed("maps\\alpha.lua", MAP_SEND_AHEAD_BYTES, 1 << 22), Bytes(9000, 't'),
                              "maps\\Alpha.txt"};
    const std::vector<Bytes> files = {transfer.map.bytes, transfer.script.bytes, transfer.textBytes};
    CRefPtr<CTakingNetDriver> driver = new CTakingNetDriver;
    const Bytes request = PacketBytes([](IDataStream* s) { WriteTransferRequest(s); });
    driver->Add(request, 4);
    driver->Add(request, 5);
    CMapTransferHost host;
    const auto lastIsAllSent = [&](int peer) {
        const auto last = std::find_if(driver->vSent.rbegin(), driver->vSent.rend(),
                                       [peer](const SScriptedEvent& e) { return e.peer == peer; });
        return last != driver->vSent.rend() && !last->packet.empty() &&
               last->packet[0] == PACKET_MAP_ALL_SENT;
    };
    // Peer 5 takes nothing at first.
    constexpr int STALLED_CALLS = 3;
    size_t stalledAt = 0;
    for (int call = 0; call < 100 && !(lastIsAllSent(4) && lastIsAllSent(5)); ++call) {
        host.AnswerRequests(driver, &transfer, AnswerAnyone, NO_DEADLINE);
        if (call == 0)
            stalledAt = driver->Sent(5);
        if (call == STALLED_CALLS - 1) {
            EXPECT_EQ(driver->Sent(5), stalledAt);
            EXPECT_GT(driver->Sent(4), 2 * stalledAt) << "peer 4 went on";
        }
        driver->Take(4);
        if (call >= STALLED_CALLS - 1)
            driver->Take(5);
    }
    EXPECT_LT(driver->nMostQueued, MAP_SEND_AHEAD_BYTES + MAX_FILE_CHUNK + 64);
    EXPECT_TRUE(lastIsAllSent(4) && lastIsAllSent(5));
    EXPECT_EQ(FilesSentTo(driver->vSent, 4), files);
    EXPECT_EQ(FilesSentTo(driver->vSent, 5), files);
}

// A host and a client on this machine's loopback, each with a data folder
// of its own, and the client's room that downloads the host's map.
class CLoopbackTransfer {
public:
    CLoopbackTransfer() {
        AddPacketStreamClass();
        oEnvironment.Set("OSTENVAL_NET_BIND", "127.0.0.1");
        oEnvironment.Set("OSTENVAL_NET_GAME_PORT", std::to_string(nGamePort));
        oEnvironment.Set("OSTENVAL_NET_ONLINE_PORT", std::to_string(FreeUdpPort()));
        oEnvironment.Set("OSTENVAL_NET_BROWSE", "127.0.0.1");
        oEnvironment.Set("OSTENVAL_NET_TIMEOUT", "5000");
        pHostRoom->oGameInfo.mapName = "Alpha";
    }
    ~CLoopbackTransfer() {
        for (INetDriver* driver : Drivers())
            driver->Shutdown();
    }

    // Connects the two drivers, through a relay that gives what the host
    // sends to `toClient` first when one is given; the client learns the
    // host's peer.
    bool Connect(CUdpRelay::Filter toClient = nullptr) {
        if (!pHost->Init(VERSION, NET_GAME_PORT, false) || !pHost->StartServer())
            return false;
        pHost->StartAccepting();
        CRefPtr<CNetAddress> address = new CNetAddress;
        if (toClient) {
            pRelay =
                std::make_unique<CUdpRelay>(static_cast<uint16_t>(nGamePort), nullptr, std::move(toClient));
            address->Resolve("127.0.0.1", pRelay->Port());
        } else {
            address->Resolve("localhost", NET_GAME_PORT);
        }
        if (!pClient->Init(VERSION, NET_GAME_PORT, true) || !pClient->Connect(address, MemoryStream("")))
            return false;
        const std::vector<SEventSeen> connected = Collect(Drivers(), pClient, 1);
        if (connected.size() != 1 || connected[0].kind != NET_EVENT_CONNECTED)
            return false;
        pRoom->oDownload.hostPeer = connected[0].peer;
        pHostRoom->pNetDriver = pHost.Get();
        pHostRoom->RegisterTransferCodes();
        pRoom->pNetDriver = pClient.Get();
        pRoom->RegisterTransferCodes();
        return true;
    }

    // The host describes its map as it does when it creates the game; the
    // client takes the description.
    bool DescribeHostMap() {
        oMain.Use(oHostFolder);
        SMultiplayerGameInfo& game = pHostRoom->oGameInfo;
        if (!LoadGameMapInfo(&game, nullptr, &pHostRoom->oTransferData, true, nullptr))
            return false;
        pRoom->oGameInfo.mapCheckSum = game.mapCheckSum;
        pRoom->oGameInfo.resCheckSum = game.resCheckSum;
        return true;
    }

    // Runs both sides' segments, each with its own data folder, until the
    // download ends; false when it did not end in time. Counts the host's
    // answers that left the client waiting on an unmade package.
    bool Transfer(std::chrono::milliseconds limit = std::chrono::milliseconds(20000)) {
        StartMapDownload(&pRoom->oDownload, pRoom.Get(), pClient.Get());
        return PumpUntil(
            Drivers(),
            [&] {
                oMain.Use(oHostFolder);
                oMapHost.AnswerRequests(pHost, &pHostRoom->oTransferData, AnswerAnyone,
                                        Clock::now() + oStepTime);
                if (pRoom->oDownload.stage == MAP_DOWNLOAD_RECEIVING && !pHostRoom->oTransferData.packed)
                    ++nWaitingAnswers;
                oMain.Use(oClientFolder);
                SegmentMapDownload(&pRoom->oDownload);
                return pRoom->oDownload.stage == MAP_DOWNLOAD_IDLE;
            },
            limit);
    }

    std::vector<INetDriver*> Drivers() const { return {pHost.Get(), pClient.Get()}; }

    const int nGamePort = FreeUdpPort();
    CScopedEnvironment oEnvironment;
    std::unique_ptr<CUdpRelay> pRelay;
    CDataFolder oHostFolder;
    CDataFolder oClientFolder;
    CMainStorageSlot oMain;
    CRefPtr<INetDriver> pHost = new CNetDriver;
    CRefPtr<INetDriver> pClient = new CNetDriver;
    CRefPtr<CTestGameCreation> pHostRoom = new CTestGameCreation;
    CRefPtr<CDownloadRoom> pRoom = new CDownloadRoom("Alpha");
    CMapTransferHost oMapHost;
    std::chrono::milliseconds oStepTime = MAP_PACK_STEP_TIME;
    int nWaitingAnswers = 0;
};

// The host makes its package a slice an answer, the client's request waiting
// for it over many.
TEST(MapTransferTest, AClientReceivesTheHostsFilesWholeOverLoopback) {
    struct SCase {
        const char* name;
        STestMap hostMap;
        std::optional<std::string> script;  // the script file's contents
        std::optional<std::string> text;    // the same for the text file
        bool clientHasOtherMap;
        std::vector<std::string> received;
        // The least of the host's answers that the request waits through: a
        // slice of each file (the map, the script when there is one, and
        // the text, even missing) but the last.
        int waitingAnswers;
    };
    const std::string bigScript = Noise(20000, 7);
    const SCase cases[] = {
        {"a missing map with script and text",
         {"scripts\\alpha"},
         bigScript,
         "Alpha's text",
         false,
         {"maps\\Alpha.cvm", "maps\\Alpha.txt", "maps\\alpha.lua"},
         1 + 20 + 1 - 1},
        {"a different map without script, an empty text", {}, std::nullopt, "", true, {"maps\\Alpha.cvm"}, 1},
        {"an XML map",
         {"alpha", "Alpha", false},
         "-- script",
         std::nullopt,
         false,
         {"maps\\Alpha.xml", "maps\\alpha.lua"},
         2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLoopbackTransfer run;
        run.oMapHost = CMapTransferHost(1024);
        run.oStepTime = {};
        run.oMain.Use(run.oHostFolder);
        ASSERT_TRUE(WriteTestMap(run.oHostFolder, "Alpha", c.hostMap));
        if (c.script)
            run.oHostFolder.Write("maps\\alpha.lua", *c.script);
        if (c.text)
            run.oHostFolder.Write("maps\\Alpha.txt", *c.text);
        if (c.clientHasOtherMap) {
            run.oMain.Use(run.oClientFolder);
            ASSERT_TRUE(WriteTestMap(run.oClientFolder, "Alpha", {{}, "Other"}));
        }
        ASSERT_TRUE(run.DescribeHostMap());
        ASSERT_TRUE(run.Connect());
        ASSERT_TRUE(run.Transfer());

        EXPECT_GE(run.nWaitingAnswers, c.waitingAnswers);
        CDownloadRoom& room = *run.pRoom;
        EXPECT_EQ(room.TakeMessages(), std::vector<int>{MM_GAME_INFO_RECEIVED});
        EXPECT_EQ(room.oDownload.refusal, MAP_REFUSAL_NONE);
        EXPECT_EQ(room.oDownload.netDriver, nullptr);
        EXPECT_TRUE(room.oGameInfo.mapLoaded);
        EXPECT_EQ(room.oGameInfo.mapCheckSum, run.pHostRoom->oGameInfo.mapCheckSum);
        EXPECT_EQ(room.oGameInfo.resCheckSum, run.pHostRoom->oGameInfo.resCheckSum);
        EXPECT_EQ(room.oQuickMapInfo.GameType, 1);

        std::vector<std::string> expected;
        for (const std::string& file : c.received) {
            expected.push_back("data\\" + file);
            EXPECT_EQ(run.oClientFolder.Read(file), run.oHostFolder.Read(file)) << file;
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(run.oClientFolder.ListAll(), expected);

        // 0 at the request, rising, 99 until the last packet, then 100.
        const std::vector<int>& progress = room.vProgress;
        ASSERT_GE(progress.size(), 3u);
        EXPECT_EQ(progress.front(), 0);
        EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
        EXPECT_EQ(progress[progress.size() - 2], 99);
        EXPECT_EQ(progress.back(), 100);
    }
}

// The host's first packet of the transfer is lost time after time for
// seconds: the packets behind it wait for it within what the client's
// transport holds, and the map lands whole once it comes.
TEST(MapTransferTest, AMapWhoseFirstPacketIsLostForSecondsLandsWhole) {
    // Past what a client's transport holds behind a gap, many times over.
    constexpr size_t SCRIPT_BYTES = 3 * 1024 * 1024;
    CFirstReliableKeptBack keptBack(NET_GAME_CHANNEL, std::chrono::milliseconds(3000));
    CLoopbackTransfer run;
    run.oStepTime = std::chrono::milliseconds(100);
    run.oMain.Use(run.oHostFolder);
    ASSERT_TRUE(WriteTestMap(run.oHostFolder, "Alpha", {"scripts\\alpha"}));
    run.oHostFolder.Write("maps\\alpha.lua", Noise(SCRIPT_BYTES, 3));
    ASSERT_TRUE(run.DescribeHostMap());
    ASSERT_TRUE(run.Connect([&](std::vector<uint8_t>* datagram) { return keptBack.Pass(*datagram); }));
    keptBack.Arm();
    ASSERT_TRUE(run.Transfer(std::chrono::seconds(60)));

    EXPECT_GT(keptBack.KeptBack(), 0u);
    EXPECT_EQ(run.pRoom->TakeMessages(), std::vector<int>{MM_GAME_INFO_RECEIVED});
    for (const char* file : {"maps\\Alpha.cvm", "maps\\alpha.lua"})
        EXPECT_TRUE(run.oClientFolder.Read(file) == run.oHostFolder.Read(file)) << file;
}

TEST(MapTransferTest, AHostsMapThatFailsItsChecksLeavesTheClientsOwnFilesAsTheyWere) {
    struct SCase {
        const char* name;
        const char* mapFile;       // what the host sends for the map
        std::string contents;      // none: the map it described
        bool outOfMemory = false;  // the client's checksums of it run out of memory
    };
    // 64 MiB of zeros pack into some 65 KB and were once read as millions of
    // empty chunks, a header at a time.
    const SCase cases[] = {
        {"a map of zeros as large as a transfer allows", "maps\\Alpha.cvm",
         std::string(MAX_MAP_FILE_SIZE, '\0')},
        {"an XML map that is junk", "maps\\Alpha.xml", "<junk"},
        {"a real map that is not the one described", "maps\\Alpha.cvm", ""},
        {"a map too large for the client to sum", "maps\\Alpha.cvm", "", true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CLoopbackTransfer run;
        run.oMain.Use(run.oHostFolder);
        ASSERT_TRUE(WriteTestMap(run.oHostFolder, "Alpha", {}));
        ASSERT_TRUE(run.DescribeHostMap());
        // The client holds a map of that name, which the host's description
        // does not match.
        run.oMain.Use(run.oClientFolder);
        ASSERT_TRUE(WriteTestMap(run.oClientFolder, "Alpha", {{}, "Own"}));
        run.oClientFolder.Write("maps\\Alpha.txt", "own text");
        const std::vector<std::string> ownFiles = run.oClientFolder.ListAll();
        const std::string ownMap = run.oClientFolder.Read("maps\\Alpha.cvm");
        // What the host sends instead of the map it described.
        run.oMain.Use(run.oHostFolder);
        if (!c.contents.empty())
            run.oHostFolder.Write(c.mapFile, c.contents);
        else if (!c.outOfMemory)
            run.pRoom->oGameInfo.mapCheckSum ^= 1;
        CRegistrySlot database(GetSingletonGlobal_Hook(), SINGLETON_OBJECTS_DB);
        if (c.outOfMemory)
            database.Set(new COutOfMemoryObjects);
        run.pHostRoom->oTransferData.map.fileName = c.mapFile;
        run.oHostFolder.Write("maps\\Alpha.txt", "host text");

        ASSERT_TRUE(run.Connect());
        ASSERT_TRUE(run.Transfer());
        CDownloadRoom& room = *run.pRoom;
        EXPECT_EQ(room.oDownload.refusal, MAP_REFUSAL_WRONG_CHECKSUMS);
        EXPECT_EQ(room.TakeMessages(), std::vector<int>{MM_WRONG_RESOURCES});
        EXPECT_FALSE(room.oGameInfo.mapLoaded);
        EXPECT_EQ(run.oClientFolder.ListAll(), ownFiles);
        EXPECT_EQ(run.oClientFolder.Read("maps\\Alpha.cvm"), ownMap);
        EXPECT_EQ(run.oClientFolder.Read("maps\\Alpha.txt"), "own text");
    }
}

}  // namespace
