#pragma once
// One file of the map package, read from the data folder (the main storage,
// singleton 0) and packed in the package's format, or kept as it is, a slice
// at a time: a map of tens of megabytes costs the frame that packs a slice
// no more than that slice, whatever the map holds. The slices pack byte for
// byte as the whole file would in one call.

#include <cstdint>
#include <string>
#include <vector>

#include "base/RefCount.h"
#include "game/multiplayer/transfer/MapPacking.h"
#include "kavio/IDataStream.h"

// The bytes a slice reads and packs. Level 9 spends up to a few microseconds
// on a byte of the hardest input (long runs of a few byte values, as a map's
// layers hold), so a slice stays within a few milliseconds.
constexpr int MAP_PACK_SLICE_SIZE = 1024;

class CMapFilePacker {
public:
    // `pack`: deflate the file; else keep its bytes as they are.
    CMapFilePacker(std::string fileName, bool pack, int sliceSize = MAP_PACK_SLICE_SIZE);
    ~CMapFilePacker();
    CMapFilePacker(const CMapFilePacker&) = delete;
    CMapFilePacker& operator=(const CMapFilePacker&) = delete;

    // Reads and packs the next slice, opening the file at the first; returns
    // the bytes it read, at most the slice size. Does nothing once done.
    int PackSlice();
    // Whether the file is packed whole, or failed.
    bool IsDone() const { return bDone; }
    // Once done: the file's bytes, packed when asked for, and its size. A
    // file that does not open, does not read whole or does not pack gives no
    // bytes and a size of 0, which a client takes for a file the host could
    // not send. The bytes are taken out.
    std::vector<uint8_t> TakeBytes() { return std::move(vBytes); }
    int GetRealSize() const { return nRealSize; }

private:
    bool Open();
    // The room a round of deflate writes into: what a slice rarely
    // outgrows; the last one's end may take more rounds.
    size_t DeflateRoundBytes() const { return static_cast<size_t>(nSliceSize) + 64; }
    // Deflates the slice, `flush` being Z_FINISH for the last.
    bool Deflate(const uint8_t* slice, int size, int flush);
    void Fail();
    void End();

    std::string sFileName;
    bool bPack;
    int nSliceSize;
    bool bOpened = false;
    bool bDone = false;
    CRefPtr<IDataStream> pStream;
    int nRealSize = 0;
    int nRead = 0;
    z_stream oZip{};
    bool bZipOpen = false;
    std::vector<uint8_t> vSlice;
    std::vector<uint8_t> vBytes;
};
