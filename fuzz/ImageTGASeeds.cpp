// Writes the starting corpus of the TGA fuzz target into the folder given as
// the only argument: images of a few sizes as the processor writes them,
// run-length files whose few bytes claim more pixels than a small use takes
// or exactly as many, and a header one byte short.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "outside/image/IImage.h"
#include "outside/image/ImageProcessor.h"
#include "tests/support/TGAFiles.h"

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    const int sizes[][2] = {{1, 1}, {3, 2}, {8, 5}};
    for (const auto& size : sizes) {
        CRefPtr<IImage> image = processor->CreateImage(size[0], size[1]);
        for (int i = 0; i < size[0] * size[1]; ++i)
            image->GetPixels()[i] = 0x80402010u * static_cast<uint32_t>(i + 1);
        CRefPtr<IDataStream> stream = new CMemFileStream;
        processor->SaveTGA(stream, image);
        WriteSeed(folder, "saved" + std::to_string(size[0]) + "x" + std::to_string(size[1]) + ".tga", stream);
    }
    const int claims[][2] = {{4097, 1}, {512, 512}, {64, 64}};
    for (const auto& claim : claims) {
        WriteSeed(folder, "runs" + std::to_string(claim[0]) + "x" + std::to_string(claim[1]) + ".tga",
                  RunLengthGreyTGA(claim[0], claim[1], 0x40));
    }
    constexpr uint8_t TRUE_COLOUR = 2;
    const Bytes header = TGAHeader(TRUE_COLOUR, 8192, 8192, 32, 0);
    WriteSeed(folder, "short-header.tga", Bytes(header.begin(), header.end() - 1));
    return 0;
}
