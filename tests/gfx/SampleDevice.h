#pragma once
// The real OpenGL device over the sample's archive: the engine, the texture
// manager at the quality the shell sets, and the font and mesh managers,
// each registered where the module's code finds it, and all gone (the GL
// context with them) before the next test starts.

#include <gtest/gtest.h>

#include <optional>

#include "gfx/IGFX.h"
#include "gfx/fonts/FontManager.h"
#include "gfx/meshes/MeshManager.h"
#include "gfx/textures/TextureManager.h"
#include "tests/gfx/SampleStorage.h"
#include "tests/gfx/engine/EngineTestSupport.h"
#include "tests/support/RegistrySlot.h"

class CSampleDeviceFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the device in a window of that size and publishes the managers'
    // settings; false when there is no device.
    bool StartDevice(int width, int height);
    // Presents the frame and takes the window's picture.
    CRefPtr<CTestImage> PresentedImage();

    CSampleStorage oSample;
    CRefPtr<IGFX> pEngine;
    CRefPtr<CTextureManager> pTextures = new CTextureManager;
    CRefPtr<CFontManager> pFonts = new CFontManager;
    CRefPtr<CMeshManager> pMeshes = new CMeshManager;
    int nWidth = 0;
    int nHeight = 0;

private:
    std::optional<CRegistrySlot> oEngineSlot;
    std::optional<CRegistrySlot> oTexturesSlot;
    std::optional<CRegistrySlot> oFontsSlot;
    std::optional<CRegistrySlot> oMeshesSlot;
};
