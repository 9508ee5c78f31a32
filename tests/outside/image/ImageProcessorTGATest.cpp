/*
 * Checks reading and writing of TGA files in memory. Hand-written files in eight layouts must load
 * into the same top-down pixel order, and saved images must load back unchanged. CShortStream then
 * cuts the output off at chosen lengths, which shows whether SaveTGA notices an incomplete write.
 */
#include "outside/image/ImageProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "outside/image/IImage.h"
#include "tests/support/MemoryStreams.h"

namespace {

// Row 0: (0x10 0x20 0x30) (0x40 0x50 0x60), row 1: twice (0x70 0x80 0x90),
// as blue, green, red bytes; the 32-bit files add alpha 0x11, 0x22 and 0x33.
const std::vector<uint32_t> OPAQUE = {0xFF302010, 0xFF605040, 0xFF908070, 0xFF908070};
// The fourth byte of a 32-bit pixel becomes the alpha, the top byte of the value: 0x10 0x20 0x30
// 0x11 reads as 0x11302010. A 24-bit pixel has no such byte and gets 0xFF.
const std::vector<uint32_t> TRANSLUCENT = {0x11302010, 0x22605040, 0x33908070, 0x33908070};

TEST(ImageProcessorTGATest, ReadsEveryLayoutRowZeroFirst) {
    struct SCase {
        const char* name;
        Bytes file;
        // Refers to one of the two lists above without copying it, so a case must name a list that
        // outlives it.
        const std::vector<uint32_t>& pixels;
    };
    // Each file has an 18-byte header. Its third byte is 2 for plain and 10 for run-length data,
    // and bit 0x20 of its last byte means that the top row is stored first. The low four bits
    // there count the alpha bits, 8 in the 32-bit files. In the packed data 0x01 precedes two
    // literal pixels, while 0x81 repeats the one pixel after it twice. The equal pixels of row 1
    // exist to give such a run.
    const SCase cases[] = {
        {"24-bit plain top-down",
         {0,    0,    2,    0,    0,    0,    0,    0,    0,    0,    0,    0,   2, 0, 2, 0, 24, 0x20,  //
          0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0x70, 0x80, 0x90},
         OPAQUE},
        {"24-bit plain bottom-up",
         {0,    0,    2,    0,    0,    0,    0,    0,    0,    0,    0,    0,   2, 0, 2, 0, 24, 0x00,  //
          0x70, 0x80, 0x90, 0x70, 0x80, 0x90, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60},
         OPAQUE},
        {"32-bit plain top-down",
         {0,    0,    2,    0,    0,    0,    0,    0,    0,    0,    0,    0,    2,    0,    2,    0,
          32,   0x28,  //
          0x10, 0x20, 0x30, 0x11, 0x40, 0x50, 0x60, 0x22, 0x70, 0x80, 0x90, 0x33, 0x70, 0x80, 0x90, 0x33},
         TRANSLUCENT},
        {"32-bit plain bottom-up",
         {0,    0,    2,    0,    0,    0,    0,    0,    0,    0,    0,    0,    2,    0,    2,    0,
          32,   0x08,  //
          0x70, 0x80, 0x90, 0x33, 0x70, 0x80, 0x90, 0x33, 0x10, 0x20, 0x30, 0x11, 0x40, 0x50, 0x60, 0x22},
         TRANSLUCENT},
        {"24-bit RLE top-down",
         {0,    0,    10,   0,    0,    0,    0,    0,    0,    0,    0,   0, 2, 0, 2, 0, 24, 0x20,  //
          0x01, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x81, 0x70, 0x80, 0x90},
         OPAQUE},
        {"24-bit RLE bottom-up",
         {0,    0,    10,   0,    0,    0,    0,    0,    0,    0,    0,   0, 2, 0, 2, 0, 24, 0x00,  //
          0x81, 0x70, 0x80, 0x90, 0x01, 0x10, 0x20, 0x30, 0x40, 0x50, 0x60},
         OPAQUE},
        {"32-bit RLE top-down",
         {0,    0,    10,   0,    0,    0,    0,    0,    0,    0,    0,    0,    2,    0,
          2,    0,    32,   0x28,  //
          0x01, 0x10, 0x20, 0x30, 0x11, 0x40, 0x50, 0x60, 0x22, 0x81, 0x70, 0x80, 0x90, 0x33},
         TRANSLUCENT},
        {"32-bit RLE bottom-up",
         {0,    0,    10,   0,    0,    0,    0,    0,    0,    0,    0,    0,    2,    0,
          2,    0,    32,   0x08,  //
          0x81, 0x70, 0x80, 0x90, 0x33, 0x01, 0x10, 0x20, 0x30, 0x11, 0x40, 0x50, 0x60, 0x22},
         TRANSLUCENT},
    };
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    for (const SCase& c : cases) {
        // Each case reads from a new stream, so a loader that stops early or reads too far cannot
        // disturb the next one.
        CRefPtr<IImage> image = processor->LoadTGA(MemoryStream(c.file));
        ASSERT_NE(image.Get(), nullptr) << c.name;
        ASSERT_EQ(image->GetWidth(), 2) << c.name;
        ASSERT_EQ(image->GetHeight(), 2) << c.name;
        EXPECT_EQ(std::vector<uint32_t>(image->GetPixels(), image->GetPixels() + 4), c.pixels) << c.name;
    }
}

TEST(ImageProcessorTGATest, WrittenFilesReadBackAndAreAlwaysTheSame) {
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    CRefPtr<IImage> image = processor->CreateImage(3, 5);
    // The pixels all differ, from 0x81020304 for the first to 0x8F1E2D3C for the last, and so do
    // their alphas. Swapped rows, columns or channels therefore cannot go unnoticed, and the
    // unequal sides expose exchanged sizes.
    for (int i = 0; i < 15; ++i)
        image->GetPixels()[i] = 0x01020304u * static_cast<uint32_t>(i + 1) ^ 0x80000000u;
    CRefPtr<IDataStream> first = new CMemFileStream;
    CRefPtr<IDataStream> second = new CMemFileStream;
    ASSERT_TRUE(processor->SaveTGA(first, image));
    ASSERT_TRUE(processor->SaveTGA(second, image));
    // Equal bytes from two saves mean that nothing variable, such as a time or an unset header
    // byte, gets into the file.
    EXPECT_EQ(StreamBytes(first), StreamBytes(second));
    EXPECT_EQ(first->GetSize(), 18 + 15 * 4);  // uncompressed
    // Saving has moved the stream's position past the data, so it must go back to the start before
    // the header can be read.
    first->Seek(0, SEEK_ORIGIN_BASE);
    CRefPtr<IImage> read = processor->LoadTGA(first);
    ASSERT_NE(read.Get(), nullptr);
    ASSERT_EQ(read->GetWidth(), 3);
    ASSERT_EQ(read->GetHeight(), 5);
    EXPECT_EQ(std::vector<uint32_t>(read->GetPixels(), read->GetPixels() + 15),
              std::vector<uint32_t>(image->GetPixels(), image->GetPixels() + 15));
}

// A stream that takes only so many bytes.
class CShortStream : public CMemFileStream {
public:
    // The room is a total for the stream's whole life, not a limit for each write.
    explicit CShortStream(int room) : nRoom(room) {}
    // Takes what still fits and reports the base class's result for that shortened length. With
    // room 10, a write of 18 bytes stores 10 and a later write stores 0.
    int Write(const void* src, int length) override {
        const int taken = std::min(length, nRoom);
        nRoom -= taken;
        return CMemFileStream::Write(src, taken);
    }

private:
    int nRoom;
};

TEST(ImageProcessorTGATest, SavingIsFalseWhenTheStreamTakesLess) {
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    CRefPtr<IImage> image = processor->CreateImage(4, 4);
    // The limits stop the file before its first byte, inside the header, right after the header,
    // and one byte short of the 4 * 4 * 4 = 64 pixel bytes.
    for (int room : {0, 10, 18, 18 + 63}) {
        CRefPtr<IDataStream> stream = new CShortStream(room);
        EXPECT_FALSE(processor->SaveTGA(stream, image)) << room;
    }
    // Exactly enough room must succeed, which shows that the failures above come from the missing
    // bytes alone.
    CRefPtr<IDataStream> stream = new CShortStream(18 + 64);
    EXPECT_TRUE(processor->SaveTGA(stream, image));
}

}  // namespace
