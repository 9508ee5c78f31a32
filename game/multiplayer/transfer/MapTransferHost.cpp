/*
 * Each call drains the receive queue, advances the package and then feeds the peers. A peer moves
 * from vWaiting to vSending once the package is made, and leaves vSending when its cursor is done
 * or a send fails.
 */
#include "game/multiplayer/transfer/MapTransferHost.h"

#include "base/KavioBinding.h"
#include "game/multiplayer/protocol/TransferPackets.h"

void CMapTransferHost::DropRequest(int peer) {
    // Only the peer's own entries go; a package already begun is still made, ready for later
    // requests.
    std::erase(vWaiting, peer);
    std::erase_if(vSending, [peer](const CMapPackageCursor& cursor) { return cursor.GetPeer() == peer; });
}

void CMapTransferHost::AnswerRequests(INetDriver* driver, SMapTransferData* transfer,
                                      const std::function<bool(int peer)>& takeRequest,
                                      CMapPackageMaker::Clock::time_point deadline) {
    CRefPtr<IDataStream> packet = CreateCommonObject<IDataStream>(CLASS_ID_PACKET_STREAM);
    if (driver == nullptr || packet == nullptr)
        return;
    int kind = 0;
    int peer = 0;
    char address[NET_ADDRESS_TEXT_SIZE];
    while (driver->Receive(&kind, &peer, address, packet, MAP_TRANSFER_QUEUE)) {
        STransferPacket request;
        // The order of the tests matters: takeRequest is asked only about a packet that was read
        // as a map request.
        if (kind == NET_EVENT_DIRECT_PACKET && ReadTransferPacket(packet, &request) &&
            request.code == PACKET_MAP_REQUEST && takeRequest(peer))
            vWaiting.push_back(peer);
    }
    // HasBegun keeps the making going when the peers that asked for it have left. Once packed, the
    // call returns true at once.
    if ((!vWaiting.empty() || oMaker.HasBegun()) && oMaker.PrepareMapTransfer(transfer, deadline)) {
        for (int waiting : vWaiting)
            vSending.emplace_back(waiting);
        vWaiting.clear();
    }
    // Runs even without new requests, since peers served earlier may have packets left.
    SendAhead(driver, *transfer);
}

void CMapTransferHost::SendAhead(INetDriver* driver, const SMapTransferData& transfer) {
    if (vSending.empty())
        return;
    CRefPtr<IDataStream> packet = CreateCommonObject<IDataStream>(CLASS_ID_PACKET_STREAM);
    if (packet == nullptr)
        return;
    // A peer that left meanwhile takes nothing more: its next packet fails.
    std::erase_if(vSending, [&](CMapPackageCursor& cursor) {
        // The queue is measured before each packet, so it may pass the limit by the last one
        // written.
        while (!cursor.IsDone() && driver->GetQueuedBytes(cursor.GetPeer()) < MAP_SEND_AHEAD_BYTES) {
            cursor.WriteNext(packet, transfer);
            if (!driver->Send(cursor.GetPeer(), packet))
                return true;
        }
        // A cursor that stopped at the limit is kept, with its place, for the next call.
        return cursor.IsDone();
    });
}
