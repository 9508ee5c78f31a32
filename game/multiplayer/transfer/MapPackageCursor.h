#pragma once
// One peer's way through a made map package: the packets that carry it, in
// their order (the total, then for each file its header, its chunks of at
// most MAX_FILE_CHUNK bytes and its end, the script's only when the map has
// one, then the last packet), written one at a time, so that a host sends
// them as the peer takes them rather than all at once.

#include <cstddef>
#include <span>

#include "game/multiplayer/staging/GameCreationRecords.h"
#include "kavio/IDataStream.h"

class CMapPackageCursor {
public:
    explicit CMapPackageCursor(int peer) : nPeer(peer) {}

    int GetPeer() const { return nPeer; }
    // Whether every packet of the package has been written.
    bool IsDone() const { return nStep == STEP_DONE; }
    // Writes the next packet of `transfer`'s package into `packet`, which
    // must be made and stay as it is while the cursor goes through it.
    void WriteNext(IDataStream* packet, const SMapTransferData& transfer);

private:
    enum EStep { STEP_TOTAL, STEP_HEADER, STEP_CHUNK, STEP_END, STEP_LAST, STEP_DONE };
    enum EFile { FILE_MAP, FILE_SCRIPT, FILE_TEXT, FILE_NONE };

    static std::span<const uint8_t> FileBytes(const SMapTransferData& transfer, int file);
    // The package's file after `file`; FILE_NONE after the text.
    static int NextFile(const SMapTransferData& transfer, int file);

    int nPeer;
    EStep nStep = STEP_TOTAL;
    int nFile = FILE_MAP;
    // The bytes of the file sent so far.
    size_t nSent = 0;
};
