#include "game/multiplayer/transfer/MapPacking.h"

namespace {

constexpr int PACK_LEVEL = 9;
// Negative: raw deflate, without zlib's header and check value.
constexpr int RAW_WINDOW_BITS = -15;
constexpr int PACK_MEMORY_LEVEL = 8;

}  // namespace

bool InitMapDeflate(z_stream* zip) {
    *zip = {};
    return deflateInit2(zip, PACK_LEVEL, Z_DEFLATED, RAW_WINDOW_BITS, PACK_MEMORY_LEVEL,
                        Z_DEFAULT_STRATEGY) == Z_OK;
}

int GetMaxPackedSize(int realSize) {
    if (realSize < 0 || realSize > MAX_MAP_FILE_SIZE)
        return -1;
    z_stream zip;
    if (!InitMapDeflate(&zip))
        return -1;
    const uLong bound = deflateBound(&zip, static_cast<uLong>(realSize));
    deflateEnd(&zip);
    return static_cast<int>(bound);
}

bool UnpackMapFile(std::span<const uint8_t> packed, int realSize, std::vector<uint8_t>* real) {
    real->clear();
    if (realSize < 0 || realSize > MAX_MAP_FILE_SIZE)
        return false;
    // One byte of room past the real size tells a stream that gives more
    // from one that gives exactly that much.
    std::vector<uint8_t> out(static_cast<size_t>(realSize) + 1);
    z_stream zip{};
    if (inflateInit2(&zip, RAW_WINDOW_BITS) != Z_OK)
        return false;
    zip.next_in = const_cast<Bytef*>(packed.data());
    zip.avail_in = static_cast<uInt>(packed.size());
    zip.next_out = out.data();
    zip.avail_out = static_cast<uInt>(out.size());
    const int result = inflate(&zip, Z_FINISH);
    const uLong produced = zip.total_out;
    const uInt unused = zip.avail_in;
    inflateEnd(&zip);
    // Bytes after the stream's end belong to no file.
    if (result != Z_STREAM_END || produced != static_cast<uLong>(realSize) || unused != 0)
        return false;
    out.resize(static_cast<size_t>(realSize));
    *real = std::move(out);
    return true;
}
