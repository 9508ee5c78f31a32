// A typical screen of the game at 1024 x 768 (GraphicsScene.h), drawn frame
// after frame by our engine through IGFX on the OpenGL layer, and beside it
// by a minimal plain-OpenGL loop drawing the same vertices with the same
// textures in as many draws, in the same run on the same driver (llvmpipe
// through SDL's offscreen driver). Each line reports frames per second of
// wall time, the GL draws per frame and the triangles per frame; the ratio
// of the two frame rates is the engine's share of what GL alone reaches.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bench/GraphicsScene.h"
#include "bench/PlainGLScene.h"
#include "bench/RatioReporter.h"
#include "gfx/engine/GraphicsEngine.h"
#include "gfx/fonts/FontManager.h"
#include "gfx/meshes/MeshManager.h"
#include "gfx/meshes/MeshParts.h"
#include "gfx/text/GFXText.h"
#include "gfx/textures/TextureManager.h"
#include "tests/gfx/SampleStorage.h"
#include "tests/support/RegistrySlot.h"

namespace {

constexpr int BITS_PER_PIXEL = 32;
// A depth buffer without stencil, in a window.
constexpr int STENCIL_BITS = 0;
constexpr int WINDOWED = 2;
constexpr int DEPTH_OFF = 0;
constexpr int DEPTH_ON = 1;
constexpr int LESS_OR_EQUAL = 0;
// Direct3D's cull modes. The program culls clockwise faces, which its screen
// quads are not; the sample's boat shows its outside under the device's
// default, counter-clockwise.
constexpr int CULL_CLOCKWISE = 2;
constexpr int CULL_COUNTER_CLOCKWISE = 3;

// The scene drawn by the engine, with the texture, font and mesh managers
// registered as the program registers them.
class CEngineScene {
public:
    // Null, with what failed in `error`, when the device does not start or a
    // resource does not load. The engine reads the sample through the main
    // storage, as the program does.
    static std::unique_ptr<CEngineScene> Create(IDataStorage* /*sample*/, std::string* error);
    CEngineScene(const CEngineScene&) = delete;
    CEngineScene& operator=(const CEngineScene&) = delete;

    // What failed first, or null when the whole frame was drawn and presented.
    const char* DrawFrame();
    // Counted by the engine over the last frame.
    int GetTrianglesPerFrame() const { return nTriangles; }

private:
    CEngineScene() = default;
    // What failed, or null.
    const char* Start();
    void Check(bool done, const char* operation) {
        if (!done && pFailed == nullptr)
            pFailed = operation;
    }
    // The program's 2D mode for the screen's quads, over whatever is drawn.
    void BeginScreenLayer();
    void DrawBoats();

    // The device goes last, after everything that holds resources on it.
    CRefPtr<CGraphicsEngine> pEngine = new CGraphicsEngine;
    CRefPtr<CTextureManager> pTextures = new CTextureManager;
    CRefPtr<CFontManager> pFonts = new CFontManager;
    CRefPtr<CMeshManager> pMeshes = new CMeshManager;
    CRefPtr<CGFXText> pCaption = new CGFXText;
    // Held by the managers.
    IGFXTexture* pWindowTexture = nullptr;
    IGFXMesh* pBoat = nullptr;
    SDrawRect oBackground = BackgroundRect();
    std::vector<SDrawRect> vWindows = WindowRects();
    // Per boat, one matrix for each part of the boat.
    std::vector<std::vector<CMatrix4>> vBoatWorlds;
    const char* pFailed = nullptr;
    int nTriangles = 0;
    // Last, so that they go first and nothing finds a manager while it goes.
    CRegistrySlot oEngineSlot{SINGLETON_GFX, pEngine.Get()};
    CRegistrySlot oTexturesSlot{SINGLETON_TEXTURE_MANAGER, pTextures.Get()};
    CRegistrySlot oFontsSlot{SINGLETON_FONT_MANAGER, pFonts.Get()};
    CRegistrySlot oMeshesSlot{SINGLETON_MESH_MANAGER, pMeshes.Get()};
};

std::unique_ptr<CEngineScene> CEngineScene::Create(IDataStorage* /*sample*/, std::string* error) {
    std::unique_ptr<CEngineScene> scene(new CEngineScene);
    if (const char* failed = scene->Start()) {
        *error = std::string("the engine does not start: ") + failed;
        return nullptr;
    }
    return scene;
}

const char* CEngineScene::Start() {
    if (!pEngine->Init(nullptr, nullptr))
        return "Init";
    if (!pEngine->SetMode(SCREEN_WIDTH, SCREEN_HEIGHT, BITS_PER_PIXEL, STENCIL_BITS, WINDOWED, 0))
        return "SetMode";
    pTextures->Init();
    pTextures->SetTextureQuality(SAMPLE_TEXTURE_QUALITY);
    pFonts->Init();
    pMeshes->Init();
    pWindowTexture = pTextures->GetTexture(WINDOW_TEXTURE);
    IGFXFont* font = pFonts->GetFont(CAPTION_FONT);
    pBoat = pMeshes->GetMesh(BOAT_MESH);
    auto* parts = dynamic_cast<IMeshParts*>(pBoat);
    if (pWindowTexture == nullptr || font == nullptr || parts == nullptr)
        return "loading the sample's window texture, medium font and boat";
    pCaption->SetText(CRefPtr<CCaptionText>(new CCaptionText));
    pCaption->SetFont(font);
    pCaption->SetColor(CAPTION_COLOR);
    size_t partSlots = 0;
    for (const SMeshPart& part : parts->GetParts())
        partSlots = std::max(partSlots, static_cast<size_t>(part.partIndex) + 1);
    for (int boat = 0; boat < BOATS; ++boat)
        vBoatWorlds.emplace_back(partSlots, BoatWorld(*pBoat->GetBoundingBox(), boat));
    return nullptr;
}

const char* CEngineScene::DrawFrame() {
    pFailed = nullptr;
    IGFX* gfx = pEngine.Get();
    Check(gfx->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, BACKGROUND_COLOR, 1.0f, 0), "Clear");
    Check(gfx->BeginScene(), "BeginScene");

    BeginScreenLayer();
    Check(gfx->DrawRects(&oBackground, 1, true), "DrawRects of the background");
    gfx->End2D();

    DrawBoats();

    BeginScreenLayer();
    Check(gfx->DrawRects(vWindows.data(), static_cast<int>(vWindows.size()), true),
          "DrawRects of the windows");
    Check(gfx->DrawText(pCaption, CaptionRect(), 0, CAPTION_FLAGS), "DrawText");
    gfx->End2D();

    nTriangles = gfx->GetFrameCounter2();
    Check(gfx->EndScene(), "EndScene");
    Check(gfx->Present(), "Present");
    return pFailed;
}

void CEngineScene::BeginScreenLayer() {
    IGFX* gfx = pEngine.Get();
    gfx->SetProjectionMatrix(PixelProjection());
    gfx->Begin2D();
    gfx->SetDepthMode(DEPTH_OFF, LESS_OR_EQUAL);
    gfx->SetCullMode(CULL_CLOCKWISE);
    gfx->SetTexture(0, pWindowTexture);
}

void CEngineScene::DrawBoats() {
    IGFX* gfx = pEngine.Get();
    const SBoundingBox& box = *pBoat->GetBoundingBox();
    gfx->SetProjectionMatrix(BoatProjection(box));
    gfx->SetViewMatrix(BoatView(box));
    gfx->SetDepthMode(DEPTH_ON, LESS_OR_EQUAL);
    gfx->SetCullMode(CULL_COUNTER_CLOCKWISE);
    gfx->SetLighting(true);
    gfx->SetMaterial(BoatMaterial());
    gfx->SetDirectionalLight(0, BoatLight());
    gfx->EnableLight(0, true);
    gfx->SetTexture(0, nullptr);
    for (const std::vector<CMatrix4>& worlds : vBoatWorlds)
        Check(gfx->DrawMesh(pBoat, worlds.data(), 0), "DrawMesh");
}

// Mounts the sample, makes the scene and draws a first frame, which makes
// the textures and programs on the device; then times whole frames, each
// presented, until the library has enough.
template <class Scene>
void MeasureFrames(benchmark::State& state) {
    UseHeadlessDefaults();
    AddGraphicsClasses();
    const CSampleStorage sample;
    std::string error = sample.Get() == nullptr ? "the sample's archive does not mount" : "";
    const std::unique_ptr<Scene> scene = error.empty() ? Scene::Create(sample.Get(), &error) : nullptr;
    if (const char* failed = scene ? scene->DrawFrame() : nullptr)
        error = std::string("the first frame fails: ") + failed;
    if (!scene || !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    const CGLDrawCounter counter;
    if (!counter.IsCounting()) {
        state.SkipWithError("GL names no draw entry points to count");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (const char* failed = scene->DrawFrame()) {
            state.SkipWithError((std::string("a frame fails: ") + failed).c_str());
            break;
        }
    }
    if (state.error_occurred())
        return;
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    const auto frames = static_cast<double>(state.iterations());
    state.counters["fps"] = frames / seconds.count();
    state.counters["draws"] = static_cast<double>(counter.Draws()) / frames;
    state.counters["triangles"] = scene->GetTrianglesPerFrame();
}

void BM_EngineScene(benchmark::State& state) { MeasureFrames<CEngineScene>(state); }
BENCHMARK(BM_EngineScene)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainGLScene(benchmark::State& state) { MeasureFrames<CPlainGLScene>(state); }
BENCHMARK(BM_PlainGLScene)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr SBenchRatio RATIOS[] = {
    {"engine frames per second, share of plain GL's", "BM_EngineScene", "BM_PlainGLScene", ERatioOf::SHARE,
     "fps"},
};

}  // namespace

int main(int argc, char** argv) { return RunRatioBenchmarks(argc, argv, RATIOS); }
