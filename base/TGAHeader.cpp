/*
 * Peeks at a TGA header to compare the claimed width times height with the caller's limit, before
 * anything is decoded.
 */
#include "base/TGAHeader.h"

#include "base/StringFormat.h"
#include "kavio/IDataStream.h"

namespace {

constexpr int TGA_HEADER_BYTES = 18;
constexpr int TGA_WIDTH_AT = 12;
constexpr int TGA_HEIGHT_AT = 14;

// The low byte comes first: 0x80, 0x02 is 128 + 512 = 640.
int LittleEndian16(const uint8_t* bytes) { return bytes[0] | bytes[1] << 8; }

}  // namespace

bool TGAPictureFits(IDataStream* stream, int64_t maxPixels) {
    uint8_t header[TGA_HEADER_BYTES] = {};
    const int start = stream->GetPos();
    const int read = stream->Read(header, TGA_HEADER_BYTES);
    // Rewound before any return, so the position is restored on every path.
    stream->Seek(start, SEEK_ORIGIN_BASE);
    if (read < TGA_HEADER_BYTES)
        return true;
    const int width = LittleEndian16(header + TGA_WIDTH_AT);
    const int height = LittleEndian16(header + TGA_HEIGHT_AT);
    // Multiplied in 64 bits, since 65535 x 65535 overflows an int.
    if (int64_t{width} * height <= maxPixels)
        return true;
    SStorageElementStats stats = {};
    stream->GetStats(&stats);
    DebugTrace("TGA picture \"%s\" of %d x %d pixels refused: its use takes at most %lld pixels\n",
               stats.pszName != nullptr ? stats.pszName : "", width, height,
               static_cast<long long>(maxPixels));
    return false;
}
