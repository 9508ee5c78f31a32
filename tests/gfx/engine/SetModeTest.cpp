// SetMode: the presentation parameters the device is created with, the
// refresh rate, the depth-stencil format, the capability variables and the
// states every new or reset device starts with.
#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "tests/gfx/engine/EngineTestSupport.h"
#include "tests/support/GlobalVarText.h"

namespace {

using RectSides = std::array<LONG, 4>;

// Fixture for tests that change the scripted adapter, start an engine on it and then read what
// SetMode passed on: the presentation parameters through LastPresentation, the device calls
// through the log. The helpers below turn the log and the engine's answers into values that can be
// compared.
class SetModeTest : public CEngineFixture {
protected:
    // A fresh engine initialised on the usual adapter, with an empty log.
    void Restart() {
        // Cases change the adapter first and call this afterwards, so that Init and SetMode of the
        // new engine both meet the case's adapter.
        engine = NewEngine();
        ASSERT_TRUE(engine->Init(nullptr, nullptr));
        // Whatever Init logged is dropped, so that counts and searches in a test concern SetMode
        // alone.
        d3d->log.clear();
        d3d->presentations.clear();
    }

    // The screen rectangle: left, top, right, bottom.
    RectSides ScreenRect() {
        // Sides of -1 make a rectangle that was not written differ from each one the tests expect,
        // which all start at 0 or above.
        RECT rect = {-1, -1, -1, -1};
        engine->GetScreenRect(&rect);
        return {rect.left, rect.top, rect.right, rect.bottom};
    }

    // The formats the depth-stencil search asked CheckDeviceFormat about, in order.
    std::vector<D3DFORMAT> DepthFormatsTried() const {
        std::vector<D3DFORMAT> tried;
        for (const std::string& line : d3d->log) {
            unsigned adapter = 0, type = 0, adapterFormat = 0, usage = 0, resource = 0, format = 0;
            // The usage is read with %x because the log writes it in hexadecimal. Lines of other
            // calls yield fewer than six fields, and the usage test drops the texture probes,
            // which are logged with usage 0.
            if (std::sscanf(line.c_str(), "CheckDeviceFormat %u %u %u %x %u %u", &adapter, &type,
                            &adapterFormat, &usage, &resource, &format) == 6 &&
                usage == D3DUSAGE_DEPTHSTENCIL)
                tried.push_back(static_cast<D3DFORMAT>(format));
        }
        return tried;
    }

    // What reaches the device of a Clear of the target, depth and stencil.
    std::string ClearLine() {
        // The log is emptied first, so the last line can stem from this Clear alone; an empty
        // string means that nothing reached the device.
        d3d->log.clear();
        EXPECT_TRUE(engine->Clear(0, nullptr, 7, 0xFF000000, 1.0f, 0));
        return d3d->log.empty() ? "" : d3d->log.back();
    }
};

TEST_F(SetModeTest, FullScreenTakesTheFirstCandidateFormatOfTheDepth) {
    // The first row lists its modes in the reverse of the order in which they are preferred, so
    // the choice of R5G6B5 follows the engine's ranking and not the adapter's. For 32 bits
    // A8R8G8B8 likewise goes before X8R8G8B8. A depth of 24 accepts R8G8B8 but no 32-bit format in
    // its place, and 15, 8 and 0 bits find nothing.
    const struct {
        std::vector<D3DFORMAT> adapterFormats;
        int bitsPerPixel;
        D3DFORMAT taken;  // D3DFMT_UNKNOWN: SetMode fails
    } CASES[] = {
        {{D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_R5G6B5}, 16, D3DFMT_R5G6B5},
        {{D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5}, 16, D3DFMT_X1R5G5B5},
        {{D3DFMT_A1R5G5B5}, 16, D3DFMT_A1R5G5B5},
        {{D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8}, 32, D3DFMT_A8R8G8B8},
        {{D3DFMT_X8R8G8B8}, 32, D3DFMT_X8R8G8B8},
        {{D3DFMT_X8R8G8B8, D3DFMT_R8G8B8}, 24, D3DFMT_R8G8B8},
        {{D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5}, 24, D3DFMT_UNKNOWN},
        {{D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5}, 15, D3DFMT_UNKNOWN},
        {{D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}, 8, D3DFMT_UNKNOWN},
        {{D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}, 0, D3DFMT_UNKNOWN},
        {{D3DFMT_R5G6B5}, 32, D3DFMT_UNKNOWN},
    };
    for (const auto& test : CASES) {
        // The fixture's own modes must go, or one of their formats could satisfy a case that is
        // meant to fail.
        d3d->adapters.at(0).modes.clear();
        for (D3DFORMAT format : test.adapterFormats)
            d3d->adapters.at(0).modes.push_back({800, 600, 60, format});
        Restart();
        // The arguments are width, height, bits per pixel, stencil bits, the kind of mode (1 is
        // full screen, 2 a window) and the refresh rate.
        const bool set = engine->SetMode(800, 600, test.bitsPerPixel, 0, 1, 0);
        // The case's index is part of the message because several rows share the same depth.
        EXPECT_EQ(set, test.taken != D3DFMT_UNKNOWN) << test.bitsPerPixel << " bits, case " << &test - CASES;
        // A refused mode must not have reached the device, and it leaves no presentation to look
        // at, so the loop moves on here.
        if (!set) {
            EXPECT_EQ(d3d->Count("CreateDevice"), 0);
            continue;
        }
        const D3DPRESENT_PARAMETERS& presented = LastPresentation();
        EXPECT_EQ(presented.BackBufferFormat, test.taken);
        EXPECT_EQ(presented.BackBufferWidth, 800u);
        EXPECT_EQ(presented.BackBufferHeight, 600u);
        EXPECT_EQ(presented.BackBufferCount, 1u);
        EXPECT_EQ(presented.MultiSampleType, D3DMULTISAMPLE_NONE);
        EXPECT_EQ(presented.SwapEffect, D3DSWAPEFFECT_FLIP);
        EXPECT_EQ(presented.Windowed, FALSE);
        EXPECT_EQ(presented.FullScreen_PresentationInterval, D3DPRESENT_INTERVAL_ONE);
        EXPECT_EQ(presented.hDeviceWindow, nullptr);
    }
}

TEST_F(SetModeTest, ASizeTheAdapterLacksIsRefused) {
    StartDevice();
    d3d->log.clear();
    // The first size is far off, the second misses a listed one by a single row: sizes have to
    // match exactly. Both are refused before the device is reset, so the screen rectangle stays
    // that of the mode in force.
    EXPECT_FALSE(engine->SetMode(1280, 1024, 32, 0, 1, 0));
    EXPECT_FALSE(engine->SetMode(800, 601, 16, 0, 1, 0));
    EXPECT_EQ(d3d->Count("Reset"), 0);
    EXPECT_EQ(ScreenRect(), (RectSides{0, 0, 800, 600}));
}

TEST_F(SetModeTest, AWindowTakesTheDesktopsFormatAndAtMostItsSize) {
    // Width and height are limited separately: 1280 by 600 on a desktop of 1024 by 768 gives 1024
    // by 600, and 640 by 700 on one of 800 by 600 gives 640 by 600.
    const struct {
        D3DDISPLAYMODE desktop;
        int width;
        int height;
        UINT backWidth;
        UINT backHeight;
    } CASES[] = {
        {{1024, 768, 60, D3DFMT_X8R8G8B8}, 800, 600, 800, 600},
        {{1024, 768, 60, D3DFMT_X8R8G8B8}, 700, 500, 700, 500},
        {{1024, 768, 60, D3DFMT_X8R8G8B8}, 1280, 1024, 1024, 768},
        {{1024, 768, 75, D3DFMT_R5G6B5}, 1280, 600, 1024, 600},
        {{800, 600, 60, D3DFMT_A8R8G8B8}, 640, 700, 640, 600},
    };
    for (const auto& test : CASES) {
        d3d->adapters.at(0).displayMode = test.desktop;
        Restart();
        // The 16 bits asked for have no effect in a window; the expected format is the desktop's
        // in each row, 32-bit ones included.
        ASSERT_TRUE(engine->SetMode(test.width, test.height, 16, 0, 2, 0));
        const D3DPRESENT_PARAMETERS& presented = LastPresentation();
        EXPECT_EQ(presented.BackBufferWidth, test.backWidth);
        EXPECT_EQ(presented.BackBufferHeight, test.backHeight);
        EXPECT_EQ(presented.BackBufferFormat, test.desktop.Format);
        EXPECT_EQ(presented.BackBufferCount, 1u);
        EXPECT_EQ(presented.SwapEffect, D3DSWAPEFFECT_COPY);
        EXPECT_EQ(presented.Windowed, TRUE);
        // Direct3D 8 accepts a windowed device only with a refresh rate of 0 and the default
        // interval, so the full-screen values must not leak into this path.
        EXPECT_EQ(presented.FullScreen_RefreshRateInHz, 0u);
        EXPECT_EQ(presented.FullScreen_PresentationInterval, D3DPRESENT_INTERVAL_DEFAULT);
        EXPECT_EQ(ScreenRect(),
                  (RectSides{0, 0, static_cast<LONG>(test.backWidth), static_cast<LONG>(test.backHeight)}));
    }
}

TEST_F(SetModeTest, TheRefreshRateOfFullScreen) {
    const D3DDISPLAYMODE DESKTOP_85 = {1024, 768, 85, D3DFMT_X8R8G8B8};
    // A frequency of 1 asks for the best rate. Otherwise the desktop's rate wins, even over a
    // given one, if the desktop is at least as wide and high as the request, the taken mode is at
    // least as fast, and a mode of that size has this rate in some format. If one of these fails,
    // the given frequency is used as it is, so 70 stays 70 and 0 stays 0.
    const struct {
        // Printed on failure, since many rows expect the same rate and could not be told apart by
        // it.
        const char* name;
        D3DDISPLAYMODE desktop;
        std::vector<D3DDISPLAYMODE> modes;
        int frequency;
        // A rate of 0 leaves the choice to the display driver.
        UINT rate;
    } CASES[] = {
        {"best: the first kept",
         DESKTOP_85,
         {{800, 600, 100, D3DFMT_X8R8G8B8}, {800, 600, 60, D3DFMT_X8R8G8B8}},
         1,
         100},
        {"best: the first kept up to 1000 Hz",
         DESKTOP_85,
         {{800, 600, 1200, D3DFMT_X8R8G8B8}, {800, 600, 75, D3DFMT_X8R8G8B8}},
         1,
         75},
        {"the desktop's rate, listed in the taken format",
         DESKTOP_85,
         {{800, 600, 85, D3DFMT_X8R8G8B8}},
         0,
         85},
        {"the desktop's rate, listed in another format",
         DESKTOP_85,
         {{800, 600, 100, D3DFMT_X8R8G8B8}, {800, 600, 85, D3DFMT_R5G6B5}},
         0,
         85},
        {"the desktop's rate, listed in a format the engine does not keep",
         DESKTOP_85,
         {{800, 600, 100, D3DFMT_X8R8G8B8}, {800, 600, 85, D3DFMT_P8}},
         0,
         85},
        {"the desktop's rate instead of a given one", DESKTOP_85, {{800, 600, 85, D3DFMT_X8R8G8B8}}, 60, 85},
        {"desktop faster than the taken mode",
         {1024, 768, 100, D3DFMT_X8R8G8B8},
         {{800, 600, 85, D3DFMT_X8R8G8B8}, {800, 600, 100, D3DFMT_R5G6B5}},
         0,
         0},
        {"desktop faster than the taken mode, a rate given",
         {1024, 768, 100, D3DFMT_X8R8G8B8},
         {{800, 600, 85, D3DFMT_X8R8G8B8}},
         70,
         70},
        {"no mode of that size at the desktop's rate", DESKTOP_85, {{800, 600, 100, D3DFMT_X8R8G8B8}}, 0, 0},
        {"desktop lower than the request",
         {1024, 500, 85, D3DFMT_X8R8G8B8},
         {{800, 600, 85, D3DFMT_X8R8G8B8}},
         0,
         0},
        {"desktop narrower than the request",
         {640, 768, 85, D3DFMT_X8R8G8B8},
         {{800, 600, 85, D3DFMT_X8R8G8B8}},
         0,
         0},
    };
    for (const auto& test : CASES) {
        // Both the desktop and the mode list are replaced, since a rate depends on how the two
        // relate.
        d3d->adapters.at(0).displayMode = test.desktop;
        d3d->adapters.at(0).modes = test.modes;
        Restart();
        ASSERT_TRUE(engine->SetMode(800, 600, 32, 0, 1, test.frequency)) << test.name;
        EXPECT_EQ(LastPresentation().FullScreen_RefreshRateInHz, test.rate) << test.name;
    }
}

TEST_F(SetModeTest, ADesktopThatCannotBeReadCountsAsZero) {
    d3d->adapters.at(0).displayMode = {1024, 768, 85, D3DFMT_X8R8G8B8};
    // The desktop and the mode are those of the 85 Hz row of the test above, so a rate of 0 can
    // only come from the failed query: a desktop of no size is smaller than the request.
    d3d->adapters.at(0).displayModeResult = D3DERR_INVALIDCALL;
    d3d->adapters.at(0).modes = {{800, 600, 85, D3DFMT_X8R8G8B8}};
    StartDevice(800, 600, 32, 0, 1, 0);
    EXPECT_EQ(LastPresentation().FullScreen_RefreshRateInHz, 0u);
}

TEST_F(SetModeTest, TheDepthSearchHalvesTheStencilRequestDownToZero) {
    // The order matters: the test compares the whole sequence of probes, and this is the order for
    // a depth other than 16 bits. The 16-bit order below starts with D15S1 and puts D16 before
    // D32.
    const std::vector<D3DFORMAT> DEEP = {D3DFMT_D24S8, D3DFMT_D24X4S4, D3DFMT_D15S1,
                                         D3DFMT_D24X8, D3DFMT_D32,     D3DFMT_D16};
    const std::vector<D3DFORMAT> SHALLOW = {D3DFMT_D15S1, D3DFMT_D24S8, D3DFMT_D24X4S4,
                                            D3DFMT_D24X8, D3DFMT_D16,   D3DFMT_D32};
    // A request of 8 runs through 8, 4, 2, 1 and 0, hence five rows. The halving is integer
    // division, so 3 goes to 1 and then 0, three rows. With six formats to a row, the first case
    // expects thirty probes.
    const struct {
        int bitsPerPixel;
        int stencil;
        int rows;  // stencil requests tried: s, s / 2, ..., 0
    } CASES[] = {{32, 8, 5}, {32, 0, 1}, {32, 3, 3}, {32, 1, 2}, {16, 4, 4}, {16, 1, 2}};
    // With no format accepted the search cannot stop early, so its full course shows up in the
    // log.
    for (D3DFORMAT format : DEPTH_FORMATS)
        d3d->formats.erase({D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, format});
    for (const auto& test : CASES) {
        Restart();
        // The result is left unchecked; what counts here is which formats were asked about.
        engine->SetMode(800, 600, test.bitsPerPixel, test.stencil, 1, 0);
        std::vector<D3DFORMAT> expected;
        for (int row = 0; row < test.rows; ++row) {
            const auto& formats = test.bitsPerPixel == 16 ? SHALLOW : DEEP;
            expected.insert(expected.end(), formats.begin(), formats.end());
        }
        EXPECT_EQ(DepthFormatsTried(), expected) << test.bitsPerPixel << " bits, stencil " << test.stencil;
    }
}

TEST_F(SetModeTest, TheDepthFormatFoundAndWhatClearKeepsOfIt) {
    // The formats are taken from the support code's list, so the rows that accept everything cover
    // what the loop below switches on and off.
    const std::set<D3DFORMAT> ALL(std::begin(DEPTH_FORMATS), std::end(DEPTH_FORMATS));
    // A format must pass both checks: in the fourth row the adapter offers all of them, but just
    // D16 and D15S1 match, and D15S1 is taken because a stencil is asked for. Where no stencil
    // format is left, as with D16 and D24X8, the search goes on to a request of 0 and takes the
    // first in list order, D24X8. In the sixth row D15S1 comes first although no stencil was
    // requested.
    const struct {
        int bitsPerPixel;
        int stencil;
        std::set<D3DFORMAT> formats;  // that CheckDeviceFormat accepts
        std::set<D3DFORMAT> matches;  // that CheckDepthStencilMatch accepts
        D3DFORMAT depth;
        // ClearLine asks for target, depth and stencil, flags 7. The engine passes on 7 for a
        // depth format with stencil bits and 3 for one without, whatever stencil size SetMode was
        // given.
        const char* clear;
    } CASES[] = {
        {32, 8, ALL, ALL, D3DFMT_D24S8, "Clear 0 7 ff000000 1 0"},
        {32, 8, {D3DFMT_D24X8, D3DFMT_D24X4S4}, ALL, D3DFMT_D24X4S4, "Clear 0 7 ff000000 1 0"},
        {32, 8, {D3DFMT_D16, D3DFMT_D24X8}, ALL, D3DFMT_D24X8, "Clear 0 3 ff000000 1 0"},
        {32, 8, ALL, {D3DFMT_D16, D3DFMT_D15S1}, D3DFMT_D15S1, "Clear 0 7 ff000000 1 0"},
        {32, 0, {D3DFMT_D16, D3DFMT_D32}, ALL, D3DFMT_D32, "Clear 0 3 ff000000 1 0"},
        {16, 0, ALL, ALL, D3DFMT_D15S1, "Clear 0 7 ff000000 1 0"},
        {16, 8, {D3DFMT_D32, D3DFMT_D16}, ALL, D3DFMT_D16, "Clear 0 3 ff000000 1 0"},
    };
    for (const auto& test : CASES) {
        // The scripted set outlives the case, so each format is explicitly put in or taken out
        // instead of relying on what the previous row left.
        for (D3DFORMAT format : DEPTH_FORMATS) {
            if (test.formats.count(format))
                d3d->formats.insert({D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, format});
            else
                d3d->formats.erase({D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, format});
        }
        d3d->depthStencilMatches = test.matches;
        Restart();
        ASSERT_TRUE(engine->SetMode(800, 600, test.bitsPerPixel, test.stencil, 1, 0));
        EXPECT_EQ(LastPresentation().EnableAutoDepthStencil, TRUE) << test.depth;
        EXPECT_EQ(LastPresentation().AutoDepthStencilFormat, test.depth);
        EXPECT_EQ(ClearLine(), test.clear) << test.depth;
    }
}

TEST_F(SetModeTest, ANegativeStencilMeansNoDepthBuffer) {
    // Only a negative value turns the depth buffer off; a stencil of 0 still searches for a depth
    // format, as the tests above show.
    StartDevice(800, 600, 32, -1);
    EXPECT_EQ(LastPresentation().EnableAutoDepthStencil, FALSE);
    EXPECT_EQ(LastPresentation().AutoDepthStencilFormat, D3DFMT_UNKNOWN);
    // This has to come before ClearLine, which empties the log that it reads.
    EXPECT_TRUE(DepthFormatsTried().empty());
    // With neither depth nor stencil present, flags 7 shrink to 1, the target alone.
    EXPECT_EQ(ClearLine(), "Clear 0 1 ff000000 1 0");
}

TEST_F(SetModeTest, AWindowsDepthBitsComeFromTheDesktopFormat) {
    // Formats of 16 bits lead to the list that starts with D15S1, the others to the one that
    // starts with D24S8. That includes P8 and R8G8B8, for which GetBitsPerPixel answers 0: only a
    // depth of exactly 16 selects the first list.
    const struct {
        D3DFORMAT desktop;
        D3DFORMAT depth;  // the first candidate of the list for those bits
    } CASES[] = {
        {D3DFMT_R5G6B5, D3DFMT_D15S1},   {D3DFMT_X1R5G5B5, D3DFMT_D15S1}, {D3DFMT_A1R5G5B5, D3DFMT_D15S1},
        {D3DFMT_A4R4G4B4, D3DFMT_D15S1}, {D3DFMT_X4R4G4B4, D3DFMT_D15S1}, {D3DFMT_X8R8G8B8, D3DFMT_D24S8},
        {D3DFMT_A8R8G8B8, D3DFMT_D24S8}, {D3DFMT_R8G8B8, D3DFMT_D24S8},   {D3DFMT_P8, D3DFMT_D24S8},
    };
    for (const auto& test : CASES) {
        d3d->adapters.at(0).displayMode = {1024, 768, 60, test.desktop};
        Restart();
        // The request says 32 bits throughout, so a D15S1 in the result can only stem from the
        // desktop.
        ASSERT_TRUE(engine->SetMode(640, 480, 32, 0, 2, 0)) << test.desktop;
        EXPECT_EQ(LastPresentation().AutoDepthStencilFormat, test.depth) << test.desktop;
    }
}

TEST_F(SetModeTest, AFailedDeviceCreationFailsSetMode) {
    // This result stands for each creation until it is changed back, so the full-screen and the
    // windowed attempt both fail.
    d3d->createDeviceResult = D3DERR_NOTAVAILABLE;
    ASSERT_TRUE(engine->Init(nullptr, nullptr));
    EXPECT_FALSE(engine->SetMode(800, 600, 32, 0, 1, 0));
    EXPECT_FALSE(engine->SetMode(640, 480, 16, 0, 2, 0));
    d3d->createDeviceResult = D3D_OK;
    d3d->log.clear();
    // The same engine tries again without a new Init. It must create a device and not reset one,
    // which shows that the failed attempts left no device behind.
    EXPECT_TRUE(engine->SetMode(800, 600, 32, 0, 1, 0));
    EXPECT_EQ(d3d->Count("CreateDevice"), 1);
    EXPECT_EQ(d3d->Count("Reset"), 0);
}

TEST_F(SetModeTest, TheDeviceProcessesVerticesAsTheAdapterCan) {
    // The two lines differ in their last field alone, the creation flags, which the engine derives
    // from the adapter's device capabilities.
    const struct {
        DWORD devCaps;
        const char* creation;
    } CASES[] = {{TRANSFORMING, "CreateDevice 0 1 0 40"}, {RASTERIZING, "CreateDevice 0 1 0 20"}};
    for (const auto& test : CASES) {
        d3d->adapters.at(0).caps.DevCaps = test.devCaps;
        Restart();
        ASSERT_TRUE(engine->SetMode(1024, 768, 16, 0, 1, 0));
        EXPECT_EQ(d3d->Count(test.creation), 1) << test.creation;
    }
}

TEST_F(SetModeTest, CapabilityVariablesComeFromTheCapsAndTheTextureChecks) {
    const std::vector<D3DFORMAT> DXT = {D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3, D3DFMT_DXT4, D3DFMT_DXT5};
    // NonPow2 is the opposite of the POW2 capability, and NonPow2Conditional follows its own bit,
    // so the third row has 1 for the conditional and 0 for the other. DXT is 1 only if all five
    // DXT formats are accepted: the second row lacks DXT5 and the last has nothing but DXT5, and
    // both expect 0.
    const struct {
        DWORD caps2;
        DWORD textureCaps;
        std::vector<D3DFORMAT> textures;
        // Calibrate, Fullscreen, NonPow2Conditional, NonPow2, SquareOnly, DXT, 8888, 0565, 1555, 4444
        const char* values[10];
    } CASES[] = {
        {D3DCAPS2_CANCALIBRATEGAMMA | D3DCAPS2_FULLSCREENGAMMA,
         D3DPTEXTURECAPS_NONPOW2CONDITIONAL,
         {D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_DXT1, D3DFMT_DXT2,
          D3DFMT_DXT3, D3DFMT_DXT4, D3DFMT_DXT5},
         {"1", "1", "1", "1", "0", "1", "1", "1", "1", "1"}},
        {0,
         D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_SQUAREONLY,
         {D3DFMT_A8R8G8B8, D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3, D3DFMT_DXT4},
         {"0", "0", "0", "0", "1", "0", "1", "0", "0", "0"}},
        {D3DCAPS2_FULLSCREENGAMMA,
         D3DPTEXTURECAPS_POW2 | D3DPTEXTURECAPS_NONPOW2CONDITIONAL,
         {D3DFMT_R5G6B5, D3DFMT_A4R4G4B4, D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3, D3DFMT_DXT4, D3DFMT_DXT5},
         {"0", "1", "1", "0", "0", "1", "0", "1", "0", "1"}},
        {D3DCAPS2_CANCALIBRATEGAMMA,
         0,
         {D3DFMT_A1R5G5B5, D3DFMT_DXT5},
         {"1", "0", "0", "1", "0", "0", "0", "0", "1", "0"}},
    };
    // The names must keep the order of the values in the cases, as the two are paired by index.
    const char* NAMES[10] = {"GFX.Caps.Gamma.Calibrate",
                             "GFX.Caps.Gamma.Fullscreen",
                             "GFX.Caps.Texture.NonPow2Conditional",
                             "GFX.Caps.Texture.NonPow2",
                             "GFX.Caps.Texture.SquareOnly",
                             "GFX.Caps.Texture.Format.DXT",
                             "GFX.Caps.Texture.Format.ARGB8888",
                             "GFX.Caps.Texture.Format.ARGB0565",
                             "GFX.Caps.Texture.Format.ARGB1555",
                             "GFX.Caps.Texture.Format.ARGB4444"};
    for (const auto& test : CASES) {
        d3d->adapters.at(0).caps.Caps2 = test.caps2;
        d3d->adapters.at(0).caps.TextureCaps = test.textureCaps;
        // Only the texture formats are replaced; the depth-stencil entries stay, because SetMode
        // still needs one of them to succeed in its search.
        std::erase_if(d3d->formats, [](const SFormatUse& use) { return use.type == D3DRTYPE_TEXTURE; });
        for (D3DFORMAT format : test.textures)
            d3d->formats.insert({0, D3DRTYPE_TEXTURE, format});
        // The variables outlive an engine, so those of the previous case are removed before they
        // could pass for this one's.
        RemoveGlobalVars("GFX.Caps.");
        Restart();
        ASSERT_TRUE(engine->SetMode(800, 600, 32, 0, 1, 0));
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(GlobalVarText(NAMES[i]), test.values[i]) << NAMES[i] << ", case " << &test - CASES;
    }
    // Probed on the hardware device with the back buffer's format.
    EXPECT_TRUE(d3d->Logged("CheckDeviceFormat 0 1 22 0 3 21"));
    // Restart empties the log for each case, so this looks at the last one, where DXT1 is not
    // accepted: the probe is made either way.
    EXPECT_TRUE(d3d->Logged("CheckDeviceFormat 0 1 22 0 3 827611204"));  // DXT1
}

TEST_F(SetModeTest, ANewDeviceGetsTheDefaultStates) {
    // Three stages make 0, 1 and 2 the ones to be set up; the count of 0 for stage 3 below checks
    // that the engine stops at the adapter's limit.
    d3d->adapters.at(0).caps.MaxSimultaneousTextures = 3;
    StartDevice(800, 600, 32, 0, 1, 0);
    for (const char* line :
         {"SetTextureStageState 0 16 1", "SetTextureStageState 0 17 1", "SetTextureStageState 1 16 1",
          "SetTextureStageState 1 17 1", "SetTextureStageState 2 16 1", "SetTextureStageState 2 17 1",
          "SetRenderState 27 1", "SetRenderState 19 5", "SetRenderState 20 6", "SetRenderState 137 0",
          "GetRenderTarget", "GetDepthStencilSurface"})
        EXPECT_GE(d3d->Count(line), 1) << line;
    EXPECT_EQ(d3d->Count("SetTextureStageState 3"), 0);
    EXPECT_GE(d3d->Count("SetViewport 0 0 800 600 0 1"), 1);
    // All of it after the device exists.
    const auto created = std::find_if(d3d->log.begin(), d3d->log.end(), [](const std::string& line) {
        return line.starts_with("CreateDevice ");
    });
    // A search that finds nothing returns the end of its range, so equality with created means
    // that the state was not set before the device was made.
    EXPECT_EQ(std::find(d3d->log.begin(), created, "SetRenderState 27 1"), created);
}

TEST_F(SetModeTest, ASecondModeResetsTheDeviceAfterReleasingWhatItUses) {
    d3d->adapters.at(0).caps.MaxSimultaneousTextures = 3;
    StartDevice(800, 600, 32, 0, 1, 0);
    // Dropping the log of the first mode is what lets the searches below tell calls before the
    // reset from calls after it.
    d3d->log.clear();
    ASSERT_TRUE(engine->SetMode(1024, 768, 16, 0, 1, 0));
    EXPECT_EQ(d3d->Count("CreateDevice"), 0);
    // An assertion, because the position of this one line splits the log for the checks that
    // follow.
    ASSERT_EQ(d3d->Count("Reset"), 1);
    EXPECT_EQ(LastPresentation().BackBufferWidth, 1024u);
    EXPECT_EQ(LastPresentation().BackBufferFormat, D3DFMT_R5G6B5);
    const auto reset = std::find_if(d3d->log.begin(), d3d->log.end(),
                                    [](const std::string& line) { return line.starts_with("Reset "); });
    // Direct3D 8 refuses a reset while resources of the default pool are still in use, so stream,
    // indices and the textures of the three stages must be unbound first.
    for (const char* line : {"SetStreamSource 0 null 4", "SetIndices null 0", "SetTexture 0 null",
                             "SetTexture 1 null", "SetTexture 2 null"})
        EXPECT_NE(std::find(d3d->log.begin(), reset, line), reset) << line << " before the reset";
    EXPECT_EQ(d3d->Count("SetTexture 3"), 0);
    // A reset puts the device's states back to their defaults, so the engine has to set its own
    // again, with the viewport now in the new size.
    for (const char* line :
         {"SetRenderState 27 1", "SetRenderState 19 5", "SetRenderState 20 6", "SetRenderState 137 0",
          "SetTextureStageState 2 17 1", "SetViewport 0 0 1024 768 0 1"})
        EXPECT_NE(std::find(reset, d3d->log.end(), line), d3d->log.end()) << line << " after the reset";
    EXPECT_EQ(ScreenRect(), (RectSides{0, 0, 1024, 768}));
}

TEST_F(SetModeTest, AFailedResetOrAMissingDepthSurfaceStillSetsTheMode) {
    d3d->depthStencilSurfaceResult = D3DERR_NOTAVAILABLE;
    StartDevice(800, 600, 32, 0, 1, 0);
    // One result is queued, so just the next Reset fails. SetMode still reports success, and the
    // count of 1 shows that it does not try a second time within the call.
    d3d->reset.next = {D3DERR_DEVICELOST};
    EXPECT_TRUE(engine->SetMode(640, 480, 32, 0, 1, 0));
    EXPECT_EQ(d3d->Count("Reset"), 1);
}

TEST_F(SetModeTest, TheScreenRectangleMovesWithTheWindowPosition) {
    StartDevice(800, 600);
    EXPECT_NE(engine->SetWindowPosition(30, 40), 0);
    // The position is added to both corners: 30 + 800 = 830 and 40 + 600 = 640.
    EXPECT_EQ(ScreenRect(), (RectSides{30, 40, 830, 640}));
    RECT rect = {};
    EXPECT_EQ(engine->GetScreenRect(&rect), &rect);
}

TEST_F(SetModeTest, BitsPerPixelOfTheDisplayFormat) {
    // The block-compressed formats count by their average per texel, 4 for DXT1 and 8 for the
    // others. Formats the engine has no figure for give 0, among them R8G8B8, P8 and A8.
    const struct {
        D3DFORMAT format;
        int bits;
    } CASES[] = {
        {D3DFMT_X8R8G8B8, 32}, {D3DFMT_A8R8G8B8, 32}, {D3DFMT_R5G6B5, 16},   {D3DFMT_X1R5G5B5, 16},
        {D3DFMT_A1R5G5B5, 16}, {D3DFMT_A4R4G4B4, 16}, {D3DFMT_X4R4G4B4, 16}, {D3DFMT_V8U8, 16},
        {D3DFMT_L6V5U5, 16},   {D3DFMT_DXT1, 4},      {D3DFMT_DXT2, 8},      {D3DFMT_DXT3, 8},
        {D3DFMT_DXT4, 8},      {D3DFMT_DXT5, 8},      {D3DFMT_R8G8B8, 0},    {D3DFMT_P8, 0},
        {D3DFMT_A8, 0},
    };
    for (const auto& test : CASES) {
        d3d->adapters.at(0).displayMode = {1024, 768, 60, test.format};
        Restart();
        // In a window the display format is the desktop's, which lets the loop feed in formats
        // that no full-screen request would select.
        ASSERT_TRUE(engine->SetMode(640, 480, 32, 0, 2, 0)) << test.format;
        EXPECT_EQ(engine->GetBitsPerPixel(), test.bits) << test.format;
    }
    // In full screen the taken mode decides: 16 bits are reported although the desktop has 32.
    d3d->adapters.at(0).displayMode = {1024, 768, 60, D3DFMT_X8R8G8B8};
    Restart();
    ASSERT_TRUE(engine->SetMode(640, 480, 16, 0, 1, 0));
    EXPECT_EQ(engine->GetBitsPerPixel(), 16);
}

}  // namespace
