#include "outside/network/online/LobbyDriver.h"

#include <chrono>
#include <string>

#include "base/KavioBinding.h"
#include "kavio/IGlobalVars.h"
#include "kavio/ISingleton.h"

namespace {

// The main thread waits that long on every Refresh or StartServer while the
// lobby is down: the online kit's own wait for the title's answer.
constexpr auto CONNECT_LIMIT = std::chrono::milliseconds(1000);

std::string GetTitle() {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    const char* title = vars ? vars->GetVar("GameSpyGameName") : nullptr;
    return title ? title : "";
}

}  // namespace

bool CLobbyDriver::Init(int /*version*/, int /*port*/, bool /*client*/) {
    Shutdown();
    nError = NET_ERROR_NONE;
    return true;
}

bool CLobbyDriver::Open() {
    if (pLink)
        return true;
    SLobbyAddress address;
    if (ReadLobbyAddress(&address))
        pLink = CLobbyLink::Connect(address, CONNECT_LIMIT);
    if (!pLink) {
        nError = NET_ERROR_NO_SERVER;
        return false;
    }
    // A refused title ends the connection, which Service then sees.
    pLink->Send({LOBBY_TITLE, 0, {GetTitle(), ReadLobbyTitleKey()}});
    return true;
}

bool CLobbyDriver::Service() {
    if (!pLink)
        return false;
    SLobbyMessage message;
    CLobbyLink::EReceived received = pLink->Receive(&message, 0);
    // Only what the one read brought: a flooding lobby cannot hold us here.
    for (; received == CLobbyLink::MESSAGE; received = pLink->ReceiveRead(&message))
        Take(message);
    if (received != CLobbyLink::CLOSED)
        return true;
    pLink.reset();
    nError = NET_ERROR_CONNECTION_LOST;
    return false;
}

void CLobbyDriver::SendToLobby(const SLobbyMessage& message) {
    if (pLink)
        pLink->Send(message);
}
