#pragma once
// The host's side of the map transfer: every request (packet 30) that
// reaches receive queue MAP_TRANSFER_QUEUE and that the room takes (a client
// past its name request, once) is answered, to the peer that sent it, with
// the whole package in order: the total (31); the map's header
// (32), its packed bytes in chunks (34) and its end (36); the same for the
// script when the map has one; the text file's header (33), chunks and end;
// and last packet 35. The package is prepared at the first request and
// reused for every later one.

#include <functional>

#include "game/multiplayer/staging/GameCreationRecords.h"
#include "outside/network/INetDriver.h"

// Sends the whole package to `peer`; false when a packet could not be sent
// (the peer is gone), the rest then not being sent.
bool SendMapFiles(INetDriver* driver, int peer, SMapTransferData* transfer);

// Takes every event of the transfer's queue and answers the requests among
// them that `takeRequest` (given the peer) takes; other packets, events and
// requests are dropped. Called every segment.
void AnswerMapRequests(INetDriver* driver, SMapTransferData* transfer,
                       const std::function<bool(int peer)>& takeRequest);
