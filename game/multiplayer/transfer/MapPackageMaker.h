#pragma once
// Makes the map package of a game (the map and its script packed, the text
// file as it is; SMapTransferData) in steps, so that the host's frames go
// on while a large map packs: each step packs slices of the files, in order,
// until its deadline passes, and at least one slice, so that it always gets
// on. A step thus costs at most its time and one slice's work. The files are
// read from the data folder under the names the package holds; the finished
// package is put in it, marked packed.

#include <chrono>
#include <memory>

#include "game/multiplayer/staging/GameCreationRecords.h"
#include "game/multiplayer/transfer/MapFilePacker.h"

class CMapPackageMaker {
public:
    using Clock = std::chrono::steady_clock;

    explicit CMapPackageMaker(int sliceSize = MAP_PACK_SLICE_SIZE) : nSliceSize(sliceSize) {}

    // Whether a step has run: the package is being made, or is made.
    bool HasBegun() const { return bBegun; }
    // Packs slices into `transfer` until one is done and `deadline` has
    // passed, or the package is made; a deadline already passed packs one
    // slice. Whether `transfer` is packed.
    bool PrepareMapTransfer(SMapTransferData* transfer, Clock::time_point deadline);
    // The bytes the last step read and packed: the work it did.
    int GetStepBytes() const { return nStepBytes; }

private:
    // The packer of the package's next file, when one is left.
    std::unique_ptr<CMapFilePacker> NextPacker(const SMapTransferData& transfer);
    // Puts the packer's file in its place in the package.
    void Store(SMapTransferData* transfer);

    int nSliceSize;
    bool bBegun = false;
    int nStepBytes = 0;
    // The files in the package's order: map, script, text.
    int nFile = 0;
    std::unique_ptr<CMapFilePacker> pPacker;
};
