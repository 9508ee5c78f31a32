#include "game/multiplayer/transfer/MapFilePacker.h"

#include <algorithm>

#include "base/KavioBinding.h"
#include "kavio/IDataStorage.h"

CMapFilePacker::CMapFilePacker(std::string fileName, bool pack, int sliceSize)
    : sFileName(std::move(fileName)), bPack(pack), nSliceSize(std::max(sliceSize, 1)) {}

CMapFilePacker::~CMapFilePacker() {
    if (bZipOpen)
        deflateEnd(&oZip);
}

int CMapFilePacker::PackSlice() {
    if (bDone)
        return 0;
    if (!bOpened) {
        bOpened = true;
        if (!Open()) {
            Fail();
            return 0;
        }
    }
    const int size = std::min(nSliceSize, nRealSize - nRead);
    if (size > 0 && pStream->Read(vSlice.data(), size) != size) {
        Fail();
        return size;
    }
    nRead += size;
    const bool last = nRead == nRealSize;
    if (!bPack)
        vBytes.insert(vBytes.end(), vSlice.begin(), vSlice.begin() + size);
    else if (!Deflate(vSlice.data(), size, last ? Z_FINISH : Z_NO_FLUSH)) {
        Fail();
        return size;
    }
    if (last)
        End();
    return size;
}

bool CMapFilePacker::Open() {
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    if (storage == nullptr || sFileName.empty())
        return false;
    // An archive inflates an entry whole as it opens it: one past the cap is
    // refused on its size before.
    SStorageElementStats stats{};
    if (storage->GetStreamStats(sFileName.c_str(), &stats) && stats.nSize > MAX_MAP_FILE_SIZE)
        return false;
    pStream = storage->OpenStream(sFileName.c_str(), STREAM_ACCESS_READ);
    if (pStream == nullptr)
        return false;
    nRealSize = pStream->GetSize();
    if (nRealSize < 0 || nRealSize > MAX_MAP_FILE_SIZE)
        return false;
    const auto realSize = static_cast<size_t>(nRealSize);
    if (bPack) {
        if (!InitMapDeflate(&oZip))
            return false;
        bZipOpen = true;
    }
    // Reserved, not filled: the bytes are written, and their pages touched,
    // slice by slice, and they never move, the room a deflate round takes
    // past the packed bytes included.
    vBytes.reserve(bPack ? deflateBound(&oZip, static_cast<uLong>(realSize)) + DeflateRoundBytes()
                         : realSize);
    vSlice.resize(std::min(static_cast<size_t>(nSliceSize), realSize));
    return true;
}

bool CMapFilePacker::Deflate(const uint8_t* slice, int size, int flush) {
    oZip.next_in = const_cast<Bytef*>(slice);
    oZip.avail_in = static_cast<uInt>(size);
    const size_t room = DeflateRoundBytes();
    int result = Z_OK;
    do {
        const size_t used = vBytes.size();
        vBytes.resize(used + room);
        oZip.next_out = vBytes.data() + used;
        oZip.avail_out = static_cast<uInt>(room);
        result = deflate(&oZip, flush);
        vBytes.resize(vBytes.size() - oZip.avail_out);
    } while (result == Z_OK && oZip.avail_out == 0);
    // Without input left and room to write, zlib reports no progress as an
    // error, which is none.
    if (flush == Z_FINISH)
        return result == Z_STREAM_END;
    return oZip.avail_in == 0 && (result == Z_OK || result == Z_BUF_ERROR);
}

void CMapFilePacker::Fail() {
    End();
    vBytes = {};
    nRealSize = 0;
}

void CMapFilePacker::End() {
    if (bZipOpen)
        deflateEnd(&oZip);
    bZipOpen = false;
    pStream.Reset();
    vSlice = {};
    bDone = true;
}
