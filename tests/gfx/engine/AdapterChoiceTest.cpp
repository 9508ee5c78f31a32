// Which adapters the engine keeps, which one it takes by default or by its
// description, and the video-card code of the first adapter.
#include <functional>
#include <string>
#include <vector>

#include "tests/gfx/engine/EngineTestSupport.h"

namespace {

// Each InitOn call replaces the scripted adapters and starts a new engine, so one test can go
// through many adapter lists without a choice carrying over.
class AdapterChoiceTest : public CEngineFixture {
protected:
    // A fresh engine on the adapters given, initialised with `description`.
    bool InitOn(std::vector<SScriptedAdapter> adapters, const char* description) {
        // The list has to be in place before Init, which enumerates it.
        d3d->adapters = std::move(adapters);
        CRefPtr<IGFX> fresh = NewEngine();
        const bool done = fresh->Init(description, nullptr);
        // The description is copied into a string because the engine is released on return. A
        // failed Init empties it, so no earlier choice lingers.
        sChosen = done ? fresh->GetAdapterDescription() : "";
        return done;
    }

    std::string sChosen;
};

// Shader versions carry 0xFFFE (vertex) or 0xFFFF (pixel) in the high word and major and minor
// number in the low one. The top bit is set, which makes them negative if they are ever compared
// as signed numbers.
constexpr DWORD VS_1_1 = 0xFFFE0101;
constexpr DWORD VS_2_0 = 0xFFFE0200;
constexpr DWORD PS_1_1 = 0xFFFF0101;
constexpr DWORD PS_1_4 = 0xFFFF0104;

SScriptedAdapter Adapter(const char* description, DWORD devCaps, DWORD vertexShader, DWORD pixelShader) {
    SScriptedAdapter adapter = UsableAdapter(description, devCaps);
    adapter.caps.VertexShaderVersion = vertexShader;
    adapter.caps.PixelShaderVersion = pixelShader;
    return adapter;
}

// An adapter is kept only if both queries succeed, it is a hardware device that rasterises, and it
// has at least one texture memory flag. System memory or non-local video memory alone is enough.
TEST_F(AdapterChoiceTest, AdaptersThatCannotDrawAreSkipped) {
    const DWORD TEXTURE_MEMORY =
        D3DDEVCAPS_TEXTURESYSTEMMEMORY | D3DDEVCAPS_TEXTUREVIDEOMEMORY | D3DDEVCAPS_TEXTURENONLOCALVIDMEM;
    const struct {
        const char* name;
        std::function<void(SScriptedAdapter&)> change;
        bool kept;
    } CASES[] = {
        {"as it is", [](SScriptedAdapter&) {}, true},
        {"reference device", [](SScriptedAdapter& a) { a.caps.DeviceType = D3DDEVTYPE_REF; }, false},
        {"software device", [](SScriptedAdapter& a) { a.caps.DeviceType = D3DDEVTYPE_SW; }, false},
        {"no hardware rasterisation",
         [](SScriptedAdapter& a) { a.caps.DevCaps &= ~D3DDEVCAPS_HWRASTERIZATION; }, false},
        {"no texture memory", [&](SScriptedAdapter& a) { a.caps.DevCaps &= ~TEXTURE_MEMORY; }, false},
        {"textures in system memory only",
         [&](SScriptedAdapter& a) { a.caps.DevCaps = (a.caps.DevCaps & ~TEXTURE_MEMORY) | 0x100; }, true},
        {"textures in non-local video memory only",
         [&](SScriptedAdapter& a) { a.caps.DevCaps = (a.caps.DevCaps & ~TEXTURE_MEMORY) | 0x1000; }, true},
        {"identifier fails", [](SScriptedAdapter& a) { a.identifierResult = D3DERR_NOTAVAILABLE; }, false},
        {"capabilities fail", [](SScriptedAdapter& a) { a.capsResult = D3DERR_INVALIDCALL; }, false},
    };
    for (const auto& test : CASES) {
        // The candidate would be the default choice if it were kept.
        SScriptedAdapter candidate = Adapter("Candidate", TRANSFORMING, VS_2_0, PS_1_4);
        test.change(candidate);
        // The plain adapter is usable but has neither transform and lighting nor shaders, so it
        // wins only when the candidate was dropped. That is why Init without a description
        // succeeds in each case.
        const std::vector<SScriptedAdapter> adapters = {Adapter("Plain", RASTERIZING, 0, 0), candidate};
        EXPECT_TRUE(InitOn(adapters, nullptr)) << test.name;
        EXPECT_EQ(sChosen, test.kept ? "Candidate" : "Plain") << test.name;
        // Asking for a dropped adapter by its description fails; the plain one is not taken in its
        // place.
        EXPECT_EQ(InitOn(adapters, "Candidate"), test.kept) << test.name;
    }
    // The first number is the ordinal, so the second adapter was queried as 1.
    EXPECT_TRUE(d3d->Logged("GetAdapterIdentifier 1 2"));
    EXPECT_TRUE(d3d->Logged("GetDeviceCaps 1 1"));
}

// Adapters with transform and lighting go first, then the greater vertex shader version, then the
// greater pixel shader version, then the later position. Without any transforming adapter the
// shader versions play no part: C wins as the last one although A has the best shaders.
TEST_F(AdapterChoiceTest, TheDefaultPrefersTransformAndLightingThenShaderVersions) {
    const struct {
        const char* name;
        std::vector<SScriptedAdapter> adapters;
        const char* chosen;
    } CASES[] = {
        {"greatest vertex shader",
         {Adapter("A", TRANSFORMING, VS_1_1, PS_1_4), Adapter("B", TRANSFORMING, VS_2_0, PS_1_1),
          Adapter("C", TRANSFORMING, VS_1_1, PS_1_4)},
         "B"},
        {"pixel shader breaks a tie",
         {Adapter("A", TRANSFORMING, VS_1_1, PS_1_4), Adapter("B", TRANSFORMING, VS_1_1, PS_1_1)},
         "A"},
        {"the later one breaks a full tie",
         {Adapter("A", TRANSFORMING, VS_1_1, PS_1_1), Adapter("B", TRANSFORMING, VS_1_1, PS_1_1),
          Adapter("C", RASTERIZING, VS_2_0, PS_1_4)},
         "B"},
        {"transform and lighting before shaders",
         {Adapter("A", RASTERIZING, VS_2_0, PS_1_4), Adapter("B", TRANSFORMING, 0, 0),
          Adapter("C", RASTERIZING, VS_2_0, PS_1_4)},
         "B"},
        {"none transforms: the last one",
         {Adapter("A", RASTERIZING, VS_2_0, PS_1_4), Adapter("B", RASTERIZING, 0, 0),
          Adapter("C", RASTERIZING, VS_1_1, 0)},
         "C"},
        {"vertex shader versions compare unsigned",
         {Adapter("A", TRANSFORMING, VS_1_1, 0), Adapter("B", TRANSFORMING, 0x200, 0)},
         "A"},
        {"pixel shader versions compare unsigned",
         {Adapter("A", TRANSFORMING, VS_1_1, PS_1_1), Adapter("B", TRANSFORMING, VS_1_1, 0x200)},
         "A"},
    };
    // In the unsigned cases 0xFFFE0101 has to beat 0x200. A signed comparison would see a negative
    // number and choose B.
    for (const auto& test : CASES) {
        EXPECT_TRUE(InitOn(test.adapters, nullptr)) << test.name;
        EXPECT_EQ(sChosen, test.chosen) << test.name;
    }
}

// The match is case-sensitive and covers the whole text: a missing last digit, a trailing space or
// a lower-case first letter makes Init fail instead of falling back to the default.
TEST_F(AdapterChoiceTest, InitTakesAnAdapterByItsExactDescription) {
    const std::vector<SScriptedAdapter> adapters = {Adapter("Radeon 9700", TRANSFORMING, VS_2_0, 0),
                                                    Adapter("GeForce4", RASTERIZING, 0, 0)};
    const struct {
        const char* description;
        const char* chosen;  // null: Init fails
    } CASES[] = {
        {"Radeon 9700", "Radeon 9700"},
        {"GeForce4", "GeForce4"},
        {"", "Radeon 9700"},
        {"radeon 9700", nullptr},
        {"Radeon 970", nullptr},
        {"Radeon 9700 ", nullptr},
        {"Riva", nullptr},
    };
    for (const auto& test : CASES) {
        EXPECT_EQ(InitOn(adapters, test.description), test.chosen != nullptr) << test.description;
        if (test.chosen != nullptr) {
            EXPECT_EQ(sChosen, test.chosen) << test.description;
        }
    }
}

// Four ways to fail: an empty adapter list, a list whose single adapter cannot rasterise in
// hardware, and no Direct3D at all, both without and with a description.
TEST_F(AdapterChoiceTest, InitFailsWithoutDirect3DOrAUsableAdapter) {
    EXPECT_FALSE(InitOn({}, nullptr));
    // What rules this adapter out is the cleared rasterisation flag, not its description.
    EXPECT_FALSE(InitOn({Adapter("Reference", RASTERIZING & ~D3DDEVCAPS_HWRASTERIZATION, 0, 0)}, nullptr));
    d3d->available = false;
    EXPECT_FALSE(InitOn({UsableAdapter(USUAL_ADAPTER)}, nullptr));
    EXPECT_FALSE(InitOn({UsableAdapter(USUAL_ADAPTER)}, USUAL_ADAPTER));
    // The number is the SDK version passed to Direct3DCreate8.
    EXPECT_TRUE(d3d->Logged("Direct3DCreate8 220"));
}

// The second adapter has ordinal 1 and a single mode of its own, so a mix-up with adapter 0 would
// show in the mode list, in the accepted modes and in the logged calls.
TEST_F(AdapterChoiceTest, TheChosenAdapterIsAddressedByItsOrdinal) {
    SScriptedAdapter second = UsableAdapter("Second", RASTERIZING);
    second.modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}};
    d3d->adapters.push_back(second);
    ASSERT_TRUE(engine->Init("Second", nullptr));
    EXPECT_STREQ(engine->GetAdapterDescription(), "Second");
    EXPECT_EQ(ListedModes(engine), (std::vector<std::array<int, 3>>{{1024, 768, 32}, {0, 0, 0}}));
    // The second adapter has no such mode, and the modes of the first must not stand in for it.
    EXPECT_FALSE(engine->SetMode(800, 600, 32, 0, 1, 0));
    // Cleared so that the lines checked below can only come from the SetMode call that follows.
    d3d->log.clear();
    ASSERT_TRUE(engine->SetMode(1024, 768, 32, 0, 1, 0));
    EXPECT_TRUE(d3d->Logged("GetAdapterDisplayMode 1"));
    EXPECT_EQ(d3d->Count("CreateDevice 1 1 0 20"), 1);
}

// The code depends on vendor and device together: device 0x4E48 gives 12 with vendor 0x1002 but 0
// with 0x8086. Unlisted devices give 0, as does a failed identifier query even when the numbers
// are known ones.
TEST_F(AdapterChoiceTest, VideoCardCodeOfTheFirstAdapter) {
    const struct {
        DWORD vendor;
        DWORD device;
        HRESULT identifierResult;
        int code;
    } CASES[] = {
        {0x1002, 0x4E48, D3D_OK, 12}, {0x10DE, 0x0253, D3D_OK, 5},
        {0x10DE, 0x1253, D3D_OK, 5},  // only the masked bits count
        {0x10DE, 0x0100, D3D_OK, 1},  {0x10DE, 0x0111, D3D_OK, 3},
        {0x10DE, 0x01A5, D3D_OK, 3},  {0x10DE, 0x0157, D3D_OK, 2},
        {0x10DE, 0x0171, D3D_OK, 6},  {0x10DE, 0x0201, D3D_OK, 4},
        {0x10DE, 0x0281, D3D_OK, 5},  {0x10DE, 0x0302, D3D_OK, 7},
        {0x10DE, 0x0400, D3D_OK, 0},  {0x1002, 0x5159, D3D_OK, 8},
        {0x1002, 0x5144, D3D_OK, 8},  {0x1002, 0x5157, D3D_OK, 8},
        {0x1002, 0x515A, D3D_OK, 0},  {0x1002, 0x4966, D3D_OK, 9},
        {0x1002, 0x514C, D3D_OK, 10}, {0x1002, 0x4150, D3D_OK, 11},
        {0x8086, 0x4E48, D3D_OK, 0},  {0x1002, 0x4E48, D3DERR_NOTAVAILABLE, 0},
    };
    for (const auto& test : CASES) {
        // The entry is changed in place. Each case sets all three fields, so a failing result or
        // an old number cannot leak into the next case.
        SScriptedAdapter& adapter = d3d->adapters.at(0);
        adapter.vendorId = test.vendor;
        adapter.deviceId = test.device;
        adapter.identifierResult = test.identifierResult;
        CRefPtr<IGFX> fresh = NewEngine();
        // The engine is asked before any Init, so the query cannot depend on a device or a chosen
        // adapter.
        EXPECT_EQ(fresh->GetVideoCard(), test.code) << std::hex << test.vendor << " " << test.device;
    }
    EXPECT_TRUE(d3d->Logged("GetAdapterIdentifier 0 0"));
}

// A started engine goes on using the Direct3D object it holds, so it still answers 12 once no new
// one can be created. A fresh engine has none to fall back on and answers 0.
TEST_F(AdapterChoiceTest, VideoCardCodeWithTheEnginesDirect3DOrWithoutAny) {
    d3d->adapters.at(0).vendorId = 0x1002;
    d3d->adapters.at(0).deviceId = 0x4E48;
    StartDevice();
    EXPECT_EQ(engine->GetVideoCard(), 12);
    d3d->available = false;
    EXPECT_EQ(engine->GetVideoCard(), 12);
    CRefPtr<IGFX> fresh = NewEngine();
    EXPECT_EQ(fresh->GetVideoCard(), 0);
}

}  // namespace
