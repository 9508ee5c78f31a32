/*
 * Tests the DDS path in both directions, and the refusal of damaged DDS and TGA files. Images are
 * converted, saved to a memory stream and loaded again, which shows what a format keeps but not
 * whether writer and reader share a mistake. For that reason other tests read header fields at
 * fixed offsets, or load files that DDSFile puts together byte by byte. Pixels are compared as
 * 0xAARRGGBB values, a whole level at a time. Refusal shows as null from the loaders, false from
 * SaveDDS and an empty optional from EncodeDDS.
 */
#include "outside/image/ImageProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "outside/image/DDSWriter.h"
#include "outside/image/IImage.h"
#include "outside/image/IMultiLevelImage.h"
#include "tests/support/MemoryStreams.h"

namespace {

constexpr uint32_t DXT1 = 0x31545844;  // "DXT1"

// Stores the low byte first, whatever the machine's own order: 0x1007 becomes 07 10 00 00. The
// buffer must already reach at + 4, as nothing here makes it grow.
void PutDword(Bytes& bytes, size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t GetDword(const Bytes& bytes, size_t at) {
    // Bytes widen to int before the shift. A top byte of 0x80 or more would reach the sign bit
    // there, so that one is made unsigned first.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// The part of a DDS header that says how pixels are stored. DDSFile writes the members in this
// order from offset 80 on, four bytes each, which puts the masks at 92 to 104.
struct SPixelFormat {
    uint32_t flags;
    uint32_t fourCC;
    uint32_t bits;
    uint32_t masks[4];  // red, green, blue, alpha
};

// Flag 0x4 says that the FourCC decides and leaves bits and masks at 0. 0x40 says that the masks
// decide, and 0x41 that the alpha mask counts too.
const SPixelFormat FORMAT_DXT1 = {0x4, DXT1, 0, {}};
const SPixelFormat FORMAT_A8R8G8B8 = {0x41, 0, 32, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}};
const SPixelFormat FORMAT_A1R5G5B5 = {0x41, 0, 16, {0x7C00, 0x3E0, 0x1F, 0x8000}};
const SPixelFormat FORMAT_A4R4G4B4 = {0x41, 0, 16, {0xF00, 0xF0, 0xF, 0xF000}};
const SPixelFormat FORMAT_R5G6B5 = {0x40, 0, 16, {0xF800, 0x7E0, 0x1F, 0}};

SPixelFormat FourCCFormat(const char* code) {
    // The first character lands in the low byte, so that it comes first in the file. The code must
    // have at least four characters.
    return {0x4, static_cast<uint32_t>(code[0] | code[1] << 8 | code[2] << 16 | code[3] << 24), 0, {}};
}

// A DDS file of our own making: the header a reader needs, then the body.
Bytes DDSFile(uint32_t width, uint32_t height, uint32_t mips, const SPixelFormat& format, const Bytes& body) {
    // Sized at once, since GCC cannot bound the range that an insert moves
    // after it reallocates.
    constexpr size_t HEADER_SIZE = 128;
    // Whatever is not set below stays 0, the pitch at offset 20 among it.
    Bytes file(HEADER_SIZE + body.size(), 0);
    file[0] = 'D', file[1] = 'D', file[2] = 'S', file[3] = ' ';
    PutDword(file, 4, 124);
    // These flags leave out 0x20000, the one that declares the mip count valid. A file with three
    // levels made here still has to load with three, so the reader must go by the count itself.
    PutDword(file, 8, 0x1007);
    PutDword(file, 12, height);
    PutDword(file, 16, width);
    PutDword(file, 28, mips);
    // Offsets count from the start of the file and so include the four bytes of the magic: the
    // pixel format sits at 76, with its own size of 32 first.
    PutDword(file, 76, 32);
    PutDword(file, 80, format.flags);
    PutDword(file, 84, format.fourCC);
    PutDword(file, 88, format.bits);
    for (size_t i = 0; i < 4; ++i)
        PutDword(file, 92 + 4 * i, format.masks[i]);
    PutDword(file, 108, 0x1000);
    std::copy(body.begin(), body.end(), file.begin() + HEADER_SIZE);
    return file;
}

std::vector<uint32_t> LevelPixels(IMultiLevelImage* image, int level) {
    // The level must exist, since the image gives null for one it does not have. The pixels are
    // copied, so the list outlives the image.
    const uint32_t* pixels = image->GetLevelPixels(level);
    return std::vector<uint32_t>(pixels, pixels + image->GetLevelWidth(level) * image->GetLevelHeight(level));
}

// The file SaveDDS writes for the image converted to the format.
Bytes SavedDDS(IImageProcessor* processor, IImage* image, int format) {
    CRefPtr<IImage> converted = processor->ConvertImage(image, format);
    CRefPtr<IDataStream> stream = new CMemFileStream;
    // ASSERT would need a function that returns void, so a failed save is noted and the bytes
    // written so far are returned.
    EXPECT_TRUE(processor->SaveDDS(stream, converted)) << format;
    return StreamBytes(stream);
}

// Gives null when the processor refuses the file, so callers check before they use the image.
CRefPtr<IMultiLevelImage> Load(IImageProcessor* processor, const Bytes& file) {
    return processor->LoadTexture(MemoryStream(file));
}

TEST(ImageProcessorDDSTest, HeaderFieldsSitAtTheirOffsets) {
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    // Neither side is a multiple of four, so DXT1 has to round up to 2 by 1 blocks of 8 bytes. The
    // 16-bit rows are 10 bytes long and must not be padded: the body is 30 bytes.
    CRefPtr<IImage> image = processor->CreateImage(5, 3);
    struct SCase {
        int format;
        size_t bodyBytes;
        std::vector<std::pair<size_t, uint32_t>> fields;  // offset, value
    };
    // The field at 20 changes its meaning with the format: the size of the whole level for DXT1
    // (16), the bytes of one row otherwise (5 * 2 = 10, 5 * 4 = 20). The flags at 8 say which:
    // 0x80000 for the size, 0x8 for the row, so 0x1007 + 0x8 + 0x20000 = 0x2100F.
    const SCase cases[] = {
        {TEXTURE_FORMAT_DXT1, 2 * 1 * 8, {{80, 0x4}, {84, DXT1}, {88, 0}, {20, 16}, {8, 0x81007 | 0x20000}}},
        {TEXTURE_FORMAT_R5G6B5,
         5 * 3 * 2,
         {{80, 0x40},
          {84, 0},
          {88, 16},
          {92, 0xF800},
          {96, 0x7E0},
          {100, 0x1F},
          {104, 0},
          {20, 10},
          {8, 0x2100F}}},
        {TEXTURE_FORMAT_A8R8G8B8,
         5 * 3 * 4,
         {{80, 0x41},
          {84, 0},
          {88, 32},
          {92, 0xFF0000},
          {96, 0xFF00},
          {100, 0xFF},
          {104, 0xFF000000},
          {20, 20},
          {8, 0x2100F}}},
    };
    for (const SCase& c : cases) {
        const Bytes file = SavedDDS(processor, image, c.format);
        ASSERT_EQ(file.size(), 128 + c.bodyBytes) << c.format;
        EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "DDS ");
        EXPECT_EQ(GetDword(file, 4), 124u);
        EXPECT_EQ(GetDword(file, 12), 3u);  // height
        EXPECT_EQ(GetDword(file, 16), 5u);  // width
        EXPECT_EQ(GetDword(file, 28), 1u);  // one level
        EXPECT_EQ(GetDword(file, 76), 32u);
        EXPECT_EQ(GetDword(file, 108), 0x1000u);
        for (const auto& [offset, value] : c.fields)
            EXPECT_EQ(GetDword(file, offset), value) << c.format << " at " << offset;
    }
}

TEST(ImageProcessorDDSTest, ExactFormatsRoundTripExactly) {
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    // Colours that five and six bits hold: their bits repeated to eight.
    const std::vector<uint32_t> r5g6b5 = {0xFF080C10, 0xFFFFA252, 0xFF000000,
                                          0xFFFFFFFF, 0xFF848284, 0xFF214121};
    // Partly and fully clear pixels are in the list, so that colour scaled by alpha on the way
    // would show.
    const std::vector<uint32_t> a8r8g8b8 = {0x00000000, 0x12345678, 0xFFFFFFFF,
                                            0x80FF0001, 0x7F010203, 0xC0DEC0DE};
    for (const auto& [format, pixels] :
         {std::pair{TEXTURE_FORMAT_R5G6B5, r5g6b5}, std::pair{TEXTURE_FORMAT_A8R8G8B8, a8r8g8b8}}) {
        CRefPtr<IImage> image = processor->CreateImage(3, 2);
        std::copy(pixels.begin(), pixels.end(), image->GetPixels());
        CRefPtr<IMultiLevelImage> read = Load(processor, SavedDDS(processor, image, format));
        ASSERT_NE(read.Get(), nullptr) << format;
        ASSERT_EQ(read->GetLevelCount(), 1);
        ASSERT_EQ(read->GetLevelWidth(0), 3);
        ASSERT_EQ(read->GetLevelHeight(0), 2);
        EXPECT_EQ(LevelPixels(read, 0), pixels) << format;
    }
}

TEST(ImageProcessorDDSTest, SolidColourRoundTripsThroughDXT1) {
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    // A DXT1 block stores its end colours in 5, 6 and 5 bits, so only colours that fit those come
    // back exactly. When both ends are equal, index 3 means clear black, so the encoder must not
    // use it for these opaque pixels.
    for (uint32_t colour : {0xFF080C10u, 0xFFFFA252u, 0xFF000000u, 0xFFFFFFFFu}) {
        CRefPtr<IImage> image = processor->CreateImage(4, 4);
        image->Fill(colour);
        CRefPtr<IMultiLevelImage> read = Load(processor, SavedDDS(processor, image, TEXTURE_FORMAT_DXT1));
        ASSERT_NE(read.Get(), nullptr);
        EXPECT_EQ(LevelPixels(read, 0), std::vector<uint32_t>(16, colour)) << std::hex << colour;
    }
}

TEST(ImageProcessorDDSTest, DXT1GradientDecodesClose) {
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    // From (16, 64, 240) on the left to (240, 192, 16) on the right.
    CRefPtr<IImage> image = processor->CreateImage(16, 8);
    for (int y = 0; y < 8; ++y) {
        // The last column, x = 15, is (226, 184, 30). Across the four pixels of a block the colour
        // changes in even steps, which suits the four evenly spaced colours that a DXT1 block can
        // offer.
        for (int x = 0; x < 16; ++x)
            image->GetPixels()[y * 16 + x] = 0xFF000000u | static_cast<uint32_t>(16 + x * 14) << 16 |
                                             static_cast<uint32_t>(64 + x * 8) << 8 |
                                             static_cast<uint32_t>(240 - x * 14);
    }
    const Bytes file = SavedDDS(processor, image, TEXTURE_FORMAT_DXT1);
    EXPECT_EQ(file, SavedDDS(processor, image, TEXTURE_FORMAT_DXT1));  // always the same bytes
    CRefPtr<IMultiLevelImage> read = Load(processor, file);
    ASSERT_NE(read.Get(), nullptr);
    const std::vector<uint32_t> pixels = LevelPixels(read, 0);
    for (size_t i = 0; i < pixels.size(); ++i) {
        // Goes through blue, green, red and alpha. Five-bit values lie about 8 apart once widened
        // to eight bits, so the limit leaves room for rounding but not for a wrong index.
        for (int shift = 0; shift < 32; shift += 8) {
            // Made int before the subtraction, which would wrap around in unsigned numbers.
            const int want = static_cast<int>(image->GetPixels()[i] >> shift & 0xFF);
            const int got = static_cast<int>(pixels[i] >> shift & 0xFF);
            EXPECT_LE(std::abs(want - got), 8) << "pixel " << i << " shift " << shift;
        }
    }
}

TEST(ImageProcessorDDSTest, TheThreeMinimapFormatsLoadBack) {
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    CRefPtr<IImage> image = processor->CreateImage(8, 4);
    image->Fill(0xFFFFFFFF);
    for (int format : {TEXTURE_FORMAT_DXT1, TEXTURE_FORMAT_R5G6B5, TEXTURE_FORMAT_A8R8G8B8}) {
        CRefPtr<IMultiLevelImage> read = Load(processor, SavedDDS(processor, image, format));
        ASSERT_NE(read.Get(), nullptr) << format;
        EXPECT_EQ(read->GetLevelCount(), 1);
        EXPECT_EQ(read->GetLevelWidth(0), 8);
        EXPECT_EQ(read->GetLevelHeight(0), 4);
        EXPECT_EQ(LevelPixels(read, 0), std::vector<uint32_t>(32, 0xFFFFFFFF)) << format;
        // Asking for a level outside the image is allowed: it gives null pixels and width 0, for a
        // negative level as well.
        EXPECT_EQ(read->GetLevelPixels(1), nullptr);
        EXPECT_EQ(read->GetLevelWidth(-1), 0);
    }
    CRefPtr<IDataStream> stream = new CMemFileStream;
    // SaveDDS takes an image only after ConvertImage has given it a format, and refuses before it
    // has written anything.
    EXPECT_FALSE(processor->SaveDDS(stream, image));  // not converted
    EXPECT_EQ(stream->GetSize(), 0);
}

// A whole chain written by the DDS writer reads back level by level: 8x4
// down to 1x1, each level of its own colour, which every format keeps exactly.
TEST(ImageProcessorDDSTest, WrittenMipChainsReadBackLevelByLevel) {
    const uint32_t colours[] = {0xFF080C10, 0xFFFFA252, 0xFF000000, 0xFFFFFFFF};
    std::vector<std::vector<uint32_t>> pixels;
    pixels.reserve(4);  // the levels look into them
    std::vector<SDDSLevel> levels;
    for (int level = 0; level < 4; ++level) {
        // Each side halves on its own and stops at 1, so 8x4 goes to 4x2, 2x1 and then 1x1, where
        // 4 >> 3 alone would give a height of 0. In DXT1 the three small levels still take a whole
        // block each.
        const int width = std::max(1, 8 >> level);
        const int height = std::max(1, 4 >> level);
        pixels.emplace_back(static_cast<size_t>(width * height), colours[level]);
        levels.push_back({width, height, pixels.back()});
    }
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    for (int format : {TEXTURE_FORMAT_DXT1, TEXTURE_FORMAT_R5G6B5, TEXTURE_FORMAT_A8R8G8B8}) {
        const std::optional<Bytes> file = NImageFiles::EncodeDDS(format, levels);
        ASSERT_TRUE(file.has_value()) << format;
        EXPECT_EQ(GetDword(*file, 28), 4u) << format;                 // mip count
        EXPECT_EQ(GetDword(*file, 8) & 0x20000, 0x20000u) << format;  // the count is valid
        // 0x401008 is 0x1000 for a texture, as in the file of one level, with 0x400000 for mipmaps
        // and 0x8 for more than one surface.
        EXPECT_EQ(GetDword(*file, 108), 0x401008u) << format;         // a complex, mipmapped texture
        CRefPtr<IMultiLevelImage> read = Load(processor, *file);
        ASSERT_NE(read.Get(), nullptr) << format;
        ASSERT_EQ(read->GetLevelCount(), 4) << format;
        for (int level = 0; level < 4; ++level) {
            EXPECT_EQ(read->GetLevelWidth(level), levels[static_cast<size_t>(level)].width);
            EXPECT_EQ(read->GetLevelHeight(level), levels[static_cast<size_t>(level)].height);
            EXPECT_EQ(LevelPixels(read, level), pixels[static_cast<size_t>(level)]) << format << " " << level;
        }
    }
}

TEST(ImageProcessorDDSTest, TheWriterRefusesWhatIsNotAMipChain) {
    // One pixel more than 16384, so that the level of 16385 by 1 has all its pixels and can only
    // be refused for its width.
    const std::vector<uint32_t> pixels(16384 + 1, 0xFF000000);
    auto level = [&](int width, int height) {
        return SDDSLevel{width, height, std::span(pixels).first(static_cast<size_t>(width * height))};
    };
    struct SCase {
        const char* name;
        int format;
        std::vector<SDDSLevel> levels;
    };
    // Each case breaks one rule. A chain may stop early but must halve at every step: 4x2 has to
    // be followed by 2x1, and nothing may follow 1x1. The last case offers 7 pixels where 4 by 2
    // needs 8.
    const SCase cases[] = {
        {"no format", 0, {level(4, 2)}},
        {"another code", 5, {level(4, 2)}},
        {"no level", TEXTURE_FORMAT_A8R8G8B8, {}},
        {"width 0", TEXTURE_FORMAT_A8R8G8B8, {level(0, 2)}},
        {"width 16385", TEXTURE_FORMAT_A8R8G8B8, {level(16385, 1)}},
        {"second level not halved", TEXTURE_FORMAT_A8R8G8B8, {level(4, 2), level(4, 2)}},
        {"level below 1 by 1", TEXTURE_FORMAT_DXT1, {level(2, 1), level(1, 1), level(1, 1)}},
        {"pixels short", TEXTURE_FORMAT_R5G6B5, {{4, 2, std::span(pixels).first(7)}}},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(NImageFiles::EncodeDDS(c.format, c.levels), std::nullopt) << c.name;
    // The same chain as the refused one without its extra 1x1 level, which shows that the extra
    // level was the reason.
    EXPECT_TRUE(NImageFiles::EncodeDDS(TEXTURE_FORMAT_DXT1, std::vector{level(2, 1), level(1, 1)}));
}

// One pixel of each stored format, and every stored level.
TEST(ImageProcessorDDSTest, DecodesEachStoredFormatAndEveryLevel) {
    // A block of one colour: colour 0 is red (0xF800), every index 0.
    const Bytes red = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
    // Four bits of alpha for each pixel, widened by repeating them: 8 becomes 0x88.
    const Bytes explicitAlpha = {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88};
    // Two end values and then the indices. Index 0 picks the first end, so the alpha is 0x40.
    const Bytes interpolatedAlpha = {0x40, 0x10, 0, 0, 0, 0, 0, 0};
    // The alpha block comes before the colour block in DXT2 to DXT5.
    auto concat = [](Bytes a, const Bytes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct SCase {
        const char* name;
        SPixelFormat format;
        Bytes body;
        uint32_t pixel;
    };
    // Pixels are stored low byte first: 0x3F, 0x81 is 0x813F, with alpha 8, red 1, green 3 and
    // blue F, which widens to 0x881133FF. DXT2 and DXT4 expect the same pixels as DXT3 and DXT5,
    // so the reader must not divide the colour by its alpha. A clear pixel keeps its colour, as
    // 0x7C00 shows.
    const SCase cases[] = {
        {"DXT1", FORMAT_DXT1, red, 0xFFFF0000},
        {"DXT2", FourCCFormat("DXT2"), concat(explicitAlpha, red), 0x88FF0000},
        {"DXT3", FourCCFormat("DXT3"), concat(explicitAlpha, red), 0x88FF0000},
        {"DXT4", FourCCFormat("DXT4"), concat(interpolatedAlpha, red), 0x40FF0000},
        {"DXT5", FourCCFormat("DXT5"), concat(interpolatedAlpha, red), 0x40FF0000},
        {"A8R8G8B8", FORMAT_A8R8G8B8, {0x03, 0x02, 0x01, 0x80}, 0x80010203},
        {"A1R5G5B5", FORMAT_A1R5G5B5, {0x1F, 0x80}, 0xFF0000FF},
        {"A1R5G5B5 clear", FORMAT_A1R5G5B5, {0x00, 0x7C}, 0x00FF0000},
        {"A4R4G4B4", FORMAT_A4R4G4B4, {0x3F, 0x81}, 0x881133FF},
        {"R5G6B5", FORMAT_R5G6B5, {0xE0, 0x07}, 0xFF00FF00},
    };
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    for (const SCase& c : cases) {
        // Even a 1 by 1 image takes a whole block in the DXT formats, so those bodies are 8 or 16
        // bytes long.
        CRefPtr<IMultiLevelImage> read = Load(processor, DDSFile(1, 1, 1, c.format, c.body));
        ASSERT_NE(read.Get(), nullptr) << c.name;
        EXPECT_EQ(LevelPixels(read, 0), std::vector<uint32_t>{c.pixel}) << c.name;
    }
    // 4x2, 2x1 and 1x1, each level its own colour.
    Bytes body;
    for (uint8_t level = 0; level < 3; ++level) {
        // 8, 2 and 1 pixels, in the order blue, green, red, alpha. Level 2 therefore reads as
        // 0xFF020202, and a reader that starts a level at the wrong place meets another level's
        // colour.
        for (int i = 0; i < (level == 0 ? 8 : level == 1 ? 2 : 1); ++i)
            body.insert(body.end(), {level, level, level, 0xFF});
    }
    CRefPtr<IMultiLevelImage> read = Load(processor, DDSFile(4, 2, 3, FORMAT_A8R8G8B8, body));
    ASSERT_NE(read.Get(), nullptr);
    ASSERT_EQ(read->GetLevelCount(), 3);
    for (int level = 0; level < 3; ++level) {
        EXPECT_EQ(read->GetLevelWidth(level), 4 >> level);
        EXPECT_EQ(read->GetLevelHeight(level), std::max(1, 2 >> level));
        EXPECT_EQ(LevelPixels(read, level),
                  std::vector<uint32_t>(static_cast<size_t>((4 >> level) * std::max(1, 2 >> level)),
                                        0xFF000000u | 0x010101u * static_cast<uint32_t>(level)))
            << level;
    }
}

// Damaged files give nothing, whichever reader gets them.
TEST(ImageProcessorDDSTest, DamagedFilesAreRefused) {
    const Bytes pixel4x4(64, 0x40);
    const Bytes good = DDSFile(4, 4, 1, FORMAT_A8R8G8B8, pixel4x4);
    // Changes four bytes of a copy, so that each case differs from a file that loads in one field
    // alone.
    auto patched = [&](size_t at, uint32_t value) {
        Bytes file = good;
        PutDword(file, at, value);
        return file;
    };
    // An 18-byte header and two pixels of three bytes. The type sits at 2, the width at 12, the
    // height at 14 and the bits per pixel at 16.
    const Bytes goodTGA = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0x20, 1, 2, 3, 4, 5, 6};
    auto patchedTGA = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes file = goodTGA;
        std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<ptrdiff_t>(at));
        return file;
    };
    struct SCase {
        const char* name;
        bool texture;
        Bytes file;
    };
    // Some cases rest on sums. Two levels of 4x4 need 64 + 16 bytes where 64 are there, and 4x4
    // has three levels at most. With type 10 the first pixel byte, 1, opens a packet of two plain
    // pixels, which needs 6 bytes where 5 are left.
    const SCase cases[] = {
        {"DDS bad magic", true, patched(0, 0x20534444 + 1)},
        {"DDS header size", true, patched(4, 120)},
        {"DDS truncated header", true, Bytes(good.begin(), good.begin() + 100)},
        {"DDS truncated level", true, Bytes(good.begin(), good.end() - 1)},
        {"DDS truncated second level", true, patched(28, 2)},
        {"DDS mip count 40", true, patched(28, 40)},
        {"DDS mip count 4 of 4x4", true, patched(28, 4)},
        {"DDS unknown FourCC", true, DDSFile(4, 4, 1, FourCCFormat("DX10"), Bytes(64, 0))},
        {"DDS unknown masks", true, patched(92, 0xFF)},
        {"DDS width 0", true, patched(16, 0)},
        {"DDS width 65536", true, patched(16, 65536)},
        {"DDS height 16385", true, patched(12, 16385)},
        {"DDS empty", true, {}},
        {"TGA bad image type", false, patchedTGA(2, {5})},
        {"TGA truncated header", false, Bytes(goodTGA.begin(), goodTGA.begin() + 12)},
        {"TGA truncated pixels", false, Bytes(goodTGA.begin(), goodTGA.end() - 1)},
        {"TGA truncated RLE", false, patchedTGA(2, {10})},
        {"TGA width 0", false, patchedTGA(12, {0, 0})},
        {"TGA width 65535", false, patchedTGA(12, {0xFF, 0xFF})},
        {"TGA empty", false, {}},
    };
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    // Both unchanged files have to load first, or the refusals below would prove nothing about the
    // damage.
    ASSERT_NE(Load(processor, good).Get(), nullptr);
    CRefPtr<IImage> goodImage = processor->LoadTGA(MemoryStream(goodTGA));
    ASSERT_NE(goodImage.Get(), nullptr);
    for (const SCase& c : cases) {
        if (c.texture)
            EXPECT_EQ(Load(processor, c.file).Get(), nullptr) << c.name;
        else
            EXPECT_EQ(processor->LoadTGA(MemoryStream(c.file)), nullptr) << c.name;
    }
    // A missing stream is refused in the same way as a damaged file.
    EXPECT_EQ(processor->LoadTexture(nullptr), nullptr);
    EXPECT_EQ(processor->LoadTGA(nullptr), nullptr);
}

}  // namespace
