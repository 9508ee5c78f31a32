// The frame operations: what they send to the device, how a lost device is
// reset, the frame number, and their refusal while there is no device.
#include <cstring>
#include <deque>
#include <functional>

#include "tests/gfx/engine/EngineTestSupport.h"

namespace {

class FrameTest : public CEngineFixture {
protected:
    // Saves the whole engine and takes the number from the saved bytes.
    int32_t FrameNumber() { return SaveEngine(engine).frameNumber; }
};

// The channels differ by one at each step, so swapped channels would show. Values are cut to 16
// bits; RampOf(0, 256) stays in range, ending at 65280 for red.
D3DGAMMARAMP RampOf(WORD first, WORD step) {
    D3DGAMMARAMP ramp = {};
    for (int i = 0; i < 256; ++i) {
        ramp.red[i] = static_cast<WORD>(first + i * step);
        ramp.green[i] = static_cast<WORD>(first + i * step + 1);
        ramp.blue[i] = static_cast<WORD>(first + i * step + 2);
    }
    return ramp;
}

// Comparing bytes is enough because a ramp is three arrays of WORD with no padding.
bool SameRamp(const D3DGAMMARAMP& a, const D3DGAMMARAMP& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

TEST_F(FrameTest, FrameOperationsRefuseWithoutADevice) {
    // Each stage brings a new engine to a different point at which it has no device: before Init,
    // after Init, after a SetMode that failed, and after Done.
    const struct {
        const char* name;
        std::function<void()> reach;
    } STAGES[] = {
        {"fresh", [] {}},
        {"initialised", [this] { ASSERT_TRUE(engine->Init(nullptr, nullptr)); }},
        {"device not created",
         [this] {
             d3d->createDeviceResult = D3DERR_OUTOFVIDEOMEMORY;
             ASSERT_TRUE(engine->Init(nullptr, nullptr));
             EXPECT_FALSE(engine->SetMode(800, 600, 32, 0, 1, 0));
             // The script is shared by all stages, and the next one needs a device that can be
             // created.
             d3d->createDeviceResult = D3D_OK;
         }},
        {"done",
         [this] {
             StartDevice();
             EXPECT_TRUE(engine->Done());
             EXPECT_EQ(d3d->alive, 0) << "Done keeps objects of Direct3D";
         }},
    };
    const char* DEVICE_CALLS[] = {
        "Clear",        "BeginScene",           "EndScene",           "Present",        "SetGammaRamp",
        "GetGammaRamp", "TestCooperativeLevel", "CreateImageSurface", "GetFrontBuffer", "Reset"};
    for (const auto& stage : STAGES) {
        engine = NewEngine();
        stage.reach();
        // The log is emptied after the stage is reached, because getting there may itself call a
        // device.
        d3d->log.clear();
        CRefPtr<CTestImage> image = new CTestImage(1024, 768, 0);
        D3DGAMMARAMP ramp = RampOf(0, 256);
        EXPECT_FALSE(engine->Clear(0, nullptr, D3DCLEAR_TARGET, 0, 1.0f, 0)) << stage.name;
        EXPECT_FALSE(engine->BeginScene()) << stage.name;
        EXPECT_FALSE(engine->EndScene()) << stage.name;
        EXPECT_FALSE(engine->Present()) << stage.name;
        EXPECT_FALSE(engine->IsDeviceReady()) << stage.name;
        EXPECT_FALSE(engine->TakeScreenshot(image)) << stage.name;
        EXPECT_FALSE(engine->GetGammaRamp(&ramp)) << stage.name;
        // SetGammaRamp is the exception: it returns true without a device, though the loop below
        // checks that the call went nowhere.
        EXPECT_TRUE(engine->SetGammaRamp(&ramp, true)) << stage.name;
        for (const char* call : DEVICE_CALLS)
            EXPECT_EQ(d3d->Count(call), 0) << call << " reached a device, " << stage.name;
    }
}

TEST_F(FrameTest, IsDeviceReadyResetsADeviceThatAsksForIt) {
    // A lost device is only reported. Any other failure leads to one reset and a second test, and
    // that test alone decides the answer: in the last case the reset fails, yet the device counts
    // as ready.
    const struct {
        const char* name;
        std::deque<HRESULT> tests;
        std::deque<HRESULT> resets;
        bool ready;
        int resetCount;
        int testCount;
    } CASES[] = {
        {"ready", {D3D_OK}, {}, true, 0, 1},
        {"lost", {D3DERR_DEVICELOST}, {}, false, 0, 1},
        {"not reset, then ready", {D3DERR_DEVICENOTRESET, D3D_OK}, {}, true, 1, 2},
        {"not reset, then lost", {D3DERR_DEVICENOTRESET, D3DERR_DEVICELOST}, {}, false, 1, 2},
        {"not reset twice", {D3DERR_DEVICENOTRESET, D3DERR_DEVICENOTRESET}, {}, false, 1, 2},
        {"another failure, then ready", {D3DERR_INVALIDCALL, D3D_OK}, {}, true, 1, 2},
        {"the reset fails, then ready", {D3DERR_DEVICENOTRESET, D3D_OK}, {D3DERR_DEVICELOST}, true, 1, 2},
    };
    StartDevice();
    for (const auto& test : CASES) {
        // The queued results are used up in order. Each case queues exactly as many tests as it
        // expects, so none is left over for the next.
        d3d->testCooperativeLevel.next = test.tests;
        d3d->reset.next = test.resets;
        d3d->log.clear();
        EXPECT_EQ(engine->IsDeviceReady(), test.ready) << test.name;
        EXPECT_EQ(d3d->Count("Reset"), test.resetCount) << test.name;
        EXPECT_EQ(d3d->Count("TestCooperativeLevel"), test.testCount) << test.name;
    }
}

TEST_F(FrameTest, PresentResetsALostDeviceAndCountsGoodFrames) {
    // What counts is whether the device is usable afterwards, not the result of Present itself:
    // D3DERR_INVALIDCALL still counts as a frame, while a good Present followed by a lost device
    // does not. Unlike IsDeviceReady, Present also resets a device that reports itself lost.
    const struct {
        const char* name;
        HRESULT present;
        HRESULT tests;  // every TestCooperativeLevel
        bool presented;
        int resets;  // at least, when not presented
    } CASES[] = {
        {"presented", D3D_OK, D3D_OK, true, 0},
        {"lost while presenting, then reset", D3DERR_DEVICELOST, D3D_OK, true, 1},
        {"another failure of Present", D3DERR_INVALIDCALL, D3D_OK, true, 0},
        {"lost for good", D3DERR_DEVICELOST, D3DERR_DEVICELOST, false, 1},
        {"lost after presenting", D3D_OK, D3DERR_DEVICELOST, false, 1},
        {"presented again", D3D_OK, D3D_OK, true, 0},
    };
    StartDevice();
    for (const auto& test : CASES) {
        // Only the first Present of the case gets this result, while the line below sets the
        // answer to every device test.
        d3d->present.next = {test.present};
        d3d->testCooperativeLevel.then = test.tests;
        const int32_t frame = FrameNumber();
        d3d->log.clear();
        EXPECT_EQ(engine->Present(), test.presented) << test.name;
        EXPECT_EQ(FrameNumber(), frame + (test.presented ? 1 : 0)) << test.name;
        if (test.presented) {
            EXPECT_EQ(d3d->Count("Reset"), test.resets) << test.name;
        } else {
            // How often Present tries again before it gives up is left open; only the minimum is
            // fixed.
            EXPECT_GE(d3d->Count("Reset"), test.resets) << test.name;
        }
    }
    d3d->testCooperativeLevel.then = D3D_OK;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(engine->Present());
    // Four of the six cases presented a frame, and the loop adds three.
    EXPECT_EQ(FrameNumber(), 7);
}

TEST_F(FrameTest, PresentShowsTheScreenRectangleOfAWindow) {
    StartDevice(640, 480, 32, 0, 2, 0);
    engine->SetWindowPosition(10, 20);
    d3d->log.clear();
    EXPECT_TRUE(engine->Present());
    // The source is the 640 x 480 picture from its origin, and the destination is the same size
    // moved to the window position: 10 + 640 = 650 and 20 + 480 = 500. In window mode 1, below,
    // both rectangles are null, which in Direct3D means the whole surface.
    EXPECT_EQ(d3d->Lines("Present"), std::vector<std::string>{"Present src 0 0 640 480 dst 10 20 650 500"});
    engine = NewEngine();
    StartDevice(640, 480, 32, 0, 1, 0);
    d3d->log.clear();
    EXPECT_TRUE(engine->Present());
    EXPECT_EQ(d3d->Lines("Present"), std::vector<std::string>{"Present src null dst null"});
}

TEST_F(FrameTest, ClearPassesItsArgumentsOn) {
    // The flags 7 used below clear target, depth and stencil together, hence a device with 8
    // stencil bits.
    StartDevice(800, 600, 32, 8);
    d3d->log.clear();
    const D3DRECT rect = {1, 2, 3, 4};
    EXPECT_TRUE(engine->Clear(1, &rect, 7, 0x80402010, 0.5f, 7));
    EXPECT_EQ(d3d->log, std::vector<std::string>{"Clear 1 7 80402010 0.5 7 rect 1 2 3 4"});
}

TEST_F(FrameTest, ASceneStartsItsCountersAtZero) {
    StartDevice();
    d3d->log.clear();
    EXPECT_TRUE(engine->BeginScene());
    EXPECT_EQ(engine->GetFrameCounter1(), 0);
    EXPECT_EQ(engine->GetFrameCounter2(), 0);
    EXPECT_TRUE(engine->EndScene());
    // Beginning and ending a scene sends these two calls and nothing else, not even a state.
    EXPECT_EQ(d3d->log, (std::vector<std::string>{"BeginScene", "EndScene"}));
}

TEST_F(FrameTest, GammaRampsGoToAndComeFromTheDevice) {
    StartDevice();
    d3d->log.clear();
    const D3DGAMMARAMP calibrated = RampOf(100, 200);
    EXPECT_TRUE(engine->SetGammaRamp(&calibrated, true));
    EXPECT_TRUE(SameRamp(d3d->gammaRamp, calibrated));
    const D3DGAMMARAMP plain = RampOf(7, 3);
    EXPECT_TRUE(engine->SetGammaRamp(&plain, false));
    EXPECT_TRUE(SameRamp(d3d->gammaRamp, plain));
    // The second argument reaches the device as its flag, 1 for true and 0 for false. The ramp
    // itself arrives unchanged either way.
    EXPECT_EQ(d3d->Lines("SetGammaRamp"), (std::vector<std::string>{"SetGammaRamp 1", "SetGammaRamp 0"}));

    // The device's ramp is replaced behind the engine's back, so a copy remembered from
    // SetGammaRamp would not match.
    d3d->gammaRamp = RampOf(1000, 11);
    D3DGAMMARAMP read = {};
    EXPECT_TRUE(engine->GetGammaRamp(&read));
    EXPECT_TRUE(SameRamp(read, d3d->gammaRamp));
}

}  // namespace
