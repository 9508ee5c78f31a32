#pragma once
// The servers list's tests without a network: an address class that resolves
// every host but those the test has made vanish, a browse driver that reports
// what the test scripts, and the real game timer whose clock the test moves.

#include <set>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "base/ObjectFactory.h"
#include "game/multiplayer/servers/LanServersList.h"
#include "game/shell/IGameTimer.h"
#include "kavio/ISaveLoadSystem.h"
#include "tests/game/shell/timers/TimerTestSupport.h"
#include "tests/support/InProcessNetDriver.h"
#include "tests/support/RegistrySlot.h"

// "host:port" for any host outside the vanished set.
class CScriptedAddress : public CTRefCount<INetAddress> {
public:
    static std::set<std::string>& Vanished() {
        static std::set<std::string> hosts;
        return hosts;
    }

    void Reset() override { sText.clear(); }
    bool Resolve(const char* host, int port) override {
        Reset();
        if (!host || !*host || Vanished().count(host))
            return false;
        sText = std::string(host) + ":" + std::to_string(port);
        return true;
    }
    const char* GetText() override { return sText.c_str(); }
    bool Equals(INetAddress* other) override { return other && sText == other->GetText(); }

private:
    std::string sText;
};

inline void AddScriptedAddressClass() {
    static CBasicObjectFactory addresses;
    static const bool added = (addresses.RegisterType<CScriptedAddress>(CLASS_ID_NET_ADDRESS),
                               GetKavioBinding().pSLS->AddFactory(&addresses), true);
    (void)added;
}

// One server as the driver reports it in a pass.
struct SScriptedServer {
    std::string host;
    int port = 8889;
    int flag = 0;
    float ping = 0.05f;
    SNetServerInfo info;
};

inline SNetServerInfo OpenGame(const wchar_t* name) {
    SNetServerInfo info;
    info.gameName = name;
    info.mapName = L"Alpha";
    info.currentPlayers = 1;
    info.maxPlayers = 4;
    info.state = NET_SERVER_STAGING;
    return info;
}

// Reports the scripted servers, in order, on every pass.
class CScriptedBrowseDriver : public CInProcessNetDriver {
public:
    bool EnumerateServers(int index, INetAddress* address, int* flag, float* value,
                          SNetServerInfo* description) override {
        if (index < 0 || static_cast<size_t>(index) >= vServers.size())
            return false;
        const SScriptedServer& server = vServers[static_cast<size_t>(index)];
        address->Resolve(server.host.c_str(), server.port);
        *flag = server.flag;
        *value = server.ping;
        *description = server.info;
        return true;
    }
    void RefreshServers() override { ++nRefreshes; }

    std::vector<SScriptedServer> vServers;
    int nRefreshes = 0;
};

// A LAN list over the scripted driver; the game timer's real time is what
// the test says.
class CScriptedListHarness {
public:
    CScriptedListHarness() : pTimer(InitedGameTimer()), oTimerSlot(SINGLETON_GAME_TIMER, pTimer) {
        AddScriptedAddressClass();
        pTimer->Update(nClock);
        pList->SetNetDriver(pDriver);
    }
    ~CScriptedListHarness() { CScriptedAddress::Vanished().clear(); }

    // One pass with the real time moved to `time`.
    void StepAt(uint32_t time) {
        nClock += time - pTimer->GetRealTime();
        pTimer->Update(nClock);
        pList->Step();
    }
    // The queued messages, taken out.
    std::vector<CRefPtr<IMultiplayerMessage>> Take() {
        std::vector<CRefPtr<IMultiplayerMessage>> messages;
        while (CRefPtr<IMultiplayerMessage> message = pList->GetNextMessage())
            messages.push_back(message);
        return messages;
    }

    // The timer counts from its first clock reading, which must not be 0.
    uint32_t nClock = 1;
    CRefPtr<CGameTimer> pTimer;
    CRegistrySlot oTimerSlot;
    CRefPtr<CScriptedBrowseDriver> pDriver = new CScriptedBrowseDriver;
    // No game driver class is in the factory: the list browses only with
    // the scripted driver.
    CRefPtr<CLanServersList> pList = new CLanServersList;
};
