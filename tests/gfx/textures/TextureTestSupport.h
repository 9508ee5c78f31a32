#pragma once
// Textures on the scripted Direct3D: the engine with a device, registered as
// the graphics engine; a memory storage as the main data storage, holding
// the files a test writes; the texture classes in the common factory; and
// an image module whose pictures number their pixels.

#include <optional>
#include <string>
#include <vector>

#include "gfx/textures/Texture.h"
#include "kavio/IDataStorage.h"
#include "outside/image/IImageProcessor.h"
#include "tests/gfx/engine/EngineTestSupport.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/RegistrySlot.h"

// The graphics module's texture classes, in the common factory of the test
// program, where the module's own factory is not. Once per program.
void AddTextureClasses();

// Pixel i of every picture it makes is STAND_IN_PIXEL + i.
class CNumberingImages : public CTRefCount<IImageProcessor> {
public:
    static constexpr uint32_t STAND_IN_PIXEL = 0xFF000000;

    IImage* LoadTGA(IDataStream* /*stream*/) override { return nullptr; }
    IMultiLevelImage* LoadTexture(IDataStream* /*stream*/) override { return nullptr; }
    bool SaveTGA(IDataStream* /*stream*/, IImage* /*image*/) override { return false; }
    bool SaveDDS(IDataStream* /*stream*/, IImage* /*image*/) override { return false; }
    IImage* CreateImage(int /*width*/, int /*height*/) override { return nullptr; }
    IImage* ScaleImage(IImage* /*image*/, int /*width*/, int /*height*/, int /*method*/) override {
        return nullptr;
    }
    IImage* CorrectColors(IImage* /*image*/, float /*brightness*/, float /*contrast*/,
                          float /*gamma*/) override {
        return nullptr;
    }
    IImage* ConvertImage(IImage* /*image*/, int /*format*/) override { return nullptr; }
    IImage* CreateImageWithFormat(int width, int height, int format) override;
};

class CTextureFixture : public CEngineFixture {
protected:
    // A device in 800 x 600, every service in place, an empty log.
    void SetUp() override;
    void TearDown() override;

    // `name` as the storage names it, extension included.
    void WriteFile(const std::string& name, const Bytes& bytes);
    void RemoveFile(const std::string& name);
    // A new texture of that name, not loaded.
    CRefPtr<CTexture> NamedTexture(const std::string& name);
    // The log lines that create, lock or unlock textures, in order.
    std::vector<std::string> TextureCalls() const;

    CRefPtr<IDataStorage> pStorage;
    std::optional<CRegistrySlot> oEngineSlot;
    std::optional<CRegistrySlot> oStorageSlot;
    std::optional<CRegistrySlot> oImagesSlot;
};

// The bytes of one level as a texture holds them, rows `pitch` bytes apart:
// `rows` rows of `rowBytes`, the gaps left out.
Bytes LockedLevel(IGFXTexture* texture, int level, size_t rowBytes, int rows);
