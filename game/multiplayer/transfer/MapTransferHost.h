#pragma once
// The host's side of the map transfer: every request (packet 30) that
// reaches receive queue MAP_TRANSFER_QUEUE and that the room takes (a client
// past its name request, once) is answered, to the peer that sent it, with
// the whole package in order: the total (31); the map's header
// (32), its packed bytes in chunks (34) and its end (36); the same for the
// script when the map has one; the text file's header (33), chunks and end;
// and last packet 35. The package is made once per game, begun at the first
// request and reused for every later one. Its making takes many segments for
// a large map, a bounded step in each (CMapPackageMaker); the requests that
// come meanwhile wait, and are answered in order once it is made. Each peer
// is sent its packets as it takes them, a little ahead of it
// (CMapPackageCursor), so that neither a segment nor the transport's memory
// carries a whole map for each client at once.

#include <chrono>
#include <functional>
#include <vector>

#include "game/multiplayer/staging/GameCreationRecords.h"
#include "game/multiplayer/transfer/MapPackageCursor.h"
#include "game/multiplayer/transfer/MapPackageMaker.h"
#include "outside/network/INetDriver.h"

// How long a segment makes the package; a step then ends with its slice.
constexpr std::chrono::milliseconds MAP_PACK_STEP_TIME{8};
// The most of the package sent to a peer and not yet taken by it before the
// host sends on: twice what the transport keeps in flight, so that a peer
// that takes the package as fast as the link carries it never waits on the
// host's next segment, and little enough that a segment that starts seven
// clients off costs a few milliseconds.
constexpr size_t MAP_SEND_AHEAD_BYTES = 1024 * 1024;

class CMapTransferHost {
public:
    explicit CMapTransferHost(int sliceSize = MAP_PACK_SLICE_SIZE) : oMaker(sliceSize) {}

    // Keeps a request that the room took elsewhere, for the next answer.
    void AddRequest(int peer) { vWaiting.push_back(peer); }
    // Forgets the peer's request while it waits or its package goes out:
    // the peer has left the room.
    void DropRequest(int peer);
    // Takes every event of the transfer's queue and keeps the requests among
    // them that `takeRequest` (given the peer) takes; other packets, events
    // and requests are dropped. Then makes the package until `deadline`
    // while a request waits for it or it is begun, and once it is made sends
    // it to every waiting peer, in the order they asked, each as far as
    // MAP_SEND_AHEAD_BYTES ahead of what the peer has taken; the rest goes
    // at the next calls. Called every segment.
    void AnswerRequests(INetDriver* driver, SMapTransferData* transfer,
                        const std::function<bool(int peer)>& takeRequest,
                        CMapPackageMaker::Clock::time_point deadline);

private:
    // Sends each peer what fits ahead of it; forgets those done and gone.
    void SendAhead(INetDriver* driver, const SMapTransferData& transfer);

    CMapPackageMaker oMaker;
    // The peers whose requests wait for the package, in the order they
    // asked; at most one a slot.
    std::vector<int> vWaiting;
    // The peers the package is going out to.
    std::vector<CMapPackageCursor> vSending;
};
