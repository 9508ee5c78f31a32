/*
 * Turns a DDS stream into a checked header and copies its levels into locked texture memory. The
 * calls share the stream's position, so their order is fixed: ReadDDSHeader, then DDSLevelsFit
 * while the stream stands at level 0, then ReadDDSLevel for each level from 0 up. DDSLevelLayout
 * derives a level's stored size from the header alone and serves both the fit check and the reads,
 * so the two agree on the byte count.
 */
#include "gfx/textures/DDSReader.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>

#include "gfx/textures/TextureFormats.h"
#include "kavio/IDataStream.h"

namespace {

constexpr uint32_t DDS_MAGIC = 0x20534444;  // "DDS "
constexpr int DDS_HEADER_BYTES = 124;

// Offsets inside the header, which starts after the magic.
constexpr int HEADER_FLAGS = 4;
constexpr int HEADER_HEIGHT = 8;
constexpr int HEADER_WIDTH = 12;
constexpr int HEADER_MIP_COUNT = 24;
constexpr int HEADER_PIXEL_FLAGS = 76;
constexpr int HEADER_FOURCC = 80;
constexpr int HEADER_RGB_BITS = 84;
constexpr int HEADER_RED_MASK = 88;
constexpr int HEADER_GREEN_MASK = 92;
constexpr int HEADER_BLUE_MASK = 96;
constexpr int HEADER_ALPHA_MASK = 100;

constexpr uint32_t DDSD_MIPMAPCOUNT = 0x20000;
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_FOURCC = 0x4;
constexpr uint32_t DDPF_RGB = 0x40;

// The packed formats the engine takes, by their bits and channel masks; the
// alpha mask counts only where the file says it has alpha.
struct SMaskedFormat {
    bool alpha;
    uint32_t bits;
    uint32_t red, green, blue, alphaMask;
    int code;
};

// A row must match in full: 32-bit colour without alpha matches none and comes out as
// TEXTURE_CODE_UNKNOWN.
constexpr SMaskedFormat MASKED_FORMATS[] = {
    {true, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, TEXTURE_CODE_A8R8G8B8},
    {true, 16, 0x7C00, 0x03E0, 0x001F, 0x8000, TEXTURE_CODE_A1R5G5B5},
    {true, 16, 0x0F00, 0x00F0, 0x000F, 0xF000, TEXTURE_CODE_A4R4G4B4},
    {false, 16, 0xF800, 0x07E0, 0x001F, 0, TEXTURE_CODE_R5G6B5},
};

constexpr size_t DXT1_BLOCK_BYTES = 8;
constexpr size_t DXT_BLOCK_BYTES = 16;

// Each byte is widened to unsigned before its shift, so a high top byte cannot reach the sign bit
// of an int.
uint32_t LittleEndian(const BYTE* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 | uint32_t{bytes[3]} << 24;
}

// A short read counts as failure. The INT_MAX check comes first because Read takes an int, and the
// cast would change a larger count.
bool ReadExactly(IDataStream* stream, void* bytes, size_t count) {
    return count <= INT_MAX && stream->Read(bytes, static_cast<int>(count)) == static_cast<int>(count);
}

int FormatCode(const BYTE* bytes) {
    const uint32_t pixelFlags = LittleEndian(bytes + HEADER_PIXEL_FLAGS);
    if ((pixelFlags & DDPF_FOURCC) != 0) {
        const uint32_t fourCC = LittleEndian(bytes + HEADER_FOURCC);
        // Direct3D's DXT format values are the FourCC codes themselves, so they compare directly.
        // The loop needs the DXT codes to stay consecutive.
        for (int code = TEXTURE_CODE_DXT1; code <= TEXTURE_CODE_DXT5; ++code)
            if (fourCC == static_cast<uint32_t>(TextureCodeFormat(code)))
                return code;
        return TEXTURE_CODE_UNKNOWN;
    }
    if ((pixelFlags & DDPF_RGB) == 0)
        return TEXTURE_CODE_UNKNOWN;
    const bool alpha = (pixelFlags & DDPF_ALPHAPIXELS) != 0;
    for (const SMaskedFormat& format : MASKED_FORMATS)
        if (format.alpha == alpha && format.bits == LittleEndian(bytes + HEADER_RGB_BITS) &&
            format.red == LittleEndian(bytes + HEADER_RED_MASK) &&
            format.green == LittleEndian(bytes + HEADER_GREEN_MASK) &&
            format.blue == LittleEndian(bytes + HEADER_BLUE_MASK) &&
            (!alpha || format.alphaMask == LittleEndian(bytes + HEADER_ALPHA_MASK)))
            return format.code;
    return TEXTURE_CODE_UNKNOWN;
}

}  // namespace

bool ReadDDSHeader(IDataStream* stream, int maxWidth, int maxHeight, SDDSHeader* header) {
    BYTE magic[4];
    BYTE bytes[DDS_HEADER_BYTES];
    if (!ReadExactly(stream, magic, sizeof(magic)) || LittleEndian(magic) != DDS_MAGIC ||
        !ReadExactly(stream, bytes, sizeof(bytes)))
        return false;
    const uint32_t width = LittleEndian(bytes + HEADER_WIDTH);
    const uint32_t height = LittleEndian(bytes + HEADER_HEIGHT);
    if (width < 1 || height < 1 || width > static_cast<uint32_t>(maxWidth) ||
        height > static_cast<uint32_t>(maxHeight))
        return false;
    const uint32_t mipCount = LittleEndian(bytes + HEADER_MIP_COUNT);
    // A count of 0, or one whose flag is not set, means level 0 alone. For a 256 × 64 file the
    // check below gets bit_width(256) = 9, so 9 levels pass and 10 do not.
    const uint32_t levels =
        (LittleEndian(bytes + HEADER_FLAGS) & DDSD_MIPMAPCOUNT) != 0 && mipCount != 0 ? mipCount : 1;
    // Each level halves the larger side until it is 1.
    if (levels > static_cast<uint32_t>(std::bit_width(std::max(width, height))))
        return false;
    // Written only after the checks, so a false return leaves the caller's header as it was. An
    // unknown pixel format still succeeds here; whoever loads the levels must test formatCode.
    header->width = static_cast<int>(width);
    header->height = static_cast<int>(height);
    header->levels = static_cast<int>(levels);
    header->formatCode = FormatCode(bytes);
    return true;
}

SDDSLevel DDSLevelLayout(const SDDSHeader& header, int level) {
    const size_t width = static_cast<size_t>(std::max(1, header.width >> level));
    const int height = std::max(1, header.height >> level);
    if (IsCompressedTextureCode(header.formatCode)) {
        const size_t blockBytes = header.formatCode == TEXTURE_CODE_DXT1 ? DXT1_BLOCK_BYTES : DXT_BLOCK_BYTES;
        // A partial block is stored whole. Level 7 of a 256 × 64 DXT1 file is 2 × 1 pixels: (2 +
        // 3) / 4 = 1 block, so 8 bytes in 1 row.
        return {std::max<size_t>(1, (width + 3) / 4) * blockBytes, std::max(1, (height + 3) / 4)};
    }
    return {width * static_cast<size_t>(TextureCodeBits(header.formatCode)) / 8, height};
}

bool DDSLevelsFit(IDataStream* stream, const SDDSHeader& header) {
    const int64_t left = int64_t{stream->GetSize()} - stream->GetPos();
    // Summed in 64 bits, since a few large levels could overflow an int. An 8 × 8 DXT1 file with 4
    // levels needs 32 + 8 + 8 + 8 = 56 bytes.
    int64_t needed = 0;
    for (int level = 0; level < header.levels; ++level) {
        const SDDSLevel layout = DDSLevelLayout(header, level);
        needed += static_cast<int64_t>(layout.rowBytes) * layout.rows;
        if (needed > left)
            return false;
    }
    return true;
}

bool ReadDDSLevel(IDataStream* stream, const SDDSLevel& level, BYTE* bits, int pitch) {
    if (bits == nullptr || pitch < 0 || static_cast<size_t>(pitch) < level.rowBytes)
        return false;
    if (static_cast<size_t>(pitch) == level.rowBytes)
        return ReadExactly(stream, bits, level.rowBytes * static_cast<size_t>(level.rows));
    // The file's rows are packed, so only the destination steps by the pitch; the padding after
    // each row is left untouched.
    for (int row = 0; row < level.rows; ++row)
        if (!ReadExactly(stream, bits + static_cast<ptrdiff_t>(row) * pitch, level.rowBytes))
            return false;
    return true;
}
