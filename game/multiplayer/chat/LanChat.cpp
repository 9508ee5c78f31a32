/*
 * Carries chat lines between the game's net driver and a local queue. A sent line becomes a
 * packet, and the writer's copy is queued at once without waiting for the network; Step moves
 * received lines into the same queue, which GetNextMessage empties oldest first. SetNetDriver has
 * to come before any of this, since without a driver sending and receiving do nothing.
 */
#include "game/multiplayer/chat/LanChat.h"

#include "base/KavioBinding.h"
#include "game/multiplayer/chat/ChatMessages.h"
#include "game/multiplayer/chat/ChatPacket.h"
#include "game/multiplayer/staging/StagingPacketCodes.h"

void CLanChat::SetNetDriver(INetDriver* driver) {
    pNetDriver = driver;
    // Step reads only CHAT_RECEIVE_QUEUE, so each new driver must be told to put chat packets
    // there.
    if (pNetDriver != nullptr)
        pNetDriver->RouteCodes(CHAT_RECEIVE_QUEUE, {PACKET_CHAT});
}

CRefPtr<IDataStream> CLanChat::MakePacket(const std::wstring& text, const SMultiplayerPlayerInfo& sender) {
    CRefPtr<IDataStream> packet = CreateCommonObject<IDataStream>(CLASS_ID_PACKET_STREAM);
    if (packet != nullptr)
        WriteChatPacket(packet, text, sender.name);
    return packet;
}

void CLanChat::QueueOwnCopy(const std::wstring& text, const SMultiplayerPlayerInfo& sender, bool isPrivate) {
    // A record without ping or side is no player of the game, so the line is
    // not shown back to its writer.
    if (sender.ping == -1.0f || sender.side == -1)
        return;
    vMessages.push_back(new CChatMessage(sender.name, text, isPrivate));
}

void CLanChat::SendToAll(const std::wstring& text, const SMultiplayerPlayerInfo& sender) {
    if (pNetDriver == nullptr)
        return;
    if (CRefPtr<IDataStream> packet = MakePacket(text, sender); packet != nullptr)
        pNetDriver->Broadcast(packet);
    QueueOwnCopy(text, sender, false);
}

void CLanChat::SendToPlayer(const std::wstring& text, const SMultiplayerPlayerInfo& recipient,
                            const SMultiplayerPlayerInfo& sender) {
    if (pNetDriver == nullptr)
        return;
    // Only the sending depends on the peer: with peer -1 the writer still gets the private copy
    // queued below.
    if (recipient.peer != -1) {
        if (CRefPtr<IDataStream> packet = MakePacket(text, sender); packet != nullptr)
            pNetDriver->Send(recipient.peer, packet);
    }
    QueueOwnCopy(text, sender, true);
}

void CLanChat::QueueReceivedLine(int kind, int peer, IDataStream* packet) {
    if (kind != NET_EVENT_DIRECT_PACKET && kind != NET_EVENT_BROADCAST_PACKET)
        return;
    std::wstring text;
    // The packet's own sender field could name anybody: the peer tells who sent it.
    std::wstring named;
    // Reading must begin at the first byte, wherever receiving left the stream's position.
    packet->Seek(0, SEEK_ORIGIN_BASE);
    if (!ReadChatPacket(packet, &text, &named) || !pPlayerOfPeer)
        return;
    if (const std::optional<SMultiplayerPlayerInfo> sender = pPlayerOfPeer(peer))
        vMessages.push_back(new CChatMessage(sender->name, text, kind == NET_EVENT_DIRECT_PACKET));
}

void CLanChat::Step() {
    CRefPtr<IDataStream> packet;
    // Without a driver the packet stays null, and the loop's first condition then keeps the null
    // driver from being called.
    if (pNetDriver != nullptr)
        packet = CreateCommonObject<IDataStream>(CLASS_ID_PACKET_STREAM);
    char address[NET_ADDRESS_TEXT_SIZE] = {};
    for (int kind = -1, peer = -1;
         packet != nullptr && pNetDriver->Receive(&kind, &peer, address, packet, CHAT_RECEIVE_QUEUE);) {
        QueueReceivedLine(kind, peer, packet);
        // One stream serves the whole loop, so it is emptied and rewound to keep bytes of a long
        // line from trailing a shorter one.
        packet->SetSize(0);
        packet->Seek(0, SEEK_ORIGIN_BASE);
    }
}

CRefPtr<IMultiplayerMessage> CLanChat::GetNextMessage() {
    if (vMessages.empty())
        return nullptr;
    CRefPtr<IMultiplayerMessage> message = std::move(vMessages.front());
    vMessages.pop_front();
    return message;
}

// Drops the lines not yet taken and the driver; the player lookup stays, so a later driver can use
// it.
void CLanChat::ClearContents() {
    vMessages.clear();
    pNetDriver.Reset();
}
