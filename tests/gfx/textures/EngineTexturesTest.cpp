// The engine's texture operations: making textures with the freeing of
// resources when the device has no room, render targets and drawing into
// them, copies, and the texture set on each stage.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "gfx/IGFXRTexture.h"
#include "gfx/textures/RenderTargetTexture.h"
#include "gfx/textures/TextureFormats.h"
#include "tests/gfx/engine/BufferTestSupport.h"
#include "tests/gfx/textures/TextureTestSupport.h"
#include "tests/support/DDSFiles.h"

namespace {

using Lines = std::vector<std::string>;

class EngineTexturesTest : public CTextureFixture {
protected:
    CTexture* MakeTexture(int width, int height, int levels, int code, int pool = TEXTURE_POOL_MANAGED) {
        // The cast gives the tests the concrete class, whose held Direct3D texture and size
        // estimate they look at. Callers take the pointer into a CRefPtr at once.
        return dynamic_cast<CTexture*>(engine->CreateTexture(width, height, levels, code, pool, nullptr));
    }
};

TEST_F(EngineTexturesTest, OnlyADeviceOutOfMemoryIsAskedAgainAfterEachRoundOfFreeing) {
    constexpr int FRAME = 10;
    // The room asked for is the texture's size and a quarter more: 64 * 64 * 4 = 16384 bytes
    // become 20480.
    constexpr int BYTES = 64 * 64 * 4 * 5 / 4;
    // The results answer the creations in turn, and once they run out the device succeeds. Only
    // the first answer decides whether freeing starts, so an invalid call at once gives no round,
    // while one after a lack of memory leads to another round. After three rounds the engine gives
    // up, having asked four times.
    const struct {
        std::vector<HRESULT> results;
        int rounds;
        bool made;
    } CASES[] = {
        {{}, 0, true},
        {{D3DERR_OUTOFVIDEOMEMORY}, 1, true},
        {{E_OUTOFMEMORY, D3DERR_INVALIDCALL}, 2, true},
        {{D3DERR_OUTOFVIDEOMEMORY, E_OUTOFMEMORY, D3DERR_NOTAVAILABLE}, 3, true},
        {{E_OUTOFMEMORY, E_OUTOFMEMORY, E_OUTOFMEMORY, D3DERR_OUTOFVIDEOMEMORY}, 3, false},
        {{D3DERR_INVALIDCALL}, 0, false},
        {{D3DERR_NOTAVAILABLE}, 0, false},
    };
    // Each Present moves the frame counter on by one; the managers are expected to be told this
    // frame when asked to free.
    for (int i = 0; i < FRAME; ++i)
        ASSERT_TRUE(engine->Present());
    CRecordingManagers managers;
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.results.size());
        d3d->createTexture.next.assign(test.results.begin(), test.results.end());
        d3d->log.clear();
        managers.log.clear();
        CRefPtr<CTexture> texture = MakeTexture(64, 64, 1, TEXTURE_CODE_A8R8G8B8);
        // The texture object is returned even if the device refused; only its Direct3D texture is
        // absent then.
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->HeldD3DTexture() != nullptr, test.made);
        EXPECT_EQ(d3d->Count("CreateTexture"), test.rounds + 1);
        EXPECT_EQ(managers.log, FreeingRounds(FRAME, BYTES, test.rounds));
    }
}

TEST_F(EngineTexturesTest, TheSizeEstimateCountsEachLevelAQuarterOfTheOneBefore) {
    // In these figures each further level adds half of the one before: 262144 for one level,
    // 262144 + 131072 = 393216 for two. Level count 0 gives twice the first level. DXT1 takes half
    // a byte a texel, so its first level is 32768.
    const struct {
        int levels;
        int code;
        int estimate;
    } CASES[] = {
        {1, TEXTURE_CODE_A8R8G8B8, 262144}, {2, TEXTURE_CODE_A8R8G8B8, 393216},
        {9, TEXTURE_CODE_A8R8G8B8, 523264}, {0, TEXTURE_CODE_A8R8G8B8, 524288},
        {9, TEXTURE_CODE_DXT1, 65408},      {1, TEXTURE_CODE_UNKNOWN, 0},
    };
    CRecordingManagers managers;
    for (const auto& test : CASES) {
        SCOPED_TRACE(std::to_string(test.levels) + " levels of code " + std::to_string(test.code));
        managers.log.clear();
        // A single refusal for lack of memory causes one round of freeing, whose logged size shows
        // the estimate the engine worked with.
        d3d->createTexture.next = {D3DERR_OUTOFVIDEOMEMORY};
        CRefPtr<CTexture> texture = MakeTexture(256, 256, test.levels, test.code);
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->GetEstimatedSize(), test.estimate);
        // The device refuses a format it does not know without running out of room.
        EXPECT_EQ(managers.log,
                  FreeingRounds(0, test.estimate * 5 / 4, test.code != TEXTURE_CODE_UNKNOWN ? 1 : 0));
    }
}

TEST_F(EngineTexturesTest, ANewTextureIsDescribedByItsFirstLevelAndAGivenOneKeepsItsDescription) {
    const struct {
        int pool;
        const char* line;
    } POOLS[] = {{TEXTURE_POOL_DEFAULT, "CreateTexture 16 8 1 0 25 0"},
                 {TEXTURE_POOL_MANAGED, "CreateTexture 16 8 1 0 25 1"},
                 {TEXTURE_POOL_SYSTEMMEM, "CreateTexture 16 8 1 0 25 2"}};
    for (const auto& test : POOLS) {
        d3d->log.clear();
        CRefPtr<CTexture> made = MakeTexture(16, 8, 1, TEXTURE_CODE_A1R5G5B5, test.pool);
        ASSERT_TRUE(made);
        EXPECT_EQ(TextureCalls(), Lines{test.line});
        EXPECT_EQ(made->GetWidth(0), 16);
        // The description covers the first level, and others are derived from it: 8 / 2 = 4.
        EXPECT_EQ(made->GetHeight(1), 4);
        EXPECT_EQ(made->GetFormat(), TEXTURE_CODE_A1R5G5B5);
    }

    CRefPtr<CTexture> given = NamedTexture("given");
    // The sides and the format differ from those asked for below, so it shows whether the creation
    // overwrites them.
    given->Describe(32, 32, TEXTURE_CODE_A8R8G8B8);
    // A given texture is filled and returned itself, not replaced by a new object.
    EXPECT_EQ(engine->CreateTexture(16, 16, 1, TEXTURE_CODE_R5G6B5, TEXTURE_POOL_MANAGED, given),
              given.Get());
    EXPECT_NE(given->HeldD3DTexture(), nullptr);
    EXPECT_EQ(given->GetWidth(0), 32);
    EXPECT_EQ(given->GetFormat(), TEXTURE_CODE_A8R8G8B8);

    // What the device cannot be asked for gives a texture without one.
    d3d->log.clear();
    // Each row has one bad value: a zero width, a negative height, a negative level count, or a
    // pool that is none of the known ones. They are turned away before the device is called, hence
    // the empty list below.
    for (const auto& [width, height, levels, pool] : {std::array{0, 16, 1, 2}, std::array{16, -1, 1, 2},
                                                      std::array{16, 16, -1, 2}, std::array{16, 16, 1, 4}}) {
        CRefPtr<CTexture> refused = MakeTexture(width, height, levels, TEXTURE_CODE_A8R8G8B8, pool);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->HeldD3DTexture(), nullptr);
    }
    EXPECT_EQ(TextureCalls(), Lines{});
}

TEST_F(EngineTexturesTest, ARenderTargetTakesTheFirstDepthFormatTheDeviceMatches) {
    // The count of tries is the place of the first matching format in ORDER: D16 is fifth, so four
    // others are refused before it. With no match all six are tried.
    const struct {
        std::vector<D3DFORMAT> matching;
        int tried;
    } CASES[] = {
        {{D3DFMT_D32, D3DFMT_D16}, 1},
        {{D3DFMT_D16, D3DFMT_D15S1}, 5},
        {{D3DFMT_D15S1}, 6},
        {{}, 6},
    };
    constexpr D3DFORMAT ORDER[] = {D3DFMT_D32,   D3DFMT_D24S8, D3DFMT_D24X4S4,
                                   D3DFMT_D24X8, D3DFMT_D16,   D3DFMT_D15S1};
    for (const auto& test : CASES) {
        SCOPED_TRACE(test.tried);
        d3d->depthStencilMatches = std::set<D3DFORMAT>(test.matching.begin(), test.matching.end());
        d3d->log.clear();
        // The count of live Direct3D objects is taken first, so that a texture left over from a
        // failed target would show.
        const int alive = d3d->alive;
        CRefPtr<IGFXRTexture> target = engine->CreateRenderTarget(64, 32);
        Lines tried;
        for (int i = 0; i < test.tried; ++i)
            tried.push_back("CheckDepthStencilMatch 0 1 22 21 " + std::to_string(ORDER[i]));
        EXPECT_EQ(d3d->Lines("CheckDepthStencilMatch"), tried);
        // Each format tried is also checked for the device itself, once per match check.
        EXPECT_EQ(d3d->Count("CheckDeviceFormat"), test.tried);
        // The texture is made even if no depth format will match, so the failing path has to
        // release it. The usage 1 is a render target, the pool 0 the default one.
        EXPECT_EQ(d3d->Lines("CreateTexture"), Lines{"CreateTexture 64 32 1 1 21 0"});
        if (test.matching.empty()) {
            EXPECT_EQ(target.Get(), nullptr);
            EXPECT_EQ(d3d->alive, alive) << "the texture was released";
            continue;
        }
        ASSERT_NE(target.Get(), nullptr);
        EXPECT_EQ(d3d->Lines("CreateDepthStencilSurface"),
                  Lines{"CreateDepthStencilSurface 64 32 " + std::to_string(ORDER[test.tried - 1]) + " 0"});
        EXPECT_EQ(target->GetWidth(0), 64);
        EXPECT_EQ(target->GetHeight(1), 16);
        EXPECT_EQ(target->GetFormat(), TEXTURE_CODE_A8R8G8B8);
        EXPECT_NE(target->GetD3DTexture(), nullptr);
        // A render target has no file to load from.
        EXPECT_FALSE(target->Load(1));
        auto* ours = dynamic_cast<CRenderTargetTexture*>(target.Get());
        // Eight bytes a texel are counted, 16384 here, whichever depth format was taken.
        EXPECT_EQ(ours->GetEstimatedSize(), 64 * 32 * 8);
        EXPECT_NE(ours->GetSurface(), nullptr);
        EXPECT_NE(ours->GetDepthStencil(), nullptr);
    }
}

TEST_F(EngineTexturesTest, DrawingIntoATargetUnbindsEveryStageAndNullGoesBackToTheScreen) {
    CRefPtr<IGFXRTexture> target = engine->CreateRenderTarget(64, 32);
    ASSERT_TRUE(target);
    // A new frame makes the engine forget what the stages hold. Stage 1 is then set to null, so
    // the switch below can skip it, which is why 1 is not among the expected stages.
    ASSERT_TRUE(engine->Present());
    ASSERT_TRUE(engine->SetTexture(1, nullptr));
    d3d->log.clear();

    EXPECT_TRUE(engine->SetRenderTarget(target));
    Lines expected;
    for (int stage : {0, 2, 3, 4, 5, 6, 7})
        expected.push_back("SetTexture " + std::to_string(stage) + " null");
    expected.push_back("SetRenderTarget texture 1 0 depth 1");
    EXPECT_EQ(d3d->log, expected);
    EXPECT_EQ(target->GetRefCount(), 2u) << "the engine holds the current target";
    d3d->log.clear();
    // Setting the current target again reaches neither the stages nor the device.
    EXPECT_TRUE(engine->SetRenderTarget(target));
    EXPECT_EQ(d3d->log, Lines{});

    // Null brings back the back buffer with the automatic depth buffer and lets go of the engine's
    // reference. A second null finds the screen already set and makes no call.
    EXPECT_TRUE(engine->SetRenderTarget(nullptr));
    EXPECT_EQ(d3d->log, Lines{"SetRenderTarget backbuffer autodepth"});
    EXPECT_EQ(target->GetRefCount(), 1u);
    EXPECT_TRUE(engine->SetRenderTarget(nullptr));
    EXPECT_EQ(d3d->Count("SetRenderTarget"), 1);
}

TEST_F(EngineTexturesTest, ATextureReachesItsStageOncePerFrameAndCarriesItsLastUse) {
    WriteFile("grass", DDSFileBytes(RGBFile(8, 4, DDS_A1R5G5B5), Levels16(8, 4)));
    CRefPtr<CTexture> grass = NamedTexture("grass");
    // Only the header is read, leaving the levels to the first SetTexture.
    ASSERT_TRUE(grass->Load(1));
    CRefPtr<IGFXRTexture> target = engine->CreateRenderTarget(16, 16);
    // Two presents bring the frame counter to 2, the last use expected below.
    ASSERT_TRUE(engine->Present());
    ASSERT_TRUE(engine->Present());
    d3d->log.clear();

    EXPECT_TRUE(engine->SetTexture(0, grass));
    EXPECT_TRUE(engine->SetTexture(0, grass));
    EXPECT_TRUE(engine->SetTexture(3, target));
    EXPECT_TRUE(engine->SetTexture(1, nullptr));
    EXPECT_TRUE(engine->SetTexture(1, nullptr));
    // Stages run from 0 to 7; others are refused without a device call.
    EXPECT_FALSE(engine->SetTexture(8, grass));
    EXPECT_FALSE(engine->SetTexture(-1, grass));
    // A repeated texture or null on the same stage succeeds but is not passed on, so the five
    // valid calls leave three lines.
    EXPECT_EQ(d3d->Lines("SetTexture"),
              (Lines{"SetTexture 0 texture", "SetTexture 3 texture", "SetTexture 1 null"}));
    EXPECT_EQ(d3d->Count("CreateTexture"), 1) << "the first draw loaded the texture";
    EXPECT_EQ(grass->GetLastUseFrame(), 2);

    // Both Present and Clear make the engine forget the stages, so the same texture and the same
    // null must be sent again.
    for (bool present : {true, false}) {
        SCOPED_TRACE(present ? "Present" : "Clear");
        ASSERT_TRUE(present ? engine->Present() : engine->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1, 0));
        d3d->log.clear();
        EXPECT_TRUE(engine->SetTexture(0, grass));
        EXPECT_TRUE(engine->SetTexture(1, nullptr));
        EXPECT_EQ(d3d->Lines("SetTexture"), (Lines{"SetTexture 0 texture", "SetTexture 1 null"}));
    }
    // Only the Present moved the counter, from 2 to 3; the Clear stayed in the same frame.
    EXPECT_EQ(grass->GetLastUseFrame(), 3);
}

TEST_F(EngineTexturesTest, ACopyUpdatesTheWholeTextureOrCopiesItsFirstLevel) {
    // Direct3D 8 updates textures only from system memory into the default pool, so the two are
    // made in those pools.
    CRefPtr<CTexture> source = MakeTexture(16, 16, 2, TEXTURE_CODE_A8R8G8B8, TEXTURE_POOL_SYSTEMMEM);
    CRefPtr<CTexture> destination = MakeTexture(16, 16, 2, TEXTURE_CODE_A8R8G8B8, TEXTURE_POOL_DEFAULT);
    d3d->log.clear();
    // True updates all levels in one call, false copies the surface of level 0. A missing
    // destination fails without reaching the device, so one line of each kind remains.
    EXPECT_TRUE(engine->CopyTexture(source, destination, true));
    EXPECT_TRUE(engine->CopyTexture(source, destination, false));
    EXPECT_FALSE(engine->CopyTexture(source, nullptr, true));
    EXPECT_EQ(d3d->Lines("UpdateTexture"), Lines{"UpdateTexture texture 1 texture 2"});
    EXPECT_EQ(d3d->Lines("CopyRects"), Lines{"CopyRects texture 1 0 null 0 texture 2 0 null"});
}

TEST_F(EngineTexturesTest, RenderTargetsKeepTheirDirect3DObjectsAcrossAReset) {
    CRefPtr<IGFXRTexture> target = engine->CreateRenderTarget(32, 32);
    ASSERT_TRUE(target);
    auto* ours = dynamic_cast<CRenderTargetTexture*>(target.Get());
    IDirect3DTexture8* texture = ours->GetD3DTexture();
    IDirect3DSurface8* surface = ours->GetSurface();
    const int alive = d3d->alive;
    // The device reports once that it can be reset; the readiness check then resets it and returns
    // true in the same call.
    d3d->testCooperativeLevel.next = {D3DERR_DEVICENOTRESET};
    EXPECT_TRUE(engine->IsDeviceReady());
    EXPECT_EQ(d3d->Count("Reset"), 1);
    EXPECT_EQ(ours->GetD3DTexture(), texture);
    EXPECT_EQ(ours->GetSurface(), surface);
    // The same pointers and an unchanged count together show that nothing was released or made
    // anew.
    EXPECT_EQ(d3d->alive, alive);
}

}  // namespace
