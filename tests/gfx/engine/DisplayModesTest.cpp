// The adapter modes the engine keeps from the enumeration and the list of
// modes it offers the player.
#include <functional>
#include <vector>

#include "tests/gfx/engine/EngineTestSupport.h"

namespace {

using ModeList = std::vector<std::array<int, 3>>;

// The kept modes are tested through SetMode, the offered ones through ListedModes; the two sets
// can differ.
class DisplayModesTest : public CEngineFixture {
protected:
    // A fresh engine initialised on the usual adapter with these modes.
    void InitWithModes(std::vector<D3DDISPLAYMODE> modes) {
        // The modes are replaced before Init enumerates them, and a new engine makes sure none
        // from an earlier list remain.
        d3d->adapters.at(0).modes = std::move(modes);
        engine = NewEngine();
        ASSERT_TRUE(engine->Init(nullptr, nullptr));
    }
};

// Formats count only by their depth: three 16-bit formats at 800 x 600 become one entry, as do the
// two 32-bit ones. Nine enumerated modes shrink to five, with 512 x 384 left out as too small, and
// a row of zeros marks the end.
TEST_F(DisplayModesTest, ModesAreListedSortedOnceEachAndEndWithZeros) {
    InitWithModes({{1024, 768, 60, D3DFMT_X8R8G8B8},
                   {800, 600, 60, D3DFMT_R5G6B5},
                   {800, 600, 75, D3DFMT_X8R8G8B8},
                   {800, 600, 60, D3DFMT_A8R8G8B8},
                   {640, 480, 60, D3DFMT_X8R8G8B8},
                   {1024, 768, 60, D3DFMT_R5G6B5},
                   {800, 600, 60, D3DFMT_X1R5G5B5},
                   {800, 600, 60, D3DFMT_A1R5G5B5},
                   {512, 384, 60, D3DFMT_X8R8G8B8}});
    const ModeList expected = {{640, 480, 32},  {800, 600, 16},  {800, 600, 32},
                               {1024, 768, 16}, {1024, 768, 32}, {0, 0, 0}};
    EXPECT_EQ(ListedModes(engine), expected);
    // Listing again has to start from the first mode, not from the end marker.
    EXPECT_EQ(ListedModes(engine), expected);
}

// All three limits are inclusive upper bounds. A depth limit of 32 therefore still lists 16-bit
// modes, and 8 lists none. With width 1024 and height 600, the mode 1024 x 768 fails on its height
// alone.
TEST_F(DisplayModesTest, TheGlobalLimitsNarrowTheList) {
    const struct {
        const char* bitsPerPixel;  // null: not set
        const char* sizeX;
        const char* sizeY;
        ModeList listed;
    } CASES[] = {
        {nullptr,
         nullptr,
         nullptr,
         {{640, 480, 16},
          {640, 480, 32},
          {800, 600, 16},
          {800, 600, 32},
          {1024, 768, 16},
          {1024, 768, 32},
          {0, 0, 0}}},
        {"16", nullptr, nullptr, {{640, 480, 16}, {800, 600, 16}, {1024, 768, 16}, {0, 0, 0}}},
        {nullptr,
         "800",
         nullptr,
         {{640, 480, 16}, {640, 480, 32}, {800, 600, 16}, {800, 600, 32}, {0, 0, 0}}},
        {nullptr, nullptr, "480", {{640, 480, 16}, {640, 480, 32}, {0, 0, 0}}},
        {"32", "1024", "600", {{640, 480, 16}, {640, 480, 32}, {800, 600, 16}, {800, 600, 32}, {0, 0, 0}}},
        {"8", nullptr, nullptr, {{0, 0, 0}}},
        {nullptr, "639", nullptr, {{0, 0, 0}}},
    };
    // One Init serves all cases, which shows that the limits are read when the list is asked for
    // and not when the modes are enumerated.
    ASSERT_TRUE(engine->Init(nullptr, nullptr));
    for (const auto& test : CASES) {
        // Removes what the previous case set, since a null below means no limit and not an
        // unchanged one.
        RemoveGlobalVars("GFX.Limit.");
        if (test.bitsPerPixel != nullptr)
            SetGlobalVar("GFX.Limit.Mode.BPP", test.bitsPerPixel);
        if (test.sizeX != nullptr)
            SetGlobalVar("GFX.Limit.Mode.SizeX", test.sizeX);
        if (test.sizeY != nullptr)
            SetGlobalVar("GFX.Limit.Mode.SizeY", test.sizeY);
        EXPECT_EQ(ListedModes(engine), test.listed)
            << (test.bitsPerPixel ? test.bitsPerPixel : "-") << " " << (test.sizeX ? test.sizeX : "-") << " "
            << (test.sizeY ? test.sizeY : "-");
    }
}

// Keeping a mode takes at least 640 x 400, offering it takes 480 lines. The 400-line mode is
// missing from the list, yet SetMode accepts it.
TEST_F(DisplayModesTest, ModesOf400LinesAreKeptButNotListed) {
    InitWithModes({{640, 480, 60, D3DFMT_X8R8G8B8},
                   {640, 400, 60, D3DFMT_X8R8G8B8},
                   {640, 399, 60, D3DFMT_X8R8G8B8},
                   {639, 480, 60, D3DFMT_X8R8G8B8}});
    EXPECT_EQ(ListedModes(engine), (ModeList{{640, 480, 32}, {0, 0, 0}}));
    const struct {
        int width;
        int height;
        bool kept;
    } CASES[] = {{640, 480, true}, {640, 400, true}, {640, 399, false}, {639, 480, false}};
    for (const auto& test : CASES)
        EXPECT_EQ(engine->SetMode(test.width, test.height, 32, 0, 1, 0), test.kept)
            << test.width << "x" << test.height;
}

// With 60 Hz first, the 1200 Hz entry of the same size and format replaces it and no usable rate
// is left, so SetMode fails. In the opposite order both stay and 60 is taken. Entries of different
// formats do not replace each other.
TEST_F(DisplayModesTest, ALowerRefreshRateEnumeratedFirstGivesWay) {
    // A mode above 1000 Hz is never taken, which shows whether the lower
    // one was kept beside it.
    const struct {
        const char* name;
        std::vector<D3DDISPLAYMODE> modes;
        bool kept;
    } CASES[] = {
        {"lower first", {{800, 600, 60, D3DFMT_X8R8G8B8}, {800, 600, 1200, D3DFMT_X8R8G8B8}}, false},
        {"equal rates", {{800, 600, 1200, D3DFMT_X8R8G8B8}, {800, 600, 1200, D3DFMT_X8R8G8B8}}, false},
        {"higher first", {{800, 600, 1200, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_X8R8G8B8}}, true},
        {"another format", {{800, 600, 60, D3DFMT_X8R8G8B8}, {800, 600, 1200, D3DFMT_A8R8G8B8}}, true},
    };
    for (const auto& test : CASES) {
        InitWithModes(test.modes);
        EXPECT_EQ(engine->SetMode(800, 600, 32, 0, 1, 1), test.kept) << test.name;
        if (test.kept) {
            EXPECT_EQ(LastPresentation().FullScreen_RefreshRateInHz, 60u) << test.name;
        }
    }
}

// Each refused check removes one depth: without the device type for R5G6B5 the 16-bit modes go,
// without the render target for X8R8G8B8 the 32-bit ones.
TEST_F(DisplayModesTest, ModesTheChecksRefuseAreNotKept) {
    const struct {
        const char* name;
        std::function<void(SScriptedDirect3D&)> refuse;
        ModeList listed;
    } CASES[] = {
        {"device type",
         [](SScriptedDirect3D& d) { d.deviceTypes.erase(D3DFMT_R5G6B5); },
         {{640, 480, 32}, {800, 600, 32}, {1024, 768, 32}, {0, 0, 0}}},
        {"render target",
         [](SScriptedDirect3D& d) {
             d.formats.erase({D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_X8R8G8B8});
         },
         {{640, 480, 16}, {800, 600, 16}, {1024, 768, 16}, {0, 0, 0}}},
    };
    for (const auto& test : CASES) {
        // The previous case erased an entry, so both tables are restored from a fresh script
        // before the next one is removed.
        const SScriptedDirect3D usual = *UsualDirect3D();
        d3d->deviceTypes = usual.deviceTypes;
        d3d->formats = usual.formats;
        test.refuse(*d3d);
        engine = NewEngine();
        ASSERT_TRUE(engine->Init(nullptr, nullptr));
        EXPECT_EQ(ListedModes(engine), test.listed) << test.name;
        // The first listed mode shows which depth survived; the other one must be refused by
        // SetMode too, not just be missing from the list.
        const int refusedBits = test.listed.front()[2] == 32 ? 16 : 32;
        EXPECT_FALSE(engine->SetMode(800, 600, refusedBits, 0, 1, 0)) << test.name;
    }
    EXPECT_TRUE(d3d->Logged("CheckDeviceType 0 1 23 23 0"));
    EXPECT_TRUE(d3d->Logged("CheckDeviceFormat 0 1 22 1 1 22"));
}

}  // namespace
