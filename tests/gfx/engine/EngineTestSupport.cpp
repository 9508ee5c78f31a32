/*
 * Builds the scripted Direct3D that the engine tests run on, and the helpers that drive an engine
 * and read its state back. The fixture installs the script, StartDevice takes the engine through
 * Init and then SetMode, and TearDown releases the engine before it counts the Direct3D objects
 * still alive. SaveEngine saves to bytes and reads them chunk by chunk, with TaggedFontClasses
 * supplying the class of a saved font. Global variables live in a singleton that outlasts a test,
 * so TearDown removes those that start with "GFX.".
 */
#include "tests/gfx/engine/EngineTestSupport.h"

#include "base/KavioBinding.h"
#include "gfx/engine/GraphicsEngine.h"
#include "kavio/IGlobalVars.h"
#include "kavio/IStructureSaver.h"
#include "tests/support/SaverTestSupport.h"

namespace {

constexpr ChunkID CHUNK_FONT_TAG = 1;

IGlobalVars* GlobalVars() { return FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS); }

}  // namespace

SScriptedAdapter UsableAdapter(std::string description, DWORD devCaps) {
    SScriptedAdapter adapter;
    adapter.description = std::move(description);
    adapter.caps.DeviceType = D3DDEVTYPE_HAL;
    adapter.caps.DevCaps = devCaps;
    adapter.caps.MaxSimultaneousTextures = 2;
    adapter.displayMode = {1024, 768, 60, D3DFMT_X8R8G8B8};
    return adapter;
}

std::shared_ptr<SScriptedDirect3D> UsualDirect3D() {
    auto d3d = std::make_shared<SScriptedDirect3D>();
    SScriptedAdapter adapter = UsableAdapter(USUAL_ADAPTER);
    for (const auto& [width, height] : {std::pair<UINT, UINT>{640, 480}, {800, 600}, {1024, 768}}) {
        adapter.modes.push_back({width, height, 60, D3DFMT_X8R8G8B8});
        adapter.modes.push_back({width, height, 60, D3DFMT_R5G6B5});
    }
    // The adapter is copied into the list, so its modes have to be complete by now.
    d3d->adapters.push_back(adapter);
    for (D3DFORMAT format :
         {D3DFMT_R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5}) {
        d3d->deviceTypes.insert(format);
        d3d->formats.insert({D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, format});
    }
    for (D3DFORMAT format : DEPTH_FORMATS) {
        d3d->formats.insert({D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, format});
        d3d->depthStencilMatches.insert(format);
    }
    for (D3DFORMAT format : {D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_DXT1,
                             D3DFMT_DXT2, D3DFMT_DXT3, D3DFMT_DXT4, D3DFMT_DXT5})
        d3d->formats.insert({0, D3DRTYPE_TEXTURE, format});
    return d3d;
}

void CEngineFixture::TearDown() {
    engine.Reset();
    EXPECT_EQ(d3d->alive, 0) << "objects of Direct3D the engine did not release";
    RemoveGlobalVars("GFX.");
}

void CEngineFixture::StartDevice(int width, int height, int bitsPerPixel, int stencilBits, int windowMode,
                                 int frequency) {
    // A failed assertion leaves only this function, and the calling test runs on. The adapter is
    // chosen by its description, and at() throws if the script has none.
    ASSERT_TRUE(engine->Init(d3d->adapters.at(0).description.c_str(), nullptr));
    ASSERT_TRUE(engine->SetMode(width, height, bitsPerPixel, stencilBits, windowMode, frequency));
}

const D3DPRESENT_PARAMETERS& CEngineFixture::LastPresentation() const {
    // Static, so that the reference returned after a failure stays valid.
    static const D3DPRESENT_PARAMETERS none = {};
    EXPECT_FALSE(d3d->presentations.empty()) << "no device was created";
    return d3d->presentations.empty() ? none : d3d->presentations.back();
}

IGFX* CEngineFixture::NewEngine() { return new CGraphicsEngine; }

void SetGlobalVar(const char* name, const char* value) { GlobalVars()->SetVar(name, value); }

void RemoveGlobalVars(const char* prefix) { GlobalVars()->RemoveVarsByPrefix(prefix); }

// A null list gives an empty result.
std::vector<std::array<int, 3>> ListedModes(IGFX* engine) {
    std::vector<std::array<int, 3>> listed;
    const SDisplayMode* mode = engine->GetDisplayModes();
    // A list without its end record would run past the engine's array; a
    // bound keeps the failure readable.
    for (int i = 0; mode != nullptr && i < 1000; ++i, ++mode) {
        listed.push_back({mode->width, mode->height, mode->bitsPerPixel});
        if (mode->width == 0 && mode->height == 0 && mode->bitsPerPixel == 0)
            break;
    }
    return listed;
}

int CTaggedFont::Serialize(IStructureSaver* saver) {
    // The same call saves the tag and loads it; the saver decides the direction.
    saver->DataChunk(CHUNK_FONT_TAG, &nTag, sizeof(nTag));
    return 0;
}

IObjectFactory* TaggedFontClasses() {
    class CTaggedFontClasses : public CBasicObjectFactory {
    public:
        CTaggedFontClasses() { RegisterType<CTaggedFont>(CLASS_ID_TAGGED_FONT); }
    };
    // One factory serves every caller and lives until the program ends, so callers must not delete
    // it.
    static CTaggedFontClasses classes;
    return &classes;
}

SSavedEngine SaveEngine(IGFX* engine) {
    const Bytes bytes = Save([&](IStructureSaver* saver) { engine->Serialize(saver); }, TaggedFontClasses());
    CRefPtr<IStructureSaver> reader = Open(bytes, TaggedFontClasses());
    SSavedEngine saved;
    if (reader->StartChunk(1)) {
        // A null reference, or an object of another class, fails the cast and leaves the tag at
        // -1.
        if (auto* font = dynamic_cast<CTaggedFont*>(reader->LoadObject()))
            saved.fontTag = font->GetTag();
        reader->FinishChunk();
    }
    // The length is read apart from the value, so a test can check how many bytes were saved as
    // well as what they hold.
    saved.frameNumberLength = reader->GetChunkLength(2);
    reader->DataChunk(2, &saved.frameNumber, sizeof(saved.frameNumber));
    saved.optBuffersLength = reader->GetChunkLength(3);
    reader->DataChunk(3, &saved.optBuffers, sizeof(saved.optBuffers));
    return saved;
}
