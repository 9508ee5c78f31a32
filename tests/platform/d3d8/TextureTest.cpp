/*
 * Checks textures from creation to use as render targets, mostly by writing texels through locks,
 * reading them back with ReadTextureLevel and comparing them with colours decoded here on the CPU.
 * The first helpers pack pixels and build compressed blocks together with the texels they must
 * decode to, so input and expectation come from the same values. The tests then cover packed and
 * compressed formats, partial locks, mip chains, render targets and copies between textures. The
 * last ones list what must be refused and follow reference counts through binding, a reset and the
 * release of the device.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/d3d8/gl/readback/TextureReadback.h"
#include "tests/platform/d3d8/D3D8TestSupport.h"

namespace {

// The back buffer is larger than the render targets made below, so its size of 64 by 48 tells it
// apart from them. Its depth format has stencil bits, which some of the clears need.
constexpr SDeviceSetup TEXTURE_SETUP = {64, 48, D3DFMT_X8R8G8B8, true, D3DFMT_D24S8};
constexpr DWORD OPAQUE = 0xFF000000;
constexpr D3DCOLOR CLEARED = 0xFF30A050;

// A texture of some other Direct3D.
class CForeignTexture final : public CTComObject<IDirect3DTexture8> {
public:
    // The calls that would lead to a description, a surface or memory fail, so the device and the
    // reader get nothing from this object but its level count. They are expected to turn it away.
    HRESULT QueryInterface(REFIID /*iid*/, void** object) override {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    DWORD GetLevelCount() override { return 1; }
    HRESULT GetLevelDesc(UINT /*level*/, D3DSURFACE_DESC* /*desc*/) override { return D3DERR_INVALIDCALL; }
    HRESULT GetSurfaceLevel(UINT /*level*/, IDirect3DSurface8** /*surface*/) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT LockRect(UINT /*level*/, D3DLOCKED_RECT* /*locked*/, const RECT* /*rect*/,
                     DWORD /*flags*/) override {
        return D3DERR_INVALIDCALL;
    }
    HRESULT UnlockRect(UINT /*level*/) override { return D3DERR_INVALIDCALL; }
};

// Appends the low size bytes of the value, lowest first: 0xF800 with a size of 2 becomes 00 F8.
// Higher bytes are dropped.
void AppendLittleEndian(std::vector<BYTE>& bytes, DWORD value, size_t size) {
    for (size_t i = 0; i < size; ++i)
        bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
}

// For 16-bit formats the low half of each DWORD is the pixel, so 16- and 32-bit formats can share
// one list type.
std::vector<BYTE> Pixels(const std::vector<DWORD>& values, size_t bytesPerPixel) {
    std::vector<BYTE> bytes;
    for (DWORD value : values)
        AppendLittleEndian(bytes, value, bytesPerPixel);
    return bytes;
}

// Locks the area of a level (null: all of it) and writes rows of rowBytes
// from bytes, each at the next pitch.
void WriteLevel(IDirect3DTexture8* texture, UINT level, const RECT* area, const std::vector<BYTE>& bytes,
                size_t rowBytes) {
    // The byte count must be a multiple of rowBytes, and rowBytes above zero. For compressed
    // formats a row is a row of blocks, not of texels.
    D3DLOCKED_RECT locked = {};
    ASSERT_EQ(texture->LockRect(level, &locked, area, 0), D3D_OK);
    ASSERT_GE(static_cast<size_t>(locked.Pitch), rowBytes);
    // Steps the destination by the pitch and the source by rowBytes. With a partial lock the pitch
    // is still that of the whole level, so bytes beside the rectangle are left alone.
    for (size_t row = 0; row * rowBytes < bytes.size(); ++row)
        std::memcpy(static_cast<BYTE*>(locked.pBits) + row * locked.Pitch, bytes.data() + row * rowBytes,
                    rowBytes);
    EXPECT_EQ(texture->UnlockRect(level), D3D_OK);
}

// A level filled with one A8R8G8B8 colour.
void FillLevel(IDirect3DTexture8* texture, UINT level, UINT width, UINT height, D3DCOLOR colour) {
    WriteLevel(texture, level, nullptr, Pixels(std::vector<DWORD>(size_t{width} * height, colour), 4),
               width * 4);
}

// The level's texels as A8R8G8B8, top row first.
std::vector<DWORD> ReadTexels(IDirect3DTexture8* texture, UINT level) {
    std::vector<BYTE> bgra;
    EXPECT_TRUE(ReadTextureLevel(texture, level, bgra));
    std::vector<DWORD> texels(bgra.size() / 4);
    // Puts the bytes together by value, so the result does not depend on the machine's byte order.
    // Alpha is cast to DWORD first because shifting it by 24 as an int would run into the sign
    // bit.
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = bgra[4 * i] | (bgra[4 * i + 1] << 8) | (bgra[4 * i + 2] << 16) |
                    (static_cast<DWORD>(bgra[4 * i + 3]) << 24);
    return texels;
}

void ExpectTexels(const std::vector<DWORD>& actual, const std::vector<DWORD>& expected, const char* what) {
    // Ends the comparison when the sizes differ, since the loop indexes both lists by the expected
    // size.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(NearColour(actual[i], expected[i])) << what << ", texel " << i;
}

// A channel of a packed pixel; no bits for an alpha that is always opaque.
struct SChannel {
    int shift;
    int bits;
};

// The channel's level widened to 8 bits, as GL reads a normalised value.
DWORD Widen(DWORD pixel, SChannel channel) {
    // A format without alpha bits reads back as opaque, whatever its unused bits hold.
    if (channel.bits == 0)
        return 0xFF;
    // Scales to 0 to 255 and rounds to nearest by adding half the divisor. A 5-bit 16 becomes (16
    // * 255 + 15) / 31 = 132, a single bit becomes 0 or 255, and 8-bit values come out unchanged.
    const DWORD max = (1u << channel.bits) - 1;
    return (((pixel >> channel.shift) & max) * 255 + max / 2) / max;
}

// Describes where the channels sit in a 16- or 32-bit pixel, so that one decoder serves the packed
// formats tested here.
struct SPackedFormat {
    D3DFORMAT format;
    size_t bytesPerPixel;
    SChannel alpha;
    SChannel red;
    SChannel green;
    SChannel blue;
};

DWORD Decode(DWORD pixel, const SPackedFormat& format) {
    return Widen(pixel, format.alpha) << 24 | Widen(pixel, format.red) << 16 |
           Widen(pixel, format.green) << 8 | Widen(pixel, format.blue);
}

class TextureTest : public CDeviceTest {
protected:
    TextureTest() : CDeviceTest(TEXTURE_SETUP) {}

    // A failure is recorded but does not end the test: the caller then holds null and has to
    // assert on it before using the texture.
    CComPtr<IDirect3DTexture8> Create(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                                      D3DPOOL pool) {
        CComPtr<IDirect3DTexture8> texture;
        EXPECT_EQ(pDevice->CreateTexture(width, height, levels, usage, format, pool, &texture), D3D_OK)
            << width << "x" << height << " " << format;
        return texture;
    }
    // Returns a surface that keeps its texture referenced for as long as it is held, which the
    // reference-count test below measures.
    CComPtr<IDirect3DSurface8> Level(IDirect3DTexture8* texture, UINT level) {
        CComPtr<IDirect3DSurface8> surface;
        EXPECT_EQ(texture->GetSurfaceLevel(level, &surface), D3D_OK);
        return surface;
    }
};

TEST_F(TextureTest, PackedTexelsReadBackAsTheColoursTheyEncode) {
    const SPackedFormat formats[] = {
        {D3DFMT_A8R8G8B8, 4, {24, 8}, {16, 8}, {8, 8}, {0, 8}},
        {D3DFMT_X8R8G8B8, 4, {0, 0}, {16, 8}, {8, 8}, {0, 8}},
        {D3DFMT_A4R4G4B4, 2, {12, 4}, {8, 4}, {4, 4}, {0, 4}},
        {D3DFMT_A1R5G5B5, 2, {15, 1}, {10, 5}, {5, 5}, {0, 5}},
        {D3DFMT_R5G6B5, 2, {0, 0}, {11, 5}, {5, 6}, {0, 5}},
    };
    // Zero, all ones, then single channels, then mixed bits. Several entries have a zero top byte,
    // which must still read as opaque from X8R8G8B8.
    const std::vector<DWORD> wide = {0x00000000, 0xFFFFFFFF, 0xFF000000, 0x00FF0000,
                                     0x0000FF00, 0x000000FF, 0x80402010, 0x12345678};
    // 0x8421 sets the lowest bit of each A1R5G5B5 channel and 0x7BDE is its exact complement, so a
    // shift that is off by one bit changes the decoded colours.
    const std::vector<DWORD> narrow = {0x0000, 0xFFFF, 0xF000, 0x0F00, 0x00F0, 0x000F, 0x8421, 0x7BDE};
    for (const SPackedFormat& format : formats) {
        // Four by two: rows of an odd number of 16-bit words would not do.
        CComPtr<IDirect3DTexture8> texture = Create(4, 2, 1, 0, format.format, D3DPOOL_MANAGED);
        ASSERT_TRUE(texture);
        const std::vector<DWORD>& pixels = format.bytesPerPixel == 4 ? wide : narrow;
        WriteLevel(texture.Get(), 0, nullptr, Pixels(pixels, format.bytesPerPixel), 4 * format.bytesPerPixel);
        std::vector<DWORD> expected;
        for (DWORD pixel : pixels)
            expected.push_back(Decode(pixel, format));
        ExpectTexels(ReadTexels(texture.Get(), 0), expected, "packed");
    }
}

// DXT blocks of 4×4 texels, built here with the texels they stand for.
constexpr size_t BLOCK_TEXELS = 16;
using SBlockTexels = std::array<DWORD, BLOCK_TEXELS>;

// Leaves alpha at zero; whoever uses the colour adds OPAQUE or an alpha of its own.
DWORD Rgb565(WORD colour) {
    return Widen(colour, {11, 5}) << 16 | Widen(colour, {5, 6}) << 8 | Widen(colour, {0, 5});
}

// Channel by channel, (a * aWeight + b * bWeight) / divisor.
DWORD Mix(DWORD a, DWORD aWeight, DWORD b, DWORD bWeight, DWORD divisor) {
    // Works on the three colour bytes and rounds down: two parts of 255 and one of 0 over a
    // divisor of 3 give 170. Alpha comes out as zero.
    DWORD mixed = 0;
    for (int shift = 0; shift < 24; shift += 8)
        mixed |= ((((a >> shift) & 0xFF) * aWeight + ((b >> shift) & 0xFF) * bWeight) / divisor) << shift;
    return mixed;
}

// Appends a colour block with two bits a texel, the first texel lowest.
// DXT1 with c0 <= c1 has a third colour halfway and transparent black;
// otherwise the two between lie a third of the way from each end.
SBlockTexels AppendColourBlock(std::vector<BYTE>& bytes, WORD c0, WORD c1, DWORD indices, bool dxt1) {
    // The eight bytes of a colour block: both end colours, then sixteen 2-bit indices. The
    // caller's byte list grows as a side effect, and the decoded texels are the return value.
    AppendLittleEndian(bytes, c0, 2);
    AppendLittleEndian(bytes, c1, 2);
    AppendLittleEndian(bytes, indices, 4);
    const DWORD first = Rgb565(c0);
    const DWORD second = Rgb565(c1);
    // The raw 16-bit values choose the mode, not the brightness. 0xF800 and 0x001F, red and blue,
    // are in descending order, so the two colours between are (170, 0, 85) and (85, 0, 170).
    // Outside DXT1 the four-colour mode applies in either order.
    const std::array<DWORD, 4> palette =
        !dxt1 || c0 > c1
            ? std::array<DWORD, 4>{first | OPAQUE, second | OPAQUE, Mix(first, 2, second, 1, 3) | OPAQUE,
                                   Mix(first, 1, second, 2, 3) | OPAQUE}
            : std::array<DWORD, 4>{first | OPAQUE, second | OPAQUE, Mix(first, 1, second, 1, 2) | OPAQUE,
                                   0x00000000};
    SBlockTexels texels;
    // Texel 5, for example, takes its index from bits 10 and 11.
    for (size_t i = 0; i < BLOCK_TEXELS; ++i)
        texels[i] = palette[(indices >> (2 * i)) & 3];
    return texels;
}

// Four bits of alpha a texel, the first texel lowest.
std::array<BYTE, BLOCK_TEXELS> AppendExplicitAlpha(std::vector<BYTE>& bytes, BYTE start) {
    std::array<BYTE, BLOCK_TEXELS> alphas;
    // Counts up from start and wraps after 15, so the sixteen texels of a block take sixteen
    // different alphas.
    for (size_t i = 0; i < BLOCK_TEXELS; ++i)
        alphas[i] = static_cast<BYTE>((start + i) & 0xF);
    // Two texels share a byte, the first in the low half.
    for (size_t i = 0; i < BLOCK_TEXELS; i += 2)
        bytes.push_back(static_cast<BYTE>(alphas[i] | alphas[i + 1] << 4));
    // Widened only after packing, as the block stores 4-bit values. Multiplying by 0x11 repeats
    // the digit: 0xA becomes 0xAA and 0xF becomes 0xFF.
    for (BYTE& alpha : alphas)
        alpha = static_cast<BYTE>(alpha * 0x11);
    return alphas;
}

// Two alphas and three bits a texel picking from them and those between:
// six between with a0 > a1, else four between, 0 and 255.
std::array<BYTE, BLOCK_TEXELS> AppendInterpolatedAlpha(std::vector<BYTE>& bytes, BYTE a0, BYTE a1) {
    std::array<DWORD, 8> palette = {a0, a1};
    const DWORD steps = a0 > a1 ? 7 : 5;
    // Entries run to 7 in the first mode and to 5 in the second. With 200 and 40, entry 2 is (6 *
    // 200 + 40) / 7 = 177; with 40 and 200 it is (4 * 40 + 200) / 5 = 72.
    for (DWORD k = 2; k < steps + 1; ++k)
        palette[k] = ((steps + 1 - k) * a0 + (k - 1) * a1) / steps;
    // The loop stopped at entry 5 here, which leaves these two for the fixed extremes.
    if (a0 <= a1) {
        palette[6] = 0;
        palette[7] = 255;
    }
    bytes.push_back(a0);
    bytes.push_back(a1);
    // Sixteen 3-bit indices take 48 bits, more than a DWORD holds.
    uint64_t indices = 0;
    std::array<BYTE, BLOCK_TEXELS> alphas;
    for (size_t i = 0; i < BLOCK_TEXELS; ++i) {
        // Runs through 1, 4, 7, 2, 5, 0, 3, 6 and repeats, so each palette entry is used twice in
        // a block.
        const uint64_t index = (i * 3 + 1) % 8;
        indices |= index << (3 * i);
        alphas[i] = static_cast<BYTE>(palette[index]);
    }
    // Only the low 48 bits belong to the block; with the two alphas they make its 8 bytes.
    for (int i = 0; i < 6; ++i)
        bytes.push_back(static_cast<BYTE>(indices >> (8 * i)));
    return alphas;
}

// Eight by four texels: two blocks side by side.
struct SBlockImage {
    // The bytes to upload, in block order, and next to them the texels they must decode to, in
    // image order. Both have to be extended together for the comparison to mean anything.
    std::vector<BYTE> blocks;
    // Parentheses make 32 zero texels; braces would make a single texel with the value 32.
    std::vector<DWORD> texels = std::vector<DWORD>(8 * 4);

    void Place(size_t block, const SBlockTexels& colours, const std::array<BYTE, BLOCK_TEXELS>* alphas) {
        for (size_t i = 0; i < BLOCK_TEXELS; ++i) {
            // Turns a position within a block into one in the image, which is 8 texels wide. Texel
            // 5 of block 1 is at row 1, column 1 of that block and lands at 8 + 4 + 1 = 13.
            DWORD& texel = texels[(i / 4) * 8 + block * 4 + i % 4];
            texel = colours[i];
            // Explicit alphas replace the one from the colour palette. Without them the palette's
            // alpha stays, which is how DXT1's transparent black gets through.
            if (alphas != nullptr)
                texel = (texel & 0xFFFFFF) | static_cast<DWORD>((*alphas)[i]) << 24;
        }
    }
};

// Rows 0 1 2 3, 3 2 1 0, 1 1 2 2 and 3 0 3 0 of the palette.
constexpr DWORD COLOUR_INDICES = 0x33A51BE4;

SBlockImage Dxt1Image() {
    SBlockImage image;
    // The first block has c0 above c1 and so four colours; the second has 0x07E0 below 0xFFE0 and
    // so takes the mode with the halfway colour and transparent black.
    image.Place(0, AppendColourBlock(image.blocks, 0xF800, 0x001F, COLOUR_INDICES, true), nullptr);
    image.Place(1, AppendColourBlock(image.blocks, 0x07E0, 0xFFE0, COLOUR_INDICES, true), nullptr);
    return image;
}

SBlockImage ExplicitAlphaImage() {
    SBlockImage image;
    for (size_t block = 0; block < 2; ++block) {
        // A DXT2 to DXT5 block stores its 8 alpha bytes before its 8 colour bytes, so the alphas
        // must be appended in a statement of their own before the colour block.
        const std::array<BYTE, BLOCK_TEXELS> alphas =
            AppendExplicitAlpha(image.blocks, static_cast<BYTE>(5 * block));
        image.Place(block, AppendColourBlock(image.blocks, 0xFFE0, 0x0010, COLOUR_INDICES, false), &alphas);
    }
    return image;
}

SBlockImage InterpolatedAlphaImage() {
    SBlockImage image;
    // One block for each alpha mode: descending ends give six values between, ascending ends give
    // four plus 0 and 255.
    const BYTE ends[2][2] = {{200, 40}, {40, 200}};
    for (size_t block = 0; block < 2; ++block) {
        const std::array<BYTE, BLOCK_TEXELS> alphas =
            AppendInterpolatedAlpha(image.blocks, ends[block][0], ends[block][1]);
        image.Place(block, AppendColourBlock(image.blocks, 0x8410, 0x0801, COLOUR_INDICES, false), &alphas);
    }
    return image;
}

TEST_F(TextureTest, CompressedBlocksReadBackAsTheirRulesDecode) {
    struct SCase {
        D3DFORMAT format;
        SBlockImage (*build)();
    };
    // DXT2 and DXT3 share a block layout, as do DXT4 and DXT5. They differ in whether the colours
    // count as premultiplied by alpha, and reading back must not change the stored colours for
    // that.
    const SCase cases[] = {
        {D3DFMT_DXT1, Dxt1Image},
        {D3DFMT_DXT2, ExplicitAlphaImage},
        {D3DFMT_DXT3, ExplicitAlphaImage},
        {D3DFMT_DXT4, InterpolatedAlphaImage},
        {D3DFMT_DXT5, InterpolatedAlphaImage},
    };
    for (const SCase& c : cases) {
        ASSERT_EQ(
            pDirect3D->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, c.format),
            D3D_OK);
        CComPtr<IDirect3DTexture8> texture = Create(8, 4, 1, 0, c.format, D3DPOOL_MANAGED);
        ASSERT_TRUE(texture);
        const SBlockImage image = c.build();
        D3DSURFACE_DESC desc = {};
        ASSERT_EQ(texture->GetLevelDesc(0, &desc), D3D_OK);
        EXPECT_EQ(desc.Format, c.format);
        // Two blocks of 8 bytes make 16 for DXT1, and two of 16 bytes make 32 for the other
        // formats.
        EXPECT_EQ(desc.Size, image.blocks.size());
        // One row of blocks: the pitch is the whole image.
        WriteLevel(texture.Get(), 0, nullptr, image.blocks, image.blocks.size());
        ExpectTexels(ReadTexels(texture.Get(), 0), image.texels, "compressed");
    }
}

TEST_F(TextureTest, ALockedRectangleChangesOnlyItsTexels) {
    CComPtr<IDirect3DTexture8> texture = Create(16, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    ASSERT_TRUE(texture);
    // The whole level gets a known colour first, so a write that strays outside the rectangle
    // shows up.
    FillLevel(texture.Get(), 0, 16, 8, PLAIN_COLOUR);
    const RECT inner = {4, 2, 12, 6};
    // The source rows are 8 texels long while the level's are 16. Stepping by anything but the
    // level's pitch would smear the marked rows.
    WriteLevel(texture.Get(), 0, &inner, Pixels(std::vector<DWORD>(8 * 4, MARKED_COLOUR), 4), 8 * 4);
    std::vector<DWORD> expected(16 * 8, PLAIN_COLOUR);
    for (int y = 2; y < 6; ++y)
        for (int x = 4; x < 12; ++x)
            expected[y * 16 + x] = MARKED_COLOUR;
    ExpectTexels(ReadTexels(texture.Get(), 0), expected, "inner");

    // Compressed levels lock in whole blocks: pitch and offset count blocks.
    CComPtr<IDirect3DTexture8> blocks = Create(8, 8, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED);
    ASSERT_TRUE(blocks);
    D3DLOCKED_RECT whole = {};
    // Locked only to learn the pitch and the start of the level, against which the partial lock is
    // measured.
    ASSERT_EQ(blocks->LockRect(0, &whole, nullptr, D3DLOCK_READONLY), D3D_OK);
    EXPECT_EQ(whole.Pitch, 2 * 8);
    ASSERT_EQ(blocks->UnlockRect(0), D3D_OK);
    const SBlockImage image = Dxt1Image();
    const RECT lowerRight = {4, 4, 8, 8};
    D3DLOCKED_RECT part = {};
    ASSERT_EQ(blocks->LockRect(0, &part, &lowerRight, 0), D3D_OK);
    EXPECT_EQ(part.Pitch, whole.Pitch);
    // One row of blocks and one block further: 16 + 8 = 24 bytes from the start of the level.
    EXPECT_EQ(static_cast<BYTE*>(part.pBits), static_cast<BYTE*>(whole.pBits) + whole.Pitch + 8);
    // Copies the second block of the image, whose decoded texels are columns 4 to 7 of
    // image.texels. That is why the comparison below adds 4 to the column.
    std::memcpy(part.pBits, image.blocks.data() + 8, 8);
    ASSERT_EQ(blocks->UnlockRect(0), D3D_OK);
    const std::vector<DWORD> texels = ReadTexels(blocks.Get(), 0);
    ASSERT_EQ(texels.size(), 64u);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_TRUE(NearColour(texels[(4 + y) * 8 + 4 + x], image.texels[y * 8 + 4 + x]))
                << x << "," << y;
            // All-zero blocks: black, opaque.
            EXPECT_EQ(texels[y * 8 + x], OPAQUE) << x << "," << y;
        }
}

TEST_F(TextureTest, EveryLevelOfTheChainHoldsItsOwnTexels) {
    // Asking for 0 levels gives the full chain down to 1 by 1: 16×4, 8×2, 4×1, 2×1 and 1×1, five
    // in all.
    CComPtr<IDirect3DTexture8> texture = Create(16, 4, 0, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED);
    ASSERT_TRUE(texture);
    ASSERT_EQ(texture->GetLevelCount(), 5u);
    const WORD colours[] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x8410};
    for (UINT level = 0; level < 5; ++level) {
        D3DSURFACE_DESC desc = {};
        ASSERT_EQ(texture->GetLevelDesc(level, &desc), D3D_OK);
        const UINT width = 16 >> level;
        // From level 3 on, the shift alone would give a height of 0, while the chain keeps at
        // least one row.
        const UINT height = std::max(4u >> level, 1u);
        EXPECT_EQ(desc.Width, width);
        EXPECT_EQ(desc.Height, height);
        EXPECT_EQ(desc.Format, D3DFMT_R5G6B5);
        EXPECT_EQ(desc.Type, D3DRTYPE_SURFACE);
        EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
        EXPECT_EQ(desc.Usage, 0u);
        // Two bytes a texel and no padding counted.
        EXPECT_EQ(desc.Size, width * height * 2);
        WriteLevel(texture.Get(), level, nullptr,
                   Pixels(std::vector<DWORD>(width * height, colours[level]), 2), width * 2);
    }
    D3DSURFACE_DESC desc = {};
    EXPECT_EQ(texture->GetLevelDesc(5, &desc), D3DERR_INVALIDCALL);
    // Reads back only after all levels are written, so a level that overwrote another would be
    // found.
    for (UINT level = 0; level < 5; ++level) {
        const std::vector<DWORD> texels = ReadTexels(texture.Get(), level);
        ExpectTexels(texels, std::vector<DWORD>(texels.size(), Rgb565(colours[level]) | OPAQUE), "level");
    }

    // A DXT1 chain down to single blocks, as 256×64 files store it.
    CComPtr<IDirect3DTexture8> blocks = Create(256, 64, 9, 0, D3DFMT_DXT1, D3DPOOL_MANAGED);
    ASSERT_TRUE(blocks);
    for (UINT level : {0u, 6u, 7u, 8u}) {
        ASSERT_EQ(blocks->GetLevelDesc(level, &desc), D3D_OK);
        // A level smaller than a block still takes a whole one: level 7 is 2 texels wide and its
        // size is 8 bytes. Level 0 has 64 by 16 blocks, which is 8192 bytes.
        const UINT blocksWide = std::max((256u >> level) / 4, 1u);
        const UINT blocksHigh = std::max((64u >> level) / 4, 1u);
        EXPECT_EQ(desc.Size, blocksWide * blocksHigh * 8) << level;
        D3DLOCKED_RECT locked = {};
        ASSERT_EQ(blocks->LockRect(level, &locked, nullptr, 0), D3D_OK);
        EXPECT_EQ(locked.Pitch, static_cast<INT>(blocksWide * 8)) << level;
        EXPECT_EQ(blocks->UnlockRect(level), D3D_OK);
    }
}

TEST_F(TextureTest, ARenderTargetTakesTheClearsAndTheBackBufferComesBack) {
    // Kept so that the back buffer and its depth buffer can be set again later; while the texture
    // is the target, GetRenderTarget returns the texture's surface instead.
    CComPtr<IDirect3DSurface8> backBuffer;
    CComPtr<IDirect3DSurface8> backDepth;
    ASSERT_EQ(pDevice->GetRenderTarget(&backBuffer), D3D_OK);
    ASSERT_EQ(pDevice->GetDepthStencilSurface(&backDepth), D3D_OK);
    // Gives the back buffer a colour of its own before the target changes, so the later present
    // can show which surface it took.
    ASSERT_EQ(pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, PLAIN_COLOUR, 1.0f, 0), D3D_OK);

    CComPtr<IDirect3DTexture8> target =
        Create(32, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    ASSERT_TRUE(target);
    CComPtr<IDirect3DSurface8> depth;
    ASSERT_EQ(pDevice->CreateDepthStencilSurface(32, 16, D3DFMT_D24S8, D3DMULTISAMPLE_NONE, &depth), D3D_OK);
    D3DSURFACE_DESC desc = {};
    ASSERT_EQ(depth->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Format, D3DFMT_D24S8);
    EXPECT_EQ(desc.Usage, D3DUSAGE_DEPTHSTENCIL);
    EXPECT_EQ(desc.Width, 32u);
    CComPtr<IDirect3DSurface8> level = Level(target.Get(), 0);
    ASSERT_EQ(level->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Usage, D3DUSAGE_RENDERTARGET);
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);

    ASSERT_EQ(pDevice->SetRenderTarget(level.Get(), depth.Get()), D3D_OK);
    CComPtr<IDirect3DSurface8> current;
    ASSERT_EQ(pDevice->GetRenderTarget(&current), D3D_OK);
    EXPECT_EQ(current.Get(), level.Get());
    ASSERT_EQ(pDevice->GetDepthStencilSurface(&current), D3D_OK);
    EXPECT_EQ(current.Get(), depth.Get());
    // Changing the render target sets the viewport to the new target's full size, here 32 by 16
    // instead of 64 by 48.
    D3DVIEWPORT8 viewport = {};
    ASSERT_EQ(pDevice->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(viewport.Width, 32u);
    EXPECT_EQ(viewport.Height, 16u);
    // One column wider than the current target, though it would fit the back buffer.
    const D3DVIEWPORT8 tooWide = {0, 0, 33, 16, 0.0f, 1.0f};
    EXPECT_EQ(pDevice->SetViewport(&tooWide), D3DERR_INVALIDCALL);
    // Set here and read again after the target is switched back, to show that a switch leaves
    // render states alone.
    EXPECT_EQ(pDevice->SetRenderState(D3DRS_LIGHTING, FALSE), D3D_OK);

    EXPECT_EQ(
        pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, CLEARED, 1.0f, 0),
        D3D_OK);
    // The first row tells the top from the bottom; the viewport cuts.
    const D3DVIEWPORT8 right = {16, 0, 16, 16, 0.0f, 1.0f};
    ASSERT_EQ(pDevice->SetViewport(&right), D3D_OK);
    // The rectangle spans columns 0 to 23, but the viewport begins at 16, so columns 16 to 23 of
    // the first four rows take the colour. An upside-down target would show them in the last four
    // rows.
    const D3DRECT corner = {0, 0, 24, 4};
    EXPECT_EQ(pDevice->Clear(1, &corner, D3DCLEAR_TARGET, MARKED_COLOUR, 1.0f, 0), D3D_OK);
    std::vector<DWORD> expected(32 * 16, CLEARED);
    for (int y = 0; y < 4; ++y)
        for (int x = 16; x < 24; ++x)
            expected[y * 32 + x] = MARKED_COLOUR;
    ExpectTexels(ReadTexels(target.Get(), 0), expected, "render target");
    // Present shows the back buffer, whatever is drawn into.
    EXPECT_EQ(pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    // The texture is marked at this very position, so the plain colour here proves that the back
    // buffer was shown.
    EXPECT_TRUE(NearColour(ReadFrontBuffer(pDevice.Get(), 64, 48).At(20, 2), PLAIN_COLOUR));

    ASSERT_EQ(pDevice->SetRenderTarget(backBuffer.Get(), backDepth.Get()), D3D_OK);
    ASSERT_EQ(pDevice->GetRenderTarget(&current), D3D_OK);
    EXPECT_EQ(current.Get(), backBuffer.Get());
    ASSERT_EQ(pDevice->GetViewport(&viewport), D3D_OK);
    EXPECT_EQ(viewport.Width, 64u);
    EXPECT_EQ(viewport.Height, 48u);
    DWORD lighting = TRUE;
    EXPECT_EQ(pDevice->GetRenderState(D3DRS_LIGHTING, &lighting), D3D_OK);
    EXPECT_EQ(lighting, static_cast<DWORD>(FALSE));
    // Marks the corner in both directions, so the loop below would notice a flipped or shifted
    // back buffer as well as a clear that still went to the texture.
    const D3DRECT topLeft = {0, 0, 8, 8};
    EXPECT_EQ(pDevice->Clear(1, &topLeft, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, MARKED_COLOUR, 1.0f, 0),
              D3D_OK);
    EXPECT_EQ(pDevice->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    const SSurfaceImage front = ReadFrontBuffer(pDevice.Get(), 64, 48);
    ASSERT_EQ(front.pixels.size(), 64u * 48u);
    for (UINT y = 0; y < 48; ++y)
        for (UINT x = 0; x < 64; ++x)
            ASSERT_TRUE(NearColour(front.At(x, y), x < 8 && y < 8 ? MARKED_COLOUR : PLAIN_COLOUR))
                << x << "," << y;
    // The texture kept what it had.
    ExpectTexels(ReadTexels(target.Get(), 0), expected, "render target afterwards");

    // Without a depth buffer only the colour clears.
    ASSERT_EQ(pDevice->SetRenderTarget(level.Get(), nullptr), D3D_OK);
    // No depth surface is bound now, so asking for one fails and a depth clear is refused, while a
    // colour clear still works.
    EXPECT_EQ(pDevice->GetDepthStencilSurface(&current), D3DERR_NOTAVAILABLE);
    EXPECT_EQ(pDevice->Clear(0, nullptr, D3DCLEAR_ZBUFFER, CLEARED, 1.0f, 0), D3DERR_INVALIDCALL);
    EXPECT_EQ(pDevice->Clear(0, nullptr, D3DCLEAR_TARGET, PLAIN_COLOUR, 1.0f, 0), D3D_OK);
    ExpectTexels(ReadTexels(target.Get(), 0), std::vector<DWORD>(32 * 16, PLAIN_COLOUR), "without depth");
}

TEST_F(TextureTest, UpdateTextureAndCopyRectsCarryTheTexels) {
    // Five system-memory levels onto the four of the default pool's 8×8.
    CComPtr<IDirect3DTexture8> source = Create(16, 16, 0, 0, D3DFMT_A4R4G4B4, D3DPOOL_SYSTEMMEM);
    CComPtr<IDirect3DTexture8> destination = Create(8, 8, 0, 0, D3DFMT_A4R4G4B4, D3DPOOL_DEFAULT);
    ASSERT_TRUE(source && destination);
    // 8×8, 4×4, 2×2 and 1×1. The source has one level more, and levels are paired by size: level n
    // here receives level n + 1 of the source.
    ASSERT_EQ(destination->GetLevelCount(), 4u);
    const WORD colours[] = {0xF00F, 0x8F00, 0x40F0, 0x100F, 0xFFFF};
    for (UINT level = 0; level < 5; ++level) {
        const UINT side = 16 >> level;
        WriteLevel(source.Get(), level, nullptr, Pixels(std::vector<DWORD>(side * side, colours[level]), 2),
                   side * 2);
    }
    std::vector<BYTE> unread;
    // System-memory textures cannot be read back this way, so their contents are checked through
    // the destination.
    EXPECT_FALSE(ReadTextureLevel(source.Get(), 0, unread));
    ASSERT_EQ(pDevice->UpdateTexture(source.Get(), destination.Get()), D3D_OK);
    const SPackedFormat a4r4g4b4 = {D3DFMT_A4R4G4B4, 2, {12, 4}, {8, 4}, {4, 4}, {0, 4}};
    for (UINT level = 0; level < 4; ++level) {
        const UINT side = 8 >> level;
        // The source's 16 by 16 level has no counterpart, hence the + 1; copying by level number
        // instead would give the wrong colours.
        ExpectTexels(ReadTexels(destination.Get(), level),
                     std::vector<DWORD>(side * side, Decode(colours[level + 1], a4r4g4b4)), "updated");
    }
    CComPtr<IDirect3DTexture8> managed = Create(8, 8, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_MANAGED);
    CComPtr<IDirect3DTexture8> other = Create(8, 8, 1, 0, D3DFMT_A1R5G5B5, D3DPOOL_DEFAULT);
    CComPtr<IDirect3DTexture8> larger = Create(32, 32, 1, 0, D3DFMT_A4R4G4B4, D3DPOOL_DEFAULT);
    // The refusals in turn: a source outside system memory, a destination outside the default
    // pool, different formats, a destination larger than the source's top level, and no
    // destination.
    EXPECT_EQ(pDevice->UpdateTexture(managed.Get(), destination.Get()), D3DERR_INVALIDCALL);
    EXPECT_EQ(pDevice->UpdateTexture(source.Get(), managed.Get()), D3DERR_INVALIDCALL);
    EXPECT_EQ(pDevice->UpdateTexture(source.Get(), other.Get()), D3DERR_INVALIDCALL);
    EXPECT_EQ(pDevice->UpdateTexture(source.Get(), larger.Get()), D3DERR_INVALIDCALL);
    EXPECT_EQ(pDevice->UpdateTexture(source.Get(), nullptr), D3DERR_INVALIDCALL);

    // Level 0 to level 0 of a managed texture, then of a render target.
    CComPtr<IDirect3DTexture8> pattern = Create(16, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    ASSERT_TRUE(pattern);
    std::vector<DWORD> texels(16 * 8);
    // Gives each texel its own colour, so a texel copied to the wrong place is noticed. The
    // largest product, 127 * 0x010203, stays below 0x800000 and cannot reach the alpha byte.
    for (DWORD i = 0; i < texels.size(); ++i)
        texels[i] = OPAQUE | i * 0x010203;
    WriteLevel(pattern.Get(), 0, nullptr, Pixels(texels, 4), 16 * 4);
    const CComPtr<IDirect3DSurface8> from = Level(pattern.Get(), 0);
    for (D3DPOOL pool : {D3DPOOL_MANAGED, D3DPOOL_DEFAULT}) {
        CComPtr<IDirect3DTexture8> copy =
            Create(16, 8, 1, pool == D3DPOOL_DEFAULT ? D3DUSAGE_RENDERTARGET : 0, D3DFMT_A8R8G8B8, pool);
        ASSERT_TRUE(copy);
        const CComPtr<IDirect3DSurface8> to = Level(copy.Get(), 0);
        // No rectangles and a count of 0 copy the whole surface.
        ASSERT_EQ(pDevice->CopyRects(from.Get(), nullptr, 0, to.Get(), nullptr), D3D_OK);
        ExpectTexels(ReadTexels(copy.Get(), 0), texels, "whole copy");

        // One rectangle moved, one kept in its place.
        const RECT moved = {0, 0, 4, 2};
        // The 4 by 2 rectangle lands on columns 10 to 13 of rows 5 and 6. The second rectangle
        // comes with no points and so keeps its position.
        const POINT at = {10, 5};
        const RECT kept = {6, 6, 8, 8};
        CComPtr<IDirect3DTexture8> blank = Create(16, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
        const CComPtr<IDirect3DSurface8> blankLevel = Level(blank.Get(), 0);
        // Erases the whole copy made above with a fresh, zeroed texture; otherwise the kept
        // rectangle would match even if it were never copied.
        ASSERT_EQ(pDevice->CopyRects(blankLevel.Get(), nullptr, 0, to.Get(), nullptr), D3D_OK);
        ASSERT_EQ(pDevice->CopyRects(from.Get(), &moved, 1, to.Get(), &at), D3D_OK);
        ASSERT_EQ(pDevice->CopyRects(from.Get(), &kept, 1, to.Get(), nullptr), D3D_OK);
        std::vector<DWORD> expected(16 * 8, 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                expected[(5 + y) * 16 + 10 + x] = texels[y * 16 + x];
        for (int y = 6; y < 8; ++y)
            for (int x = 6; x < 8; ++x)
                expected[y * 16 + x] = texels[y * 16 + x];
        ExpectTexels(ReadTexels(copy.Get(), 0), expected,
                     pool == D3DPOOL_DEFAULT ? "into a target" : "rects");
    }

    CComPtr<IDirect3DTexture8> target =
        Create(16, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    const CComPtr<IDirect3DSurface8> targetLevel = Level(target.Get(), 0);
    const CComPtr<IDirect3DSurface8> otherFormat = Level(managed.Get(), 0);
    CComPtr<IDirect3DSurface8> image;
    ASSERT_EQ(pDevice->CreateImageSurface(16, 8, D3DFMT_A8R8G8B8, &image), D3D_OK);
    struct SCopy {
        const char* what;
        IDirect3DSurface8* source;
        RECT rect;
        IDirect3DSurface8* destination;
        POINT at;
    };
    // The rectangles fit their surfaces except where the entry is about that: 12 + 8 = 20 and 14 +
    // 4 = 18 both pass the width of 16. At 0x7FFFFFFF, adding the width overflows a signed 32-bit
    // value, so a bounds check by plain addition would be fooled. The copy onto itself does not
    // overlap and is refused all the same.
    const SCopy refused[] = {
        {"from a render target", targetLevel.Get(), {0, 0, 4, 4}, from.Get(), {0, 0}},
        {"between formats", from.Get(), {0, 0, 4, 4}, otherFormat.Get(), {0, 0}},
        {"from outside", from.Get(), {12, 0, 20, 4}, targetLevel.Get(), {0, 0}},
        {"to outside", from.Get(), {0, 0, 4, 4}, targetLevel.Get(), {14, 0}},
        {"to far outside", from.Get(), {0, 0, 4, 4}, targetLevel.Get(), {0x7FFFFFFF, 0}},
        {"onto itself", from.Get(), {0, 0, 4, 4}, from.Get(), {8, 0}},
        {"from an image surface", image.Get(), {0, 0, 4, 4}, targetLevel.Get(), {0, 0}},
        {"into an image surface", from.Get(), {0, 0, 4, 4}, image.Get(), {0, 0}},
    };
    for (const SCopy& c : refused)
        EXPECT_EQ(pDevice->CopyRects(c.source, &c.rect, 1, c.destination, &c.at), D3DERR_INVALIDCALL)
            << c.what;
    // Every rectangle is checked before any is copied.
    ASSERT_EQ(pDevice->CopyRects(from.Get(), nullptr, 0, targetLevel.Get(), nullptr), D3D_OK);
    // The first rectangle is valid and would change the texels at the top left; the second ends at
    // column 18. Unchanged texels therefore show that the first was not copied either.
    const RECT rects[] = {{4, 4, 8, 8}, {0, 0, 4, 4}};
    const POINT points[] = {{0, 0}, {14, 0}};
    EXPECT_EQ(pDevice->CopyRects(from.Get(), rects, 2, targetLevel.Get(), points), D3DERR_INVALIDCALL);
    ExpectTexels(ReadTexels(target.Get(), 0), texels, "untouched");
}

TEST_F(TextureTest, WhatCannotBeMadeOrLockedIsRefused) {
    // The size limits come from the device, so the entries that are one texel too large hold on
    // any driver.
    D3DCAPS8 caps = {};
    ASSERT_EQ(pDirect3D->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
    struct SCreation {
        const char* what;
        UINT width;
        UINT height;
        UINT levels;
        DWORD usage;
        D3DFORMAT format;
        D3DPOOL pool;
    };
    // A full chain for 256 by 64 has 9 levels, so 10 is one too many. The render target chain asks
    // for 0 levels, meaning a full chain, where a render target may have just one.
    const SCreation refused[] = {
        {"V8U8", 16, 16, 1, 0, D3DFMT_V8U8, D3DPOOL_MANAGED},
        {"L6V5U5", 16, 16, 1, 0, D3DFMT_L6V5U5, D3DPOOL_MANAGED},
        {"depth format", 16, 16, 1, 0, D3DFMT_D16, D3DPOOL_MANAGED},
        {"no width", 0, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"no height", 16, 0, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED},
        {"too wide", caps.MaxTextureWidth + 1, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"too high", 16, caps.MaxTextureHeight + 1, 1, 0, D3DFMT_R5G6B5, D3DPOOL_SYSTEMMEM},
        {"levels past 1×1", 256, 64, 10, 0, D3DFMT_DXT1, D3DPOOL_MANAGED},
        {"scratch pool", 16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SCRATCH},
        {"managed render target", 16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED},
        {"render target chain", 16, 16, 0, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT},
        {"compressed render target", 16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_DXT1, D3DPOOL_DEFAULT},
        {"depth-stencil texture", 16, 16, 1, D3DUSAGE_DEPTHSTENCIL, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT},
    };
    for (const SCreation& c : refused) {
        // Starts as null and must still be null after a refusal, so callers cannot take a failed
        // creation for a texture.
        IDirect3DTexture8* texture = nullptr;
        EXPECT_EQ(pDevice->CreateTexture(c.width, c.height, c.levels, c.usage, c.format, c.pool, &texture),
                  D3DERR_INVALIDCALL)
            << c.what;
        EXPECT_EQ(texture, nullptr) << c.what;
    }
    EXPECT_EQ(pDevice->CreateTexture(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, nullptr),
              D3DERR_INVALIDCALL);

    // The height of 6 is no multiple of 4: the second row of blocks covers just texel rows 4 and
    // 5. That makes the bottom edge case below possible.
    CComPtr<IDirect3DTexture8> texture = Create(8, 6, 1, 0, D3DFMT_DXT1, D3DPOOL_MANAGED);
    ASSERT_TRUE(texture);
    struct SLock {
        const char* what;
        UINT level;
        RECT rect;
    };
    // In a compressed level the edges of a rectangle must fall on multiples of 4 or on the level's
    // own edge, and the area must not be empty. The texture has one level, so level 1 does not
    // exist.
    const SLock badLocks[] = {
        {"outside", 0, {0, 0, 12, 4}},       {"negative", 0, {-4, 0, 4, 4}},
        {"empty", 0, {4, 0, 4, 4}},          {"reversed", 0, {4, 4, 0, 0}},
        {"within a block", 0, {2, 0, 8, 4}}, {"short of a block", 0, {0, 0, 6, 4}},
        {"missing level", 1, {0, 0, 4, 4}},
    };
    for (const SLock& lock : badLocks) {
        D3DLOCKED_RECT locked = {};
        EXPECT_EQ(texture->LockRect(lock.level, &locked, &lock.rect, 0), D3DERR_INVALIDCALL) << lock.what;
    }
    // The level's own edge ends a block.
    const RECT toTheEdge = {4, 4, 8, 6};
    D3DLOCKED_RECT locked = {};
    ASSERT_EQ(texture->LockRect(0, &locked, &toTheEdge, 0), D3D_OK);
    // The refused second lock leaves the first in force, so exactly one unlock succeeds
    // afterwards.
    EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "locked twice";
    EXPECT_EQ(texture->UnlockRect(0), D3D_OK);
    EXPECT_EQ(texture->UnlockRect(0), D3DERR_INVALIDCALL) << "not locked";
    EXPECT_EQ(texture->LockRect(0, nullptr, nullptr, 0), D3DERR_INVALIDCALL);
    CComPtr<IDirect3DTexture8> target =
        Create(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->LockRect(0, &locked, nullptr, 0), D3DERR_INVALIDCALL) << "render target";

    struct SDepthCreation {
        UINT width;
        UINT height;
        D3DFORMAT format;
        D3DMULTISAMPLE_TYPE multiSample;
    };
    // Two depth formats that are not supported, a colour format, a missing width and a multisample
    // type, each with the other arguments valid.
    const SDepthCreation badDepths[] = {
        {16, 16, D3DFMT_D15S1, D3DMULTISAMPLE_NONE},
        {16, 16, D3DFMT_D24X4S4, D3DMULTISAMPLE_NONE},
        {16, 16, D3DFMT_A8R8G8B8, D3DMULTISAMPLE_NONE},
        {0, 16, D3DFMT_D16, D3DMULTISAMPLE_NONE},
        {16, 16, D3DFMT_D16, static_cast<D3DMULTISAMPLE_TYPE>(2)},
    };
    for (const SDepthCreation& c : badDepths) {
        IDirect3DSurface8* surface = nullptr;
        EXPECT_EQ(pDevice->CreateDepthStencilSurface(c.width, c.height, c.format, c.multiSample, &surface),
                  D3DERR_INVALIDCALL)
            << c.format << " " << c.width;
        EXPECT_EQ(surface, nullptr);
    }
}

TEST_F(TextureTest, OnlyRenderTargetsOfThisDeviceAreDrawnInto) {
    CComPtr<IDirect3DTexture8> target =
        Create(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    CComPtr<IDirect3DTexture8> plain = Create(16, 16, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    CComPtr<IDirect3DSurface8> smallDepth;
    CComPtr<IDirect3DSurface8> depth;
    CComPtr<IDirect3DSurface8> image;
    // Half as wide as the 16 by 16 target but equally high, so one short side is enough for a
    // refusal.
    ASSERT_EQ(pDevice->CreateDepthStencilSurface(8, 16, D3DFMT_D16, D3DMULTISAMPLE_NONE, &smallDepth),
              D3D_OK);
    ASSERT_EQ(pDevice->CreateDepthStencilSurface(16, 16, D3DFMT_D24X8, D3DMULTISAMPLE_NONE, &depth), D3D_OK);
    ASSERT_EQ(pDevice->CreateImageSurface(16, 16, D3DFMT_A8R8G8B8, &image), D3D_OK);
    ASSERT_TRUE(target && plain);
    // Made with the same setup as the test's own device, so its surfaces are refused for their
    // owner and not for their size or format.
    CComPtr<IDirect3DDevice8> otherDevice = CreateDevice(TEXTURE_SETUP);
    ASSERT_TRUE(otherDevice);
    CComPtr<IDirect3DTexture8> othersTarget;
    ASSERT_EQ(otherDevice->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                         &othersTarget),
              D3D_OK);
    CComPtr<IDirect3DSurface8> othersBackBuffer;
    ASSERT_EQ(otherDevice->GetRenderTarget(&othersBackBuffer), D3D_OK);

    const CComPtr<IDirect3DSurface8> level = Level(target.Get(), 0);
    const CComPtr<IDirect3DSurface8> plainLevel = Level(plain.Get(), 0);
    const CComPtr<IDirect3DSurface8> othersLevel = Level(othersTarget.Get(), 0);
    struct SCase {
        const char* what;
        IDirect3DSurface8* renderTarget;
        IDirect3DSurface8* depthStencil;
    };
    // Where the render target itself is at fault, the depth surface is null or fits, so each entry
    // has a single reason to be refused.
    const SCase refused[] = {
        {"no render target", nullptr, depth.Get()},
        {"a texture that is no render target", plainLevel.Get(), nullptr},
        {"another device's render target", othersLevel.Get(), nullptr},
        {"another device's back buffer", othersBackBuffer.Get(), nullptr},
        {"an image surface", image.Get(), nullptr},
        {"a depth surface as colour", depth.Get(), nullptr},
        {"a colour surface as depth", level.Get(), level.Get()},
        {"a depth surface smaller than the target", level.Get(), smallDepth.Get()},
    };
    for (const SCase& c : refused)
        EXPECT_EQ(pDevice->SetRenderTarget(c.renderTarget, c.depthStencil), D3DERR_INVALIDCALL) << c.what;
    // A failed call must leave the current target in place; a width of 64 can only be the back
    // buffer's, as the surfaces tried above are at most 16 wide or belong to the other device.
    CComPtr<IDirect3DSurface8> current;
    ASSERT_EQ(pDevice->GetRenderTarget(&current), D3D_OK);
    D3DSURFACE_DESC desc = {};
    ASSERT_EQ(current->GetDesc(&desc), D3D_OK);
    EXPECT_EQ(desc.Width, 64u) << "still the back buffer";

    // The back buffer's own depth buffer serves a smaller target too.
    CComPtr<IDirect3DSurface8> backDepth;
    ASSERT_EQ(pDevice->GetDepthStencilSurface(&backDepth), D3D_OK);
    // A depth surface may be larger than the target, here 64 by 48 for 16 by 16, but not smaller
    // in either direction.
    EXPECT_EQ(pDevice->SetRenderTarget(level.Get(), backDepth.Get()), D3D_OK);
    EXPECT_EQ(pDevice->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_STENCIL, MARKED_COLOUR, 1.0f, 0), D3D_OK);
    ExpectTexels(ReadTexels(target.Get(), 0), std::vector<DWORD>(16 * 16, MARKED_COLOUR),
                 "with the back buffer's depth");
}

TEST_F(TextureTest, BoundTexturesAndTargetsAreHeldAndOutliveTheDevice) {
    // Asks for the full chain, so that levels 1 and 2, used below, exist.
    CComPtr<IDirect3DTexture8> texture = Create(8, 8, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    CComPtr<IDirect3DTexture8> target =
        Create(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT);
    CComPtr<IDirect3DTexture8> inMemory = Create(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM);
    ASSERT_TRUE(texture && target && inMemory);
    EXPECT_EQ(References(texture.Get()), 1u);
    {
        // A level surface counts as one reference to its texture while it is held, and has a count
        // of its own.
        CComPtr<IDirect3DSurface8> level = Level(texture.Get(), 1);
        EXPECT_EQ(References(texture.Get()), 2u);
        EXPECT_EQ(References(level.Get()), 1u);
    }
    EXPECT_EQ(References(texture.Get()), 1u);

    EXPECT_EQ(pDevice->SetTexture(0, texture.Get()), D3D_OK);
    // Bound at two stages, the texture is held twice: one reference here and two by the device
    // make 3. Unbinding stage 0 gives back exactly one.
    EXPECT_EQ(pDevice->SetTexture(7, texture.Get()), D3D_OK);
    EXPECT_EQ(pDevice->SetTexture(1, target.Get()), D3D_OK);
    EXPECT_EQ(References(texture.Get()), 3u);
    EXPECT_EQ(pDevice->SetTexture(0, nullptr), D3D_OK);
    EXPECT_EQ(References(texture.Get()), 2u);
    CForeignTexture* foreign = new CForeignTexture;
    EXPECT_EQ(pDevice->SetTexture(2, foreign), D3DERR_INVALIDCALL);
    std::vector<BYTE> bytes;
    EXPECT_FALSE(ReadTextureLevel(foreign, 0, bytes));
    // A count that falls straight to 0 shows that the refused SetTexture kept no reference. It
    // also deletes the object, which is why it is held by a raw pointer.
    EXPECT_EQ(foreign->Release(), 0u);
    EXPECT_EQ(pDevice->SetTexture(2, inMemory.Get()), D3DERR_INVALIDCALL) << "system memory";
    EXPECT_EQ(References(inMemory.Get()), 1u);
    // Stages run from 0 to 7.
    EXPECT_EQ(pDevice->SetTexture(8, texture.Get()), D3DERR_INVALIDCALL);

    CComPtr<IDirect3DSurface8> level = Level(target.Get(), 0);
    ASSERT_EQ(pDevice->SetRenderTarget(level.Get(), nullptr), D3D_OK);
    EXPECT_EQ(References(level.Get()), 2u);
    // One reference here, one from the binding at stage 1 and one from the level surface. The
    // device holds the render target through the surface, whose own count is therefore 2.
    EXPECT_EQ(References(target.Get()), 3u);
    // A reset draws into the back buffer again and unbinds every texture.
    D3DPRESENT_PARAMETERS parameters = PresentParameters(TEXTURE_SETUP);
    ASSERT_EQ(pDevice->Reset(&parameters), D3D_OK);
    EXPECT_EQ(References(level.Get()), 1u);
    // The reset gave up the binding and the target, which leaves the reference here and the one
    // from the level surface.
    EXPECT_EQ(References(target.Get()), 2u);
    EXPECT_EQ(References(texture.Get()), 1u);

    // Bound again on purpose, so the device still holds a texture and a target at the moment it is
    // destroyed and has to give both back.
    ASSERT_EQ(pDevice->SetTexture(0, texture.Get()), D3D_OK);
    ASSERT_EQ(pDevice->SetRenderTarget(level.Get(), nullptr), D3D_OK);
    IDirect3DDevice8* device = pDevice.Get();
    // A reference of its own lets the test drop the fixture's pointer first and then read the
    // final count from Release.
    device->AddRef();
    pDevice.Reset();
    // Textures hold no reference to the device: its count goes to 0 while
    // they live on and keep working.
    EXPECT_EQ(device->Release(), 0u);
    EXPECT_EQ(References(texture.Get()), 1u);
    EXPECT_EQ(References(level.Get()), 1u);
    // Level 2 of the 8 by 8 texture is 2 by 2. Locking, writing and reading it now must work
    // without the device that created it.
    FillLevel(texture.Get(), 2, 2, 2, MARKED_COLOUR);
    ExpectTexels(ReadTexels(texture.Get(), 2), std::vector<DWORD>(4, MARKED_COLOUR), "after the device");
}

}  // namespace
