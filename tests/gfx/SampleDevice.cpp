/*
 * Builds and takes down the graphics engine with its texture, font and mesh managers for tests
 * that draw. SetUp registers the object classes and the four singletons but makes no device; a
 * test calls StartDevice, draws, then takes the picture with PresentedImage. TearDown also removes
 * the global variables, which would otherwise reach later tests.
 */
#include "tests/gfx/SampleDevice.h"

#include "gfx/engine/GraphicsEngine.h"
#include "tests/gfx/fonts/FontTestSupport.h"
#include "tests/gfx/meshes/MeshTestSupport.h"

namespace {

// The quality the shell sets at start-up, whose files the sample holds.
constexpr int HIGH_QUALITY = 3;

}  // namespace

void CSampleDeviceFixture::SetUp() {
    AddTextureClasses();
    AddFontClasses();
    AddMeshClasses();
    ASSERT_TRUE(oSample.Get());
    pEngine = new CGraphicsEngine;
    oEngineSlot.emplace(SINGLETON_GFX, pEngine.Get());
    oTexturesSlot.emplace(SINGLETON_TEXTURE_MANAGER, pTextures.Get());
    oFontsSlot.emplace(SINGLETON_FONT_MANAGER, pFonts.Get());
    oMeshesSlot.emplace(SINGLETON_MESH_MANAGER, pMeshes.Get());
}

void CSampleDeviceFixture::TearDown() {
    // The resources hold the device's objects, so they go first.
    oMeshesSlot.reset();
    oFontsSlot.reset();
    oTexturesSlot.reset();
    pMeshes.Reset();
    pFonts.Reset();
    pTextures.Reset();
    oEngineSlot.reset();
    pEngine.Reset();
    RemoveGlobalVars("GFX.");
    RemoveGlobalVars("SharedResource.");
}

// The mode is set only if Init succeeded, and the managers are set up only once the device exists.
// The size is kept for PresentedImage, whose picture must match it.
bool CSampleDeviceFixture::StartDevice(int width, int height) {
    nWidth = width;
    nHeight = height;
    if (!pEngine->Init(nullptr, nullptr) || !pEngine->SetMode(width, height, 32, 0, 2, 0))
        return false;
    pTextures->SetTextureQuality(HIGH_QUALITY);
    pFonts->Init();
    pMeshes->Init();
    return true;
}

CRefPtr<CTestImage> CSampleDeviceFixture::PresentedImage() {
    CRefPtr<CTestImage> image = new CTestImage(nWidth, nHeight, 0);
    EXPECT_TRUE(pEngine->Present());
    EXPECT_TRUE(pEngine->TakeScreenshot(image));
    return image;
}
