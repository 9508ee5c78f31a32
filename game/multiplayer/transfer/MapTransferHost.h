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
// come meanwhile wait, and are answered in order once it is made.

#include <chrono>
#include <functional>
#include <vector>

#include "game/multiplayer/staging/GameCreationRecords.h"
#include "game/multiplayer/transfer/MapPackageMaker.h"
#include "outside/network/INetDriver.h"

// How long a segment makes the package; a step then ends with its slice.
constexpr std::chrono::milliseconds MAP_PACK_STEP_TIME{8};

// Sends the whole package, which must be made, to `peer`; false when a
// packet could not be sent (the peer is gone), the rest then not being sent.
bool SendMapFiles(INetDriver* driver, int peer, const SMapTransferData& transfer);

class CMapTransferHost {
public:
    explicit CMapTransferHost(int sliceSize = MAP_PACK_SLICE_SIZE) : oMaker(sliceSize) {}

    // Keeps a request that the room took elsewhere, for the next answer.
    void AddRequest(int peer) { vWaiting.push_back(peer); }
    // Forgets the peer's request while it waits: the peer has left the room.
    void DropRequest(int peer) { std::erase(vWaiting, peer); }
    // Takes every event of the transfer's queue and keeps the requests among
    // them that `takeRequest` (given the peer) takes; other packets, events
    // and requests are dropped. Then makes the package until `deadline`
    // while a request waits for it or it is begun, and once it is made sends
    // it to every waiting peer, in the order they asked. Called every
    // segment.
    void AnswerRequests(INetDriver* driver, SMapTransferData* transfer,
                        const std::function<bool(int peer)>& takeRequest,
                        CMapPackageMaker::Clock::time_point deadline);

private:
    CMapPackageMaker oMaker;
    // The peers whose requests wait for the package, in the order they
    // asked; at most one a slot.
    std::vector<int> vWaiting;
};
