#pragma once
// The graphics engine driven through IGFX on a scripted Direct3D: the usual
// script (one adapter, a few modes, every check accepting), a fixture that
// installs it and checks at the end that the engine gave back every object of
// Direct3D, readers of what the engine saved, and an image that takes the
// engine's pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/ObjectFactory.h"
#include "gfx/IGFX.h"
#include "outside/image/IImage.h"
#include "tests/support/NullModules.h"
#include "tests/support/ScriptedDirect3D.h"

constexpr DWORD RASTERIZING = D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_TEXTUREVIDEOMEMORY;
constexpr DWORD TRANSFORMING = RASTERIZING | D3DDEVCAPS_HWTRANSFORMANDLIGHT;
constexpr D3DFORMAT DEPTH_FORMATS[] = {D3DFMT_D15S1, D3DFMT_D24S8, D3DFMT_D24X4S4,
                                       D3DFMT_D24X8, D3DFMT_D16,   D3DFMT_D32};
constexpr const char* USUAL_ADAPTER = "Scripted adapter";

// A hardware adapter that the engine keeps, without modes, on a 1024 x 768
// desktop at 60 Hz.
SScriptedAdapter UsableAdapter(std::string description, DWORD devCaps = TRANSFORMING);

// One usable adapter with 640 x 480, 800 x 600 and 1024 x 768 at 60 Hz in
// X8R8G8B8 and R5G6B5; the checks accept every display, depth and texture format.
std::shared_ptr<SScriptedDirect3D> UsualDirect3D();

class CEngineFixture : public testing::Test {
protected:
    void TearDown() override;

    // Init with the script's adapter, then SetMode; both must succeed. The
    // window is null, so the engine's SetWindowPos fails, which it ignores.
    void StartDevice(int width = 800, int height = 600, int bitsPerPixel = 32, int stencilBits = 0,
                     int windowMode = 1, int frequency = 0);
    const D3DPRESENT_PARAMETERS& LastPresentation() const;

    std::shared_ptr<SScriptedDirect3D> d3d = UsualDirect3D();
    CDirect3DCreatorScope creator{ScriptedDirect3DCreator(d3d)};
    CRefPtr<IGFX> engine = NewEngine();

    static IGFX* NewEngine();
};

void SetGlobalVar(const char* name, const char* value);
void RemoveGlobalVars(const char* prefix);

// The modes of IGFX::GetDisplayModes as {width, height, bits}, up to and
// including the all-zero record.
std::vector<std::array<int, 3>> ListedModes(IGFX* engine);

// A font that saves a tag of its own, so that a loaded copy can be told apart.
constexpr int CLASS_ID_TAGGED_FONT = 0x7E570001;

class CTaggedFont : public CNullGFXFont {
public:
    static inline int nAlive = 0;
    explicit CTaggedFont(int32_t tag = 0) : nTag(tag) { ++nAlive; }
    ~CTaggedFont() override { --nAlive; }
    int32_t GetTag() const { return nTag; }
    int Serialize(IStructureSaver* saver) override;

private:
    int32_t nTag;
};

// Creates CTaggedFont for the saver.
IObjectFactory* TaggedFontClasses();

// What IRefCount::Serialize wrote: the font reference's tag (-1 for null),
// the frame number and the optimised-buffers flag, with the data lengths.
struct SSavedEngine {
    int32_t fontTag = -1;
    int32_t frameNumber = -1;
    uint8_t optBuffers = 0xFF;
    int frameNumberLength = -1;
    int optBuffersLength = -1;
};

SSavedEngine SaveEngine(IGFX* engine);

// Colours as the engine takes them, 0xAARRGGBB.
constexpr D3DCOLOR BLACK = 0xFF000000;
constexpr D3DCOLOR WHITE = 0xFFFFFFFF;
// The colour channels of a picture's pixel: a screenshot's alpha is the
// display's business.
constexpr uint32_t COLOUR_BITS = 0x00FFFFFF;

// An image of the size given, every pixel `fill` to begin with.
class CTestImage : public CTRefCount<IImage> {
public:
    CTestImage(int width, int height, uint32_t fill)
        : nWidth(width), nHeight(height), vPixels(static_cast<size_t>(width) * height, fill) {}

    int GetWidth() override { return nWidth; }
    int GetHeight() override { return nHeight; }
    void Fill(uint32_t colour) override { std::fill(vPixels.begin(), vPixels.end(), colour); }
    uint32_t* GetPixels() override { return vPixels.data(); }
    IImage* Duplicate() override {
        auto* copy = new CTestImage(nWidth, nHeight, 0);
        copy->vPixels = vPixels;
        return copy;
    }
    // The engine only writes pixels; no copy mode is needed here.
    bool CopyFrom(IImage* /*source*/, int /*x*/, int /*y*/, int /*flags*/) override { return false; }

    const std::vector<uint32_t>& Pixels() const { return vPixels; }

private:
    int nWidth;
    int nHeight;
    std::vector<uint32_t> vPixels;
};
