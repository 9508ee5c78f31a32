// Writes the starting corpus of the DDS fuzz target into the folder given as
// the only argument: an image the processor writes in each texture format.

#include <string>

#include "fuzz/FuzzSupport.h"
#include "outside/image/IImage.h"
#include "outside/image/ImageProcessor.h"

int main(int argc, char** argv) {
    const std::string folder = SeedFolder(argc, argv);
    if (folder.empty())
        return 2;
    CRefPtr<IImageProcessor> processor = new CImageProcessor;
    CRefPtr<IImage> image = processor->CreateImage(8, 4);
    for (int i = 0; i < 32; ++i)
        image->GetPixels()[i] = 0x80402010u * static_cast<uint32_t>(i + 1);
    for (int format : {TEXTURE_FORMAT_DXT1, TEXTURE_FORMAT_R5G6B5, TEXTURE_FORMAT_A8R8G8B8}) {
        CRefPtr<IImage> converted = processor->ConvertImage(image, format);
        CRefPtr<IDataStream> stream = new CMemFileStream;
        processor->SaveDDS(stream, converted);
        WriteSeed(folder, "format" + std::to_string(format) + ".dds", stream);
    }
    return 0;
}
