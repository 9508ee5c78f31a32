#pragma once
// The chat of a LAN or Internet game, over the game's own net driver: a line
// goes out as one packet to everybody or to one peer, and the lines that
// arrive on the chat's receive queue become CChatMessage in the chat's own
// queue, where the owner takes them. The name a received line shows is that
// of the player whose peer sent it, found through the owner's player table,
// never the name the packet carries; a line from a peer without a player is
// dropped. The lobby operations of IChat do nothing here.

#include <deque>

#include "game/multiplayer/IChat.h"
#include "game/multiplayer/chat/ChatSenderLookUp.h"
#include "outside/network/INetDriver.h"

class CLanChat : public CTRefCount<IChat>, public IChatSenderLookUp {
public:
    explicit CLanChat(FPlayerOfPeer playerOfPeer) : pPlayerOfPeer(std::move(playerOfPeer)) {}
    void SetPlayerOfPeer(FPlayerOfPeer playerOfPeer) override { pPlayerOfPeer = std::move(playerOfPeer); }

    void Connect(const std::wstring& /*nick*/) override {}
    void SetNetDriver(INetDriver* driver) override;
    void DropGameChat() override {}
    void SendLobbyMessage(const std::wstring& /*text*/, const std::wstring& /*target*/,
                          bool /*isPrivate*/) override {}
    void SendToAll(const std::wstring& text, const SMultiplayerPlayerInfo& sender) override;
    // Nothing goes out to a recipient that is not connected (peer id -1).
    void SendToPlayer(const std::wstring& text, const SMultiplayerPlayerInfo& recipient,
                      const SMultiplayerPlayerInfo& sender) override;
    void Step() override;
    CRefPtr<IMultiplayerMessage> GetNextMessage() override;
    void SetPresence(CHAT_PRESENCE /*presence*/) override {}

protected:
    void ClearContents() override;

private:
    // The packet for the driver; null without a stream.
    CRefPtr<IDataStream> MakePacket(const std::wstring& text, const SMultiplayerPlayerInfo& sender);
    // The player's own copy of a line, for a sender that is really in the game.
    void QueueOwnCopy(const std::wstring& text, const SMultiplayerPlayerInfo& sender, bool isPrivate);
    // A received packet as a line from the player of its peer; nothing for
    // another kind of event, a damaged packet or a peer without a player.
    void QueueReceivedLine(int kind, int peer, IDataStream* packet);

    CRefPtr<INetDriver> pNetDriver;
    std::deque<CRefPtr<IMultiplayerMessage>> vMessages;
    FPlayerOfPeer pPlayerOfPeer;
};
