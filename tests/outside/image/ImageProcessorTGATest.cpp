#include "outside/image/ImageProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "outside/image/IImage.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/HeapMeter.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/TGAFiles.h"

namespace {

// Row 0: (0x10 0x20 0x30) (0x40 0x50 0x60), row 1: twice (0x70 0x80 0x90),
// as blue, green, red bytes; the 32-bit files add alpha 0x11, 0x22 and 0x33.
const std::vector<uint32_t> OPAQUE = {0xFF302010, 0xFF605040, 0xFF908070, 0xFF908070};
const std::vector<uint32_t> TRANSLUCENT = {0x11302010, 0x22605040, 0x33908070, 0x33908070};

TEST(ImageProcessorTGATest, ReadsEveryLayoutRowZeroFirst) {
    struct SCase {
        const char* name;
        Bytes file;
        const std::vector<uint32_t>& pixels;
    };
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
    for (int i = 0; i < 15; ++i)
        image->GetPixels()[i] = 0x01020304u * static_cast<uint32_t>(i + 1) ^ 0x80000000u;
    CRefPtr<IDataStream> first = new CMemFileStream;
    CRefPtr<IDataStream> second = new CMemFileStream;
    ASSERT_TRUE(processor->SaveTGA(first, image));
    ASSERT_TRUE(processor->SaveTGA(second, image));
    EXPECT_EQ(StreamBytes(first), StreamBytes(second));
    EXPECT_EQ(first->GetSize(), 18 + 15 * 4);  // uncompressed
    first->Seek(0, SEEK_ORIGIN_BASE);
    CRefPtr<IImage> read = processor->LoadTGA(first);
    ASSERT_NE(read.Get(), nullptr);
    ASSERT_EQ(read->GetWidth(), 3);
    ASSERT_EQ(read->GetHeight(), 5);
    EXPECT_EQ(std::vector<uint32_t>(read->GetPixels(), read->GetPixels() + 15),
              std::vector<uint32_t>(image->GetPixels(), image->GetPixels() + 15));
}

// A few bytes of runs may claim the largest picture: a use's bound refuses
// it before a pixel is decoded, and says so.
TEST(ImageProcessorTGATest, APictureClaimingMoreThanItsUseTakesIsRefusedUndecoded) {
    struct SCase {
        const char* name;
        int width;
        int height;
        int64_t maxPixels;
        const char* refusal;  // null: the picture loads
    };
    const SCase cases[] = {
        {"at the bound", 64, 64, 4096, nullptr},
        {"one pixel past it", 64, 64, 4095, "64 x 64 pixels refused: its use takes at most 4095"},
        {"wider than a square of it", 4097, 1, 4096, "4097 x 1 pixels refused"},
        {"the largest picture in 4 MiB", MAX_IMAGE_SIZE, MAX_IMAGE_SIZE, 1 << 20,
         "16384 x 16384 pixels refused: its use takes at most 1048576"},
    };
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = RunLengthGreyTGA(c.width, c.height, 0x40);
        const CDebugOutputCapture debug;
        const CHeapMeter meter;
        CRefPtr<IImage> image = processor->LoadTGAWithin(MemoryStream(file), c.maxPixels);
        if (c.refusal == nullptr) {
            ASSERT_NE(image.Get(), nullptr);
            EXPECT_EQ(image->GetPixels()[c.width * c.height - 1], 0xFF404040u);
            EXPECT_EQ(debug.Text(), "");
            continue;
        }
        EXPECT_EQ(image.Get(), nullptr);
        EXPECT_NE(debug.Text().find(c.refusal), std::string::npos) << debug.Text();
        // The file is read whole, nothing more.
        if (CHeapMeter::IsAvailable())
            EXPECT_LT(meter.Peak(), 3 * static_cast<int64_t>(file.size()) + 0x10000);
    }
    // Without a bound of its use a picture may reach the largest size.
    CRefPtr<IImage> image = processor->LoadTGA(MemoryStream(RunLengthGreyTGA(4097, 1, 0x40)));
    ASSERT_NE(image.Get(), nullptr);
    EXPECT_EQ(image->GetWidth(), 4097);
}

// A stream that takes only so many bytes.
class CShortStream : public CMemFileStream {
public:
    explicit CShortStream(int room) : nRoom(room) {}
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
    for (int room : {0, 10, 18, 18 + 63}) {
        CRefPtr<IDataStream> stream = new CShortStream(room);
        EXPECT_FALSE(processor->SaveTGA(stream, image)) << room;
    }
    CRefPtr<IDataStream> stream = new CShortStream(18 + 64);
    EXPECT_TRUE(processor->SaveTGA(stream, image));
}

}  // namespace
