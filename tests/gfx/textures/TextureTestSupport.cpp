/*
 * Builds the surroundings in which texture code runs without a real device or files on disk. SetUp
 * registers the engine, a memory storage and a numbering image module as the services textures
 * look up, and TearDown takes them out again. Tests put files into the storage, let textures load
 * from it, then inspect the device's log or the bytes of a locked level.
 */
#include "tests/gfx/textures/TextureTestSupport.h"

#include "base/KavioBinding.h"
#include "gfx/IGFX.h"
#include "gfx/textures/RenderTargetTexture.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"

void AddTextureClasses() {
    // The static's initializer runs once per program, however many fixtures call this. The factory
    // is static too, since the save and load system is handed its address and uses it in later
    // tests.
    static const bool added = [] {
        static CBasicObjectFactory classes;
        classes.RegisterType<CTexture>(CLASS_ID_TEXTURE);
        classes.RegisterType<CRenderTargetTexture>(CLASS_ID_RENDER_TARGET_TEXTURE);
        GetKavioBinding().pSLS->AddFactory(&classes);
        return true;
    }();
    (void)added;
}

IImage* CNumberingImages::CreateImageWithFormat(int width, int height, int format) {
    if (format != IMAGE_FORMAT_32BIT)
        return nullptr;
    auto* image = new CTestImage(width, height, 0);
    // Numbered row by row, so a misplaced pixel shows where it came from: in a picture 4 wide,
    // column 1 of row 2 is i = 9 and holds 0xFF000009.
    for (int i = 0; i < width * height; ++i)
        image->GetPixels()[i] = STAND_IN_PIXEL + static_cast<uint32_t>(i);
    return image;
}

void CTextureFixture::SetUp() {
    AddTextureClasses();
    StartDevice();
    pStorage = GetKavioBinding().pSLS->CreateStorage("", STREAM_ACCESS_READ, STORAGE_TYPE_MEMORY);
    oEngineSlot.emplace(SINGLETON_GFX, engine.Get());
    oStorageSlot.emplace(SINGLETON_MAIN_STORAGE, pStorage.Get());
    oImagesSlot.emplace(SINGLETON_IMAGE_PROCESSOR, new CNumberingImages);
    // Drops the calls made while the device started, so a test counts only its own.
    d3d->log.clear();
}

void CTextureFixture::TearDown() {
    // The services leave the registry before the storage and the engine behind them go.
    oImagesSlot.reset();
    oStorageSlot.reset();
    oEngineSlot.reset();
    pStorage.Reset();
    // Global variables outlast a test; without this, an extension published by one would still be
    // readable in the next.
    RemoveGlobalVars("SharedResource.Texture.");
    CEngineFixture::TearDown();
}

void CTextureFixture::WriteFile(const std::string& name, const Bytes& bytes) {
    CRefPtr<IDataStream> stream = pStorage->CreateStream(name.c_str(), STREAM_ACCESS_WRITE);
    ASSERT_TRUE(stream);
    ASSERT_EQ(stream->Write(bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size()));
}

void CTextureFixture::RemoveFile(const std::string& name) { pStorage->DestroyElement(name.c_str()); }

CRefPtr<CTexture> CTextureFixture::NamedTexture(const std::string& name) {
    CRefPtr<CTexture> texture = new CTexture;
    texture->SetSharedResourceName(name.c_str());
    return texture;
}

// The space that ends each prefix keeps out calls whose names merely begin alike.
std::vector<std::string> CTextureFixture::TextureCalls() const {
    std::vector<std::string> calls;
    for (const std::string& line : d3d->log)
        for (const char* prefix : {"CreateTexture ", "LockRect texture ", "UnlockRect texture "})
            if (line.starts_with(prefix))
                calls.push_back(line);
    return calls;
}

// Gives no bytes when the lock fails. Otherwise each row starts at row × Pitch: with 8 bytes to a
// row and a pitch of 16, row 1 is copied from offsets 16 to 23. The level is unlocked before
// returning.
Bytes LockedLevel(IGFXTexture* texture, int level, size_t rowBytes, int rows) {
    D3DLOCKED_RECT locked = {};
    if (!texture->LockRect(level, &locked))
        return {};
    Bytes bytes;
    const auto* bits = static_cast<const uint8_t*>(locked.pBits);
    for (int row = 0; row < rows; ++row)
        bytes.insert(bytes.end(), bits + static_cast<ptrdiff_t>(row) * locked.Pitch,
                     bits + static_cast<ptrdiff_t>(row) * locked.Pitch + static_cast<ptrdiff_t>(rowBytes));
    texture->UnlockRect(level);
    return bytes;
}
