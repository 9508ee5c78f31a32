#include "outside/image/ImageProcessor.h"

#include <gtest/gtest.h>

#include "outside/image/IImage.h"
#include "tests/support/MemoryStreams.h"

namespace {

TEST(ImageProcessorTest, ImagesAreWrittenAsTopDownTGA) {
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    CRefPtr<IImage> image = processor->CreateImage(2, 1);
    ASSERT_NE(image.Get(), nullptr);
    ASSERT_EQ(image->GetSizeX(), 2);
    ASSERT_EQ(image->GetSizeY(), 1);
    EXPECT_EQ(image->GetPixels()[0], 0u);  // black
    image->GetPixels()[0] = 0xFF112233;
    image->GetPixels()[1] = 0x80A0B0C0;
    CRefPtr<IDataStream> stream = new CMemFileStream;
    ASSERT_TRUE(processor->SaveTGA(stream, image));
    const Bytes expected = {0, 0, 2, 0,  0,    0,    0,    0,    0,    0,    0,    0,    2,
                            0, 1, 0, 32, 0x28, 0x33, 0x22, 0x11, 0xFF, 0xC0, 0xB0, 0xA0, 0x80};
    EXPECT_EQ(StreamBytes(stream), expected);
}

TEST(ImageProcessorTest, RefusedRequests) {
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    EXPECT_EQ(processor->CreateImage(0, 10), nullptr);
    EXPECT_EQ(processor->CreateImage(10, -1), nullptr);
    CRefPtr<IImage> image = processor->CreateImage(1, 1);
    CRefPtr<IDataStream> stream = new CMemFileStream;
    EXPECT_FALSE(processor->SaveTGA(nullptr, image));
    EXPECT_FALSE(processor->SaveTGA(stream, nullptr));
    EXPECT_EQ(stream->GetSize(), 0);
}

}  // namespace
