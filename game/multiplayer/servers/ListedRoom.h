#pragma once
// A staging room made by a servers list, which also answers which player a
// peer of the room's transport is: the game's chat names the sender of a
// line by it.

#include <optional>

#include "game/multiplayer/staging/GameCreationRecords.h"

template <class TRoom>
class CTListedRoom : public TRoom {
public:
    // Nothing when no slot is bound to the peer.
    std::optional<SMultiplayerPlayerInfo> FindPlayerOfPeer(int peer) const {
        const int slot = this->FindSlotOfPeer(peer);
        if (slot < 0)
            return std::nullopt;
        return this->vPlayers[static_cast<size_t>(slot)];
    }
};
