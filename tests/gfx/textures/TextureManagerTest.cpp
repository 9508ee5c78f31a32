// The texture manager: textures shared by name with their headers read, the
// quality that chooses their files, the reload and clearing modes, and the
// engine's unloading and reloading of them around a device reset.
#include "gfx/textures/TextureManager.h"

#include <gtest/gtest.h>

#include <string>

#include "gfx/ITextureManager.h"
#include "gfx/textures/TextureFormats.h"
#include "tests/gfx/textures/TextureTestSupport.h"
#include "tests/support/DDSFiles.h"
#include "tests/support/GlobalVarText.h"

namespace {

class TextureManagerTest : public CTextureFixture {
protected:
    // The slot goes first, then the test's own reference, so the manager is let go while the base
    // fixture's storage, engine and device still stand.
    void TearDown() override {
        oManagerSlot.reset();
        pManager.Reset();
        CTextureFixture::TearDown();
    }

    // A file of `side` × `side` pixels of R5G6B5.
    void WriteSquare(const std::string& name, uint32_t side) {
        // The 16-bit format also tells a texture read from a file apart from the 32 × 32 A8R8G8B8
        // one that a missing file gets.
        WriteFile(name, DDSFileBytes(RGBFile(side, side, DDS_R5G6B5), Levels16(side, side)));
    }

    CRefPtr<CTextureManager> pManager = new CTextureManager;
    // Empty unless a test fills it. Only the device reset test does, because there the engine
    // itself has to find the manager.
    std::optional<CRegistrySlot> oManagerSlot;
};

TEST_F(TextureManagerTest, InitPublishesTheExtensionTheManagerStartsWith) {
    EXPECT_TRUE(pManager->Init());
    EXPECT_EQ(pManager->GetExtension(), ".tga");
    EXPECT_EQ(GlobalVarText("SharedResource.Texture.Ext"), ".tga");
}

TEST_F(TextureManagerTest, ATextureIsMadeOnceWithItsHeaderReadAndKnownByItsName) {
    pManager->Init();
    WriteSquare("rock.tga", 16);
    // Names are given without an extension: the manager appends its own, so "rock" opens rock.tga.
    IGFXTexture* rock = pManager->GetTexture("rock");
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->GetWidth(0), 16);
    EXPECT_EQ(rock->GetFormat(), TEXTURE_CODE_R5G6B5);
    EXPECT_EQ(pManager->GetTexture("rock"), rock);
    // A count of just the owning reference means the manager is the sole holder, so the raw
    // pointer lasts only as long as the manager keeps the texture.
    EXPECT_EQ(rock->GetRefCount(), static_cast<uint32_t>(REF_OWNING)) << "the caller gets no reference";
    EXPECT_STREQ(pManager->GetTextureName(rock), "rock");
    EXPECT_EQ(d3d->Count("CreateTexture"), 0) << "the device texture waits for the first draw";

    IGFXTexture* missing = pManager->GetTexture("missing");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetWidth(0), 32);
    EXPECT_EQ(missing->GetHeight(0), 32);
    EXPECT_EQ(missing->GetFormat(), TEXTURE_CODE_A8R8G8B8);

    // The magic with no header behind it. A file that is present but unreadable yields null, while
    // one that is absent yields a usable texture.
    WriteFile("damaged.tga", Bytes{'D', 'D', 'S', '_'});
    EXPECT_EQ(pManager->GetTexture("damaged"), nullptr);
    EXPECT_EQ(pManager->GetTexture(nullptr), nullptr);
    // The two dropped are rock and the texture made for the missing file.
    EXPECT_EQ(pManager->Clear(SHARED_CLEAR_ALL, 0, 0), 2) << "the damaged texture was not kept";
}

TEST_F(TextureManagerTest, TheNameOfATextureTheManagerDoesNotHoldIsDefault) {
    // The stranger carries a name the manager could know, yet the answer is "default": what counts
    // is whether the manager holds the object, not what the object calls itself.
    CRefPtr<CTexture> stranger = NamedTexture("rock");
    EXPECT_STREQ(pManager->GetTextureName(stranger), "default");
    EXPECT_STREQ(pManager->GetTextureName(nullptr), "default");
}

TEST_F(TextureManagerTest, AQualityChoosesTheSuffixAndLoadsEveryHeldTextureAgainUnderItsName) {
    // The order of the rows matters. Qualities outside 1 to 3 change nothing, so each such row
    // follows a valid one and repeats its suffix and size: 4 keeps the "_h.dds" of 3, 0 the
    // "_c.dds" of 1, and -1 the "_l.dds" of 2.
    const struct {
        int quality;
        const char* suffix;
        int rockSide;
    } CASES[] = {{3, "_h.dds", 64}, {4, "_h.dds", 64}, {1, "_c.dds", 16}, {0, "_c.dds", 16},
                 {2, "_l.dds", 8},  {-1, "_l.dds", 8}, {3, "_h.dds", 64}};
    pManager->Init();
    WriteSquare("rock_c.dds", 16);
    WriteSquare("rock_l.dds", 8);
    WriteSquare("rock_h.dds", 64);
    WriteSquare("sand_h.dds", 4);
    IGFXTexture* rock = pManager->GetTexture("rock");
    IGFXTexture* sand = pManager->GetTexture("sand");
    ASSERT_NE(rock, nullptr);
    ASSERT_NE(sand, nullptr);
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.quality);
        // Makes the Direct3D texture, so that its loss in the reload below can be seen.
        ASSERT_NE(rock->GetD3DTexture(), nullptr);
        // A reload puts the manager's name back, so a surviving "renamed" proves that the texture
        // was left alone.
        rock->SetSharedResourceName("renamed");
        pManager->SetTextureQuality(test.quality);
        EXPECT_EQ(pManager->GetExtension(), test.suffix);
        EXPECT_EQ(GlobalVarText("SharedResource.Texture.Ext"), test.suffix);
        const bool changed = test.quality >= 1 && test.quality <= 3;
        // HeldD3DTexture only looks at what is there; GetD3DTexture would make a new texture and
        // hide the unloading.
        EXPECT_EQ(dynamic_cast<CTexture*>(rock)->HeldD3DTexture() == nullptr, changed);
        EXPECT_STREQ(rock->GetSharedResourceName(), changed ? "rock" : "renamed");
        EXPECT_EQ(rock->GetWidth(0), test.rockSide);
        // Only the high quality has a file of sand; the others stand in.
        EXPECT_EQ(sand->GetWidth(0), std::string(test.suffix) == "_h.dds" ? 4 : 32);
    }
}

TEST_F(TextureManagerTest, ReloadMode2ReadsTheHeaderAgainOnEveryGet) {
    for (int mode : {SHARE_RELOAD_NEVER, SHARE_RELOAD_ALWAYS}) {
        SCOPED_TRACE(mode);
        // A new manager for each mode, without Init, so it appends no extension and the file is
        // called plain "rock".
        pManager = new CTextureManager;
        pManager->SetReloadMode(mode);
        WriteSquare("rock", 16);
        IGFXTexture* rock = pManager->GetTexture("rock");
        ASSERT_NE(rock->GetD3DTexture(), nullptr);
        // The file shrinks behind the loaded texture. Both modes return the same object, but only
        // SHARE_RELOAD_ALWAYS reads the new side of 8 and drops the Direct3D texture; the other
        // keeps 16.
        WriteSquare("rock", 8);
        EXPECT_EQ(pManager->GetTexture("rock"), rock);
        EXPECT_EQ(rock->GetWidth(0), mode == SHARE_RELOAD_ALWAYS ? 8 : 16);
        EXPECT_EQ(dynamic_cast<CTexture*>(rock)->HeldD3DTexture() == nullptr, mode == SHARE_RELOAD_ALWAYS);
    }
}

TEST_F(TextureManagerTest, ClearingDropsAllOrTheUnheldAndTheLeastRecentlyUsedModeFreesNothing) {
    WriteSquare("rock", 16);
    WriteSquare("sand", 16);
    // rock gets a reference of the test's own while sand stays a raw pointer, which is what the
    // unreferenced mode tells apart. The sand pointer must not be used after that clearing.
    CRefPtr<IGFXTexture> rock = pManager->GetTexture("rock");
    IGFXTexture* sand = pManager->GetTexture("sand");
    ASSERT_NE(rock->GetD3DTexture(), nullptr);
    ASSERT_NE(sand->GetD3DTexture(), nullptr);
    // Textures answer their size operation with 0, so none is ever chosen,
    // however old their last use.
    EXPECT_EQ(pManager->Clear(TEXTURE_CLEAR_UNUSED_SINCE, 1000, 1 << 30), 0);
    EXPECT_NE(dynamic_cast<CTexture*>(rock.Get())->HeldD3DTexture(), nullptr);
    // An unknown mode clears nothing.
    EXPECT_EQ(pManager->Clear(7, 0, 0), 0);
    EXPECT_EQ(pManager->Clear(SHARED_CLEAR_UNREFERENCED, 0, 0), 1) << "sand went, rock is held";
    EXPECT_EQ(pManager->Clear(SHARED_CLEAR_ALL, 0, 0), 1);
    EXPECT_EQ(rock->IsValid(), 0) << "held elsewhere, it was cleared";
    // A cleared texture has no levels left to measure, so its width is -1.
    EXPECT_EQ(rock->GetWidth(0), -1);
}

TEST_F(TextureManagerTest, TheEngineUnloadsTexturesBeforeAResetAndReadsTheirHeadersAfterIt) {
    // The engine reaches the manager through this registration when it resets the device.
    oManagerSlot.emplace(SINGLETON_TEXTURE_MANAGER, pManager.Get());
    for (HRESULT reset : {D3D_OK, D3DERR_INVALIDCALL}) {
        SCOPED_TRACE(reset);
        WriteSquare("rock", 16);
        IGFXTexture* rock = pManager->GetTexture("rock");
        ASSERT_NE(rock->GetD3DTexture(), nullptr);
        const int alive = d3d->alive;
        rock->SetSharedResourceName("renamed");
        // With the file now 8 wide and the texture renamed, a header read after the reset shows in
        // both width and name.
        WriteSquare("rock", 8);
        // The scripted device reports that it can be reset, which makes IsDeviceReady try one; the
        // next line decides how that ends.
        d3d->testCooperativeLevel.next = {D3DERR_DEVICENOTRESET};
        d3d->reset.next = {reset};
        engine->IsDeviceReady();
        ASSERT_EQ(d3d->Count("Reset"), 1);
        EXPECT_EQ(dynamic_cast<CTexture*>(rock)->HeldD3DTexture(), nullptr);
        EXPECT_EQ(d3d->alive, alive - 1) << "the Direct3D texture went before the reset";
        // The unloading comes before the reset and happens either way. The header is read again
        // only when the reset succeeds, so after a failure the old width of 16 and the changed
        // name remain.
        const bool reloaded = SUCCEEDED(reset);
        EXPECT_STREQ(rock->GetSharedResourceName(), reloaded ? "rock" : "renamed");
        EXPECT_EQ(rock->GetWidth(0), reloaded ? 8 : 16);
        // Readies the next round: the log must hold a single Reset again, and "rock" must be made
        // anew.
        d3d->log.clear();
        pManager->Clear(SHARED_CLEAR_ALL, 0, 0);
    }
}

}  // namespace
