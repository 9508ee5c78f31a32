#pragma once
// What the mask tests read masks through: a memory storage as the main data
// storage, TGA files written into it by the tests, the image module's
// stand-in that counts its reads, and the real mask class in the common
// factory, so that the mask manager makes real masks.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "base/ObjectFactory.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "outside/image/Image.h"
#include "outside/image/ImageProcessor.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TGAFiles.h"
#include "tests/ui/window/WindowTestSupport.h"
#include "ui/masks/UIMask.h"

// A 32-bit uncompressed TGA, first row first; `pixels` are 0xAARRGGBB.
inline Bytes TGAFile(int width, int height, const std::vector<uint32_t>& pixels) {
    constexpr uint8_t TRUE_COLOUR = 2;
    constexpr uint8_t TOP_DOWN_WITH_ALPHA = 0x28;
    Bytes file = TGAHeader(TRUE_COLOUR, width, height, 32, TOP_DOWN_WITH_ALPHA);
    for (uint32_t pixel : pixels) {
        for (int shift = 0; shift < 32; shift += 8)
            file.push_back(static_cast<uint8_t>(pixel >> shift));
    }
    return file;
}

// Alpha bytes as pixels whose colour bytes differ from pixel to pixel, so
// that only the alpha can make the mask.
inline std::vector<uint32_t> AlphaPixels(const std::vector<uint8_t>& alpha) {
    std::vector<uint32_t> pixels;
    for (size_t i = 0; i < alpha.size(); ++i)
        pixels.push_back(static_cast<uint32_t>(alpha[i]) << 24 |
                         (0x9A3C51u * static_cast<uint32_t>(i + 1) & 0xFFFFFF));
    return pixels;
}

// The image module's stand-in, counting the pictures asked of it; it hands
// out `pPicture` instead of reading, when the test sets one.
class CCountingImages : public CImageProcessor {
public:
    IImage* LoadTGA(IDataStream* stream) override {
        ++nReads;
        return pPicture ? pPicture.Get() : CImageProcessor::LoadTGA(stream);
    }

    int nReads = 0;
    CRefPtr<IImage> pPicture;
};

// The real mask class under its identifier in the common factory for the
// object's life; the creator it replaced comes back at the end. The window
// tests of this program put a fake mask there for their fake managers, and
// the common factory cannot forget a class, so the previous creator is put
// back rather than ours removed.
class CRealMaskClass {
public:
    CRealMaskClass() : pPrevious(CommonCreator()) {
        static CBasicObjectFactory masks;
        static const bool registered = [] {
            masks.RegisterType<CUIMask>(CLASS_ID_UI_MASK);
            return true;
        }();
        (void)registered;
        GetKavioBinding().pSLS->AddFactory(&masks);
    }
    ~CRealMaskClass() {
        if (pPrevious != nullptr)
            GetKavioBinding().pSLS->GetFactory()->RegisterType(CLASS_ID_UI_MASK, pPrevious);
    }
    CRealMaskClass(const CRealMaskClass&) = delete;
    CRealMaskClass& operator=(const CRealMaskClass&) = delete;

private:
    static ObjectCreator CommonCreator() {
        IObjectFactory* common = GetKavioBinding().pSLS->GetFactory();
        if (common == nullptr)
            return nullptr;
        std::vector<SObjectTypeEntry> entries(static_cast<size_t>(common->GetNumTypes()));
        common->GetTypes(entries.data(), static_cast<int>(entries.size()));
        for (const SObjectTypeEntry& entry : entries) {
            if (entry.nTypeID == CLASS_ID_UI_MASK)
                return entry.pfnCreator;
        }
        return nullptr;
    }

    ObjectCreator pPrevious;
};

// The services a mask loads through, registered for the object's life, with
// the mask files' extension set as the manager's Init sets it.
struct SMaskServices {
    // Writes the picture as "<name>.tga".
    void WriteMask(const std::string& name, int width, int height, const std::vector<uint8_t>& alpha) {
        WriteFile(name + ".tga", TGAFile(width, height, AlphaPixels(alpha)));
    }
    void WriteFile(const std::string& fileName, const Bytes& bytes) {
        CRefPtr<IDataStream> stream =
            pStorage->CreateStream(fileName.c_str(), STREAM_ACCESS_READ | STREAM_ACCESS_WRITE);
        ASSERT_TRUE(stream);
        stream->Write(bytes.data(), static_cast<int>(bytes.size()));
    }

    CRefPtr<IDataStorage> pStorage = GetKavioBinding().pSLS->CreateStorage(
        "", STREAM_ACCESS_READ | STREAM_ACCESS_WRITE, STORAGE_TYPE_MEMORY);
    CRegistrySlot oStorageSlot{SINGLETON_MAIN_STORAGE, pStorage.Get()};
    CRefPtr<CCountingImages> pImages = new CCountingImages;
    CRegistrySlot oImagesSlot{SINGLETON_IMAGE_PROCESSOR, pImages.Get()};
    CGlobalVarSlot oExtension{MASK_EXTENSION_VARIABLE, ".tga"};
    CRealMaskClass oMaskClass;
};

// A mask's bytes, row after row; empty for a mask without bytes.
inline std::vector<uint8_t> MaskBytes(IUIMask* mask) {
    const SMaskPixels* pixels = mask->GetMaskData();
    if (pixels->bytes == nullptr || pixels->width <= 0 || pixels->height <= 0)
        return {};
    return std::vector<uint8_t>(pixels->bytes,
                                pixels->bytes + static_cast<size_t>(pixels->width) * pixels->height);
}

// The 4 x 2 picture of the tests: alpha 0, 255, 1, 0 over 0, 0, 0, 128.
const std::vector<uint8_t> FOUR_BY_TWO = {0, 255, 1, 0, 0, 0, 0, 128};
