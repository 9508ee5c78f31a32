/*
 * Checks the processor's basic contract: which sizes, formats and null arguments it refuses, which
 * bytes it writes for an image, and who holds the images it returns. Creation and conversion
 * signal refusal with null, saving with false. Most tests keep a result in a CRefPtr at once; the
 * last one looks at the raw pointer first, to see the count before anyone holds it.
 */
#include "outside/image/ImageProcessor.h"

#include <gtest/gtest.h>

#include "outside/image/IImage.h"
#include "tests/support/MemoryStreams.h"

namespace {

TEST(ImageProcessorTest, ImagesAreWrittenAsBottomUpTGA) {
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    CRefPtr<IImage> image = processor->CreateImage(2, 1);
    ASSERT_NE(image.Get(), nullptr);
    ASSERT_EQ(image->GetWidth(), 2);
    ASSERT_EQ(image->GetHeight(), 1);
    EXPECT_EQ(image->GetPixels()[0], 0u);  // black
    image->GetPixels()[0] = 0xFF112233;
    image->GetPixels()[1] = 0x80A0B0C0;
    CRefPtr<IDataStream> stream = new CMemFileStream;
    ASSERT_TRUE(processor->SaveTGA(stream, image));
    // Bytes 12 to 15 hold width 2 and height 1, low byte first, followed by 32 bits a pixel and 8
    // alpha bits. The top-down bit 0x20 is clear. Pixels are stored low byte first, so 0xFF112233
    // becomes 0x33 0x22 0x11 0xFF.
    const Bytes expected = {0, 0, 2, 0,  0, 0,    0,    0,    0,    0,    0,    0,    2,
                            0, 1, 0, 32, 8, 0x33, 0x22, 0x11, 0xFF, 0xC0, 0xB0, 0xA0, 0x80};
    EXPECT_EQ(StreamBytes(stream), expected);
}

TEST(ImageProcessorTest, RefusedRequests) {
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    EXPECT_EQ(processor->CreateImage(0, 10), nullptr);
    EXPECT_EQ(processor->CreateImage(10, -1), nullptr);
    EXPECT_EQ(processor->CreateImage(MAX_IMAGE_SIZE + 1, 1), nullptr);
    CRefPtr<IImage> image = processor->CreateImage(1, 1);
    CRefPtr<IDataStream> stream = new CMemFileStream;
    EXPECT_FALSE(processor->SaveTGA(nullptr, image));
    EXPECT_FALSE(processor->SaveTGA(stream, nullptr));
    // A refused save must not leave even a header behind in the stream.
    EXPECT_EQ(stream->GetSize(), 0);
}

TEST(ImageProcessorTest, OnlyThe32BitFormatMakesAnImage) {
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    CRefPtr<IImage> image = processor->CreateImageWithFormat(3, 2, IMAGE_FORMAT_32BIT);
    ASSERT_NE(image.Get(), nullptr);
    EXPECT_EQ(image->GetWidth(), 3);
    EXPECT_EQ(image->GetHeight(), 2);
    // Index 5 is the last pixel of 3x2, so this also reaches the end of the cleared buffer.
    EXPECT_EQ(image->GetPixels()[5], 0u);
    for (int format : {0, 1, 2, 4, 6, 9, -3})
        EXPECT_EQ(processor->CreateImageWithFormat(3, 2, format), nullptr) << format;
    EXPECT_EQ(processor->CreateImageWithFormat(0, 2, IMAGE_FORMAT_32BIT), nullptr);
}

TEST(ImageProcessorTest, ConversionKnowsTheThreeTextureFormats) {
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    CRefPtr<IImage> image = processor->CreateImage(2, 2);
    image->Fill(0xFF123456);
    // The format only decides whether the request is accepted; the result still has full 32-bit
    // pixels. Real R5G6B5 storage could not keep red 0x12, whose low three bits are not zero, yet
    // 0xFF123456 must come back exactly.
    for (int format : {TEXTURE_FORMAT_DXT1, TEXTURE_FORMAT_R5G6B5, TEXTURE_FORMAT_A8R8G8B8}) {
        CRefPtr<IImage> converted = processor->ConvertImage(image, format);
        ASSERT_NE(converted.Get(), nullptr) << format;
        // A conversion that changes no pixel must still return a new image.
        EXPECT_NE(converted.Get(), image.Get());
        EXPECT_EQ(converted->GetWidth(), 2);
        EXPECT_EQ(converted->GetPixels()[3], 0xFF123456u);
    }
    for (int format : {0, 2, 3, 5, 7, 10, -1})
        EXPECT_EQ(processor->ConvertImage(image, format), nullptr) << format;
    EXPECT_EQ(processor->ConvertImage(nullptr, TEXTURE_FORMAT_DXT1), nullptr);
}

// The screenshot and the movie frame run on the image the module hands out:
// the new image is unheld, its sizes and pixels are the ones asked for.
TEST(ImageProcessorTest, NewImagesComeBackUnheld) {
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    IImage* raw = processor->CreateImage(4, 3);
    ASSERT_NE(raw, nullptr);
    // The count must be zero here because the first CRefPtr adds its own reference. An image
    // returned with a count of one would never be freed by a caller that simply stores it.
    EXPECT_EQ(static_cast<CTRefCount<IImage>*>(raw)->GetRefCountWord(), 0u);
    CRefPtr<IImage> image = raw;
    IImage* copy = image->Duplicate();
    EXPECT_EQ(static_cast<CTRefCount<IImage>*>(copy)->GetRefCountWord(), 0u);
    // Holding the copy is also what frees it, when the pointer leaves scope.
    CRefPtr<IImage> held = copy;
}

}  // namespace
