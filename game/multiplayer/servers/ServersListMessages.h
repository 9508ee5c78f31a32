#pragma once
// A servers list's reports to the screens: a server that appeared or whose
// description changed, and a server that stopped being found. Each carries
// the interface record's fields and posts a record of its own when it
// delivers itself; a message whose last owning reference goes keeps its
// identifier and drops its payload.

#include <cstdint>

#include "game/multiplayer/messages/InterfaceRecords.h"
#include "game/multiplayer/messages/StagingMessages.h"
#include "game/multiplayer/protocol/ServerEntry.h"

class CServerInfoRefreshed : public CTMultiplayerMessage<MM_SERVER_INFO_REFRESHED> {
public:
    // `flag` is the browse driver's, as it reported the entry.
    CServerInfoRefreshed(const SServerEntry& entry, int flag);
    void Deliver() override;
    const SUIServerInfoFields& GetInfo() const { return oInfo; }

protected:
    void ClearContents() override { oInfo = {}; }

private:
    SUIServerInfoFields oInfo;
};

class CServerRemoved : public CTMultiplayerMessage<MM_SERVER_REMOVED> {
public:
    explicit CServerRemoved(uint16_t serverID) : nServerID(serverID) {}
    void Deliver() override;
    uint16_t GetServerID() const { return nServerID; }

protected:
    void ClearContents() override { nServerID = 0; }

private:
    uint16_t nServerID;
};
