#pragma once
// Who sent a line of a game's chat: the chat asks its owner for the player of
// the peer the line came from, never trusting a name the packet carries, and
// drops a line from a peer without a player. The owner may rebind the look-up
// as its players change hands (staging room, then the game).

#include <functional>
#include <optional>

#include "game/multiplayer/staging/GameCreationRecords.h"

// The player of a peer id, or nothing when the peer has none.
using FPlayerOfPeer = std::function<std::optional<SMultiplayerPlayerInfo>(int peer)>;

class IChatSenderLookUp {
public:
    // Null drops every received line.
    virtual void SetPlayerOfPeer(FPlayerOfPeer playerOfPeer) = 0;

protected:
    ~IChatSenderLookUp() = default;
};
