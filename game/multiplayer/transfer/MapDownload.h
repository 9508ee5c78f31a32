#pragma once
// The client's side of the map transfer. Once started, the download asks the
// host for its map files (packet 30) as soon as it knows the host's peer,
// then takes the host's packets from receive queue MAP_TRANSFER_QUEUE every
// segment and writes each whole file into the data folder (the main
// storage, singleton 0).
//
// The host's packets are outside data. Only packets from the host's peer are
// read. A file is accepted only under a name of the client's own making, in
// this order: the map ("maps\<map>.cvm" or "maps\<map>.xml", the map name
// being the game's); the script under the name the stored map gives it, when
// it has one; the text file "maps\<map>.txt". Every size is checked against
// MAX_MAP_FILE_SIZE (a packed size against the most raw deflate makes of its
// real size) before anything is sized by it. Each file is written under a
// staged name beside its target; after the last packet the map is loaded
// from there with its checksums, which must be the host's, and only then do
// the files take their targets' places. A refused transfer deletes what it
// wrote, so the client's own map stays as it was.
//
// Whatever the host does wrong ends the download: the owner is given a
// CConnectionFailed with REASON_BAD_MAP_FILES, the transport is let go and
// nothing received is kept. Why it ended stays in the record.

#include <cstdint>
#include <string>
#include <vector>

#include "base/RefCount.h"
#include "game/multiplayer/IMultiplayerMessage.h"
#include "game/multiplayer/staging/GameCreationRecords.h"
#include "outside/network/INetDriver.h"

// The reason of the CConnectionFailed that ends a download the host got wrong.
constexpr int REASON_BAD_MAP_FILES = 8;

// The client's staging room as the download sees it.
class IMapDownloadOwner {
public:
    // The game the host described: the map name that names the files, and
    // the host's checksums. The download sets its map-loaded flag at the end.
    virtual SMultiplayerGameInfo& GetDownloadGame() = 0;
    // The own slot's share of the files received, 0 to 100.
    virtual void SetOwnProgress(int progress) = 0;
    // Loads the received map again with its quick information, its sides and
    // its checksums into the game; false when it does not load.
    virtual bool LoadDownloadedMap() = 0;
    // Queues the message for the screens; the owner takes a reference.
    virtual void QueueDownloadMessage(IMultiplayerMessage* message) = 0;
    // Queues the game information, now with the map loaded.
    virtual void MapFilesReceived() = 0;

protected:
    ~IMapDownloadOwner() = default;
};

enum EMapDownloadStage {
    MAP_DOWNLOAD_IDLE = 0,
    // Started; the request goes out once the host's peer is known.
    MAP_DOWNLOAD_REQUEST = 1,
    MAP_DOWNLOAD_RECEIVING = 2,
};

// Why a download ended before its last packet.
enum EMapDownloadRefusal {
    MAP_REFUSAL_NONE = 0,
    // A transfer packet that does not read whole (ends early, a negative or
    // oversized field, a chunk above MAX_FILE_CHUNK) or a request.
    MAP_REFUSAL_BAD_PACKET,
    // A packet where the order allows none: a second total, a file before
    // the total, a header inside a file, a chunk or end outside one, the
    // end of all before the map.
    MAP_REFUSAL_OUT_OF_ORDER,
    // A file name other than the one expected next, or a file a second time.
    MAP_REFUSAL_UNEXPECTED_NAME,
    // A total, size or packed size above what a file of the transfer can be.
    MAP_REFUSAL_SIZE_ABOVE_CAP,
    // More bytes than the file or the whole transfer announced.
    MAP_REFUSAL_PAST_ANNOUNCED_SIZE,
    // A file's end before all its announced bytes.
    MAP_REFUSAL_SHORT_FILE,
    // Packed bytes that are not one whole raw-deflate stream of the real size.
    MAP_REFUSAL_BAD_PACKED_DATA,
    // The data folder would not take the file.
    MAP_REFUSAL_WRITE_FAILED,
    // The received map does not load, or its checksums are not the host's;
    // reported as CWrongResources.
    MAP_REFUSAL_WRONG_CHECKSUMS,
};

// Which file the host may send next.
enum EMapDownloadStep {
    MAP_STEP_TOTAL,
    MAP_STEP_MAP,
    // The script, when the stored map names one, or the text file.
    MAP_STEP_SCRIPT,
    MAP_STEP_TEXT,
    // Only packet 35.
    MAP_STEP_DONE,
};

struct SMapDownload {
    // Null while idle.
    CRefPtr<INetDriver> netDriver;
    // The peer that gave the client its slot; -1 until then.
    int hostPeer = -1;
    int stage = MAP_DOWNLOAD_IDLE;
    // Of the current file: the bytes announced, the size they inflate to (-1
    // for the text file, which travels as it is) and the bytes so far.
    int packedSize = 0;
    int realSize = 0;
    int received = 0;
    // Not counted.
    IMapDownloadOwner* owner = nullptr;
    std::vector<uint8_t> buffer;
    // The client's own name of the current file; empty outside a file.
    std::string fileName;
    int totalSize = 0;
    int totalReceived = 0;

    int step = MAP_STEP_TOTAL;
    // The script the stored map names; empty when it names none.
    std::string expectedScript;
    int progress = -1;
    int refusal = MAP_REFUSAL_NONE;
    // The client's own names of the files written so far; each lies under a
    // staged name until the last check has passed.
    std::vector<std::string> stagedFiles;
    // The host's map is among them, so the checks load it from there.
    bool mapStaged = false;
};

// Starts a download over `driver` for `owner`; the request waits for the
// host's peer.
void StartMapDownload(SMapDownload* download, IMapDownloadOwner* owner, INetDriver* driver);
// Drops what waits on the transfer's queue of `driver`: the host's packets
// when no download runs, which nobody would read.
void DropTransferPackets(INetDriver* driver);
// Ends a download where it is and deletes what it wrote.
void DropMapDownload(SMapDownload* download);
// One segment: sends the request, or takes what the host has sent.
void SegmentMapDownload(SMapDownload* download);
