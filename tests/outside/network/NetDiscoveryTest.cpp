/*
 * Runs hosts and a browser over loopback to check which games a refresh finds and whether their
 * descriptions arrive unchanged. The hosts share one port number and differ in address, and the
 * browser probes both addresses. Hosts and browser are pumped together, so that probes and answers
 * can pass between them, and the browser's list is then read by index. Settings travel through the
 * environment, so they must be set before a driver starts. One test sends its probes from a plain
 * socket instead, to count the bytes that come back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "outside/network/NetAddress.h"
#include "outside/network/NetDriver.h"
#include "outside/network/wire/ServerAnswer.h"
#include "tests/outside/network/NetTestSupport.h"
#include "tests/support/MemoryStreams.h"

namespace {

constexpr int DISCOVERY_GAME_VERSION = 5;

// A game found by a browser: its address text and description.
struct SFound {
    std::string address;
    SNetServerInfo info;
    // Below the range the tests accept, so a first ping that was not written is noticed.
    float ping = -1.0f;
};

std::vector<SFound> FoundServers(INetDriver* browser) {
    std::vector<SFound> servers;
    CRefPtr<CNetAddress> address = new CNetAddress;
    SFound found;
    int flag = -1;
    // The count so far is the next index to ask for: with two games found, 0 and 1 succeed and 2
    // ends the loop.
    while (browser->EnumerateServers(static_cast<int>(servers.size()), address, &flag, &found.ping,
                                     &found.info)) {
        EXPECT_EQ(flag, 0);
        found.address = address->GetText();
        servers.push_back(found);
    }
    return servers;
}

// Hosts of the game port on loopback addresses of their own, and a browser
// that probes them; each driver reads the settings when it starts.
class NetDiscoveryTest : public testing::Test {
protected:
    void SetUp() override {
        // One number must be free on both addresses, since two hosts may bind it at the same time.
        nPort = FreeUdpPortOnAll({"127.0.0.1", "127.0.0.2"});
        ASSERT_NE(nPort, 0);
        oEnvironment.Set("OSTENVAL_NET_GAME_PORT", std::to_string(nPort));
        oEnvironment.Set("OSTENVAL_NET_BROWSE", "127.0.0.1,127.0.0.2");
        oEnvironment.Set("OSTENVAL_NET_TIMEOUT", "1000");
    }
    void TearDown() override { EndDrivers(); }

    // Also called in the middle of a test, to free the address and port for the next host. Driver
    // pointers handed out before it must not be used afterwards.
    void EndDrivers() {
        for (INetDriver* driver : Drivers())
            driver->Shutdown();
        vDrivers.clear();
    }

    // Serves on `bind`; described only when `info` is given.
    INetDriver* MakeHost(const char* bind, const SNetServerInfo* info) {
        oEnvironment.Set("OSTENVAL_NET_BIND", bind);
        CRefPtr<INetDriver> host = new CNetDriver;
        EXPECT_TRUE(host->Init(DISCOVERY_GAME_VERSION, NET_GAME_PORT, false));
        EXPECT_TRUE(host->StartServer()) << bind;
        if (info)
            host->SetServerInfo(*info);
        // This reference keeps the host alive behind the plain pointer returned, until EndDrivers
        // drops it.
        vDrivers.push_back(host);
        return host;
    }
    INetDriver* MakeBrowser() {
        oEnvironment.Set("OSTENVAL_NET_BIND", "127.0.0.1");
        CRefPtr<INetDriver> browser = new CNetDriver;
        EXPECT_TRUE(browser->Init(DISCOVERY_GAME_VERSION, NET_GAME_PORT, true));
        vDrivers.push_back(browser);
        return browser;
    }
    std::vector<INetDriver*> Drivers() const { return DriverList(vDrivers); }
    // What a refresh finds once `count` answers are in and the others had
    // time to come.
    std::vector<SFound> Refresh(INetDriver* browser, size_t count) {
        browser->RefreshServers();
        // The count is a lower bound, so surplus games pass here and are left for the caller's
        // exact check.
        EXPECT_TRUE(PumpUntil(Drivers(), [&] { return FoundServers(browser).size() >= count; }));
        // Without this wait, a test expecting one game could pass before an unwanted second answer
        // arrived.
        PumpFor(Drivers(), NET_QUIET_PERIOD);
        return FoundServers(browser);
    }
    std::string At(const char* host) const { return std::string(host) + ":" + std::to_string(nPort); }

    CScopedEnvironment oEnvironment;
    int nPort = 0;
    std::vector<CRefPtr<INetDriver>> vDrivers;
};

SNetServerInfo Named(const wchar_t* name) {
    SNetServerInfo info;
    info.gameName = name;
    return info;
}

TEST_F(NetDiscoveryTest, HostsOfOnePortAreFoundAndAShutHostIsGone) {
    const SNetServerInfo first = Named(L"first");
    const SNetServerInfo second = Named(L"second");
    MakeHost("127.0.0.1", &first);
    INetDriver* secondHost = MakeHost("127.0.0.2", &second);
    INetDriver* browser = MakeBrowser();

    std::vector<SFound> found = Refresh(browser, 2);
    ASSERT_EQ(found.size(), 2u);
    // Answers may come in either order; sorting by address text gives each host a fixed place.
    std::sort(found.begin(), found.end(),
              [](const SFound& a, const SFound& b) { return a.address < b.address; });
    EXPECT_EQ(found[0].address, At("127.0.0.1"));
    EXPECT_EQ(found[0].info.gameName, L"first");
    EXPECT_EQ(found[1].address, At("127.0.0.2"));
    EXPECT_EQ(found[1].info.gameName, L"second");
    for (const SFound& server : found) {
        EXPECT_GE(server.ping, 0.0f);
        EXPECT_LT(server.ping, 5.0f);
    }

    // The shut host stays in vDrivers, so it is still pumped by the next refresh and shut once
    // more at the end.
    secondHost->Shutdown();
    // The same browser is used again, so a game kept from the first refresh would make the count
    // two.
    found = Refresh(browser, 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].address, At("127.0.0.1"));
}

TEST_F(NetDiscoveryTest, AHostWithoutADescriptionIsNotFound) {
    const SNetServerInfo described = Named(L"described");
    MakeHost("127.0.0.1", nullptr);
    MakeHost("127.0.0.2", &described);
    // Waiting for the described host alone is enough: the quiet period in Refresh gives the other
    // one time to show up wrongly.
    const std::vector<SFound> found = Refresh(MakeBrowser(), 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].address, At("127.0.0.2"));
}

// A host answers a probe with no more bytes than the probe carried: the
// probe's magic alone, which a forged sender could use to have a few bytes
// answered with many, draws nothing.
TEST_F(NetDiscoveryTest, AHostAnswersNoMoreThanTheProbeCarried) {
    SNetServerInfo described = Named(L"described");
    // At two bytes a character in UTF-16, the map name alone takes 400 bytes, which is why the
    // answer must be longer than that.
    described.mapName = std::wstring(200, L'm');
    MakeHost("127.0.0.1", &described);
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_in host{};
    host.sin_family = AF_INET;
    host.sin_port = htons(static_cast<uint16_t>(nPort));
    inet_pton(AF_INET, "127.0.0.1", &host.sin_addr);
    const Bytes probe = EncodeProbe();
    const Bytes magicAlone(probe.begin(), probe.begin() + 10);
    // Both wait for the host's next look at its socket, which answers them
    // in turn: once one answer is here, an answer to the other is too.
    for (const Bytes* sent : {&magicAlone, &probe})
        sendto(fd, sent->data(), sent->size(), 0, reinterpret_cast<sockaddr*>(&host), sizeof host);
    std::vector<size_t> answers;
    // The result is not checked here: if no answer comes, the list stays empty and the count below
    // fails.
    PumpUntil(Drivers(), [&] {
        // A datagram longer than the buffer would be cut and its length understated, so there is
        // room for twice the limit.
        uint8_t buffer[2 * NET_DATAGRAM_LIMIT];
        // Takes all that waits, so a second answer is counted too; with nothing waiting, recv
        // returns -1 at once and the pumping goes on.
        for (ssize_t got; (got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT)) > 0;)
            answers.push_back(static_cast<size_t>(got));
        return !answers.empty();
    });
    close(fd);
    // Two answers would mean that the bare magic had drawn one as well.
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_GT(answers[0], 400u) << "the answer is the long one";
    EXPECT_LE(answers[0], probe.size());
}

TEST_F(NetDiscoveryTest, AnAnswersFieldsArriveWhole) {
    // Zeros at the start and in the middle, and a 0xFF, show up any reading that treats the
    // settings as text ending at a zero.
    const Bytes settingsBytes = {0, 1, 2, 0xFF, 0, 'k', 'v'};
    SNetServerInfo full;
    // Beyond Latin-1 and beyond 16 bits, so that UTF-16 needs surrogates.
    full.gameName = L"Schlacht \u00fc\u0416 \U0001F3AF";
    full.port = 8889;
    full.mapName = L"Map \u65e5\u672c";
    full.gameType = "ctf";
    full.currentPlayers = 3;
    full.maxPlayers = 8;
    full.state = 2;
    full.passwordRequired = 1;
    full.modName = "mod";
    full.modVersion = "1.2";
    full.settings = MemoryStream(settingsBytes);
    // An empty name is still a description, so this host must be found, with its other fields at
    // their defaults.
    const SNetServerInfo bare = Named(L"");
    for (const SNetServerInfo* sent : std::vector<const SNetServerInfo*>{&full, &bare}) {
        SCOPED_TRACE(sent == &full ? "every field" : "no fields");
        // The previous round's host holds the same address and port, so it has to go before the
        // next one binds them.
        EndDrivers();
        MakeHost("127.0.0.1", sent);
        const std::vector<SFound> found = Refresh(MakeBrowser(), 1);
        ASSERT_EQ(found.size(), 1u);
        const SNetServerInfo& got = found[0].info;
        EXPECT_EQ(got.gameName, sent->gameName);
        EXPECT_EQ(got.port, sent->port);
        EXPECT_EQ(got.mapName, sent->mapName);
        EXPECT_EQ(got.gameType, sent->gameType);
        EXPECT_EQ(got.currentPlayers, sent->currentPlayers);
        EXPECT_EQ(got.maxPlayers, sent->maxPlayers);
        EXPECT_EQ(got.state, sent->state);
        EXPECT_EQ(got.passwordRequired, sent->passwordRequired);
        EXPECT_EQ(got.modName, sent->modName);
        EXPECT_EQ(got.modVersion, sent->modVersion);
        // Settings that were not sent must arrive as null, not as an empty stream; the bytes are
        // compared only when there are some.
        ASSERT_EQ(got.settings != nullptr, sent->settings != nullptr);
        if (got.settings) {
            EXPECT_EQ(StreamBytes(got.settings), settingsBytes);
        }
    }
}

}  // namespace
