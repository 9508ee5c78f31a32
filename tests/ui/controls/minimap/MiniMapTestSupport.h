#pragma once
// What the mini-map's tests share: a mini-map whose fields the test reads,
// placed on an 800 x 600 screen, and the services it calls registered for
// the test: a graphics engine with textures in memory, the game timer, a
// scene that answers ground points from a table, a camera, a cursor and an
// input module that note what they are told, and a data storage holding the
// marker file.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/TileConstants.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "outside/scene/ICamera.h"
#include "tests/support/MemoryTextureGFX.h"
#include "tests/support/RegistrySlot.h"
#include "tests/ui/window/ContainerTestSupport.h"
#include "ui/bridges/MiniMapBridge.h"

class CTestMiniMap : public CUIMiniMapBridge {
public:
    using CUIMiniMap::bFogDirty;
    using CUIMiniMap::mMarkerDescriptions;
    using CUIMiniMap::nFogProgress;
    using CUIMiniMap::nFrameColor;
    using CUIMiniMap::nFrameShadowColor;
    using CUIMiniMap::nMapHeight;
    using CUIMiniMap::nMapWidth;
    using CUIMiniMap::nPlayers;
    using CUIMiniMap::nSize;
    using CUIMiniMap::nUnitMarkSize;
    using CUIMiniMap::nVisibleFlag;
    using CUIMiniMap::pFogPicture;
    using CUIMiniMap::pFogTexture;
    using CUIMiniMap::pMarkerTexture;
    using CUIMiniMap::pOverlayPicture;
    using CUIMiniMap::pOverlayTexture;
    using CUIMiniMap::pTerrainPicture;
    using CUIMiniMap::vMarkers;
    using CUIMiniMap::vPalette;
    using CUIMiniMap::vShootAreas;
    using CUIMiniMap::vSignals;
    using CUIMiniMap::vUnits;
};

// Answers each screen point it is asked about from its table (the origin
// for others), and notes the points and flags asked.
class CGroundScene : public CNullScene {
public:
    void GetGroundPoint(CVec3* ground, const CVec2& screenPoint, int flags) override {
        vAsked.push_back({screenPoint.x, screenPoint.y, static_cast<float>(flags)});
        const auto found = mGround.find({screenPoint.x, screenPoint.y});
        *ground = found != mGround.end() ? found->second : CVec3{};
    }

    std::map<std::pair<float, float>, CVec3> mGround;
    std::vector<CVec3> vAsked;
};

class CRecordingCamera : public CTRefCount<ICamera> {
public:
    void Init(ISingleton*) override {}
    void SetPosition(const SCameraPosition& position) override {
        oPosition = position;
        vSet.push_back(position);
    }
    SCameraPosition* GetPosition(SCameraPosition* position) override {
        *position = oPosition;
        return position;
    }

    SCameraPosition oPosition = {1.0f, 2.0f, 3.0f};
    std::vector<SCameraPosition> vSet;
};

class CRecordingCursor : public CNullCursor {
public:
    void SetScreenRect(int left, int top, int right, int bottom) override {
        vRects.push_back({left, top, right, bottom});
    }

    std::vector<RECT> vRects;
};

// The marker file's text: descriptions in a container of "item" elements,
// each with its name under "key" and its pixels under "data".
inline std::string MarkerFile(const std::string& items, const std::string& texture) {
    return "<?xml version=\"1.0\"?>\n<base><MiniMapMarkers>" + items + "</MiniMapMarkers>" +
           (texture.empty() ? "" : "<MiniMapMarkersTexture>" + texture + "</MiniMapMarkersTexture>") +
           "</base>";
}
inline std::string MarkerItem(const std::string& name, const std::string& pixels) {
    return "<item><key>" + name + "</key><data>" + pixels + "</data></item>";
}

// The marker file's "flag": a 16 x 16 picture at (8, 4) of a 64 x 32
// texture, its hot spot at the middle of its bottom edge.
constexpr const char* FLAG_PIXELS = R"(<Size x="64" y="32"/><Rect x1="8" y1="4" x2="24" y2="20"/>)"
                                    R"(<HotSpot x="16" y="20"/>)";
constexpr const char* MARKER_TEXTURE = "ui\\markers";

class CMiniMapFixture : public CWindowFixture {
protected:
    // The control's place on the screen: 256 x 256 points at (100, 50).
    static constexpr float LEFT = 100;
    static constexpr float TOP = 50;
    static constexpr float SIDE = 256;

    CMiniMapFixture() {
        AddUIModuleClasses();
        pMarkerTexture = AddTexture(MARKER_TEXTURE, "ui\\markers.dds", 64, 32);
        SetMarkerFile(MarkerFile(MarkerItem("flag", FLAG_PIXELS), MARKER_TEXTURE));
    }

    void SetMarkerFile(const std::string& text) {
        CRefPtr<IDataStream> stream =
            pStorage->CreateStream("UI\\MiniMapMarkers.xml", STREAM_ACCESS_READ | STREAM_ACCESS_WRITE);
        stream->SetSize(0);
        stream->Write(text.data(), static_cast<int>(text.size()));
    }

    // A mini-map held by the test, `side` points square at (LEFT, TOP).
    CTestMiniMap* NewMiniMap(float side = SIDE) {
        auto* map = new CTestMiniMap;
        vHeld.emplace_back(map);
        const CVec2 position = {LEFT, TOP};
        const CVec2 size = {side, side};
        map->SetPlacement(&position, &size);
        const CTRect<float> screen = {0, 0, 800, 600};
        map->Reposition(&screen);
        return map;
    }
    // Made and sized as the interface-screens module makes one for a map.
    CTestMiniMap* NewActiveMap(int width, int height, int players = 2) {
        CTestMiniMap* map = NewMiniMap();
        map->Init(width, height, players);
        map->nSize = static_cast<int>(SIDE);
        return map;
    }
    // The screen point over a map point of a map whose diamond fills the
    // control: 64 x 64 map units on the 256-point control.
    static CVec2 ScreenOver(float x, float y) { return {LEFT + 2 * (x + y), TOP + 64 + (x - y)}; }

    void SetRealTime(unsigned now) { oManagers.pTimer->nRealTime = now; }

    CRefPtr<CMemoryTextureGFX> pGFX = new CMemoryTextureGFX;
    CRefPtr<CGroundScene> pScene = new CGroundScene;
    CRefPtr<CRecordingCamera> pCamera = new CRecordingCamera;
    CRefPtr<CRecordingCursor> pCursor = new CRecordingCursor;
    CRefPtr<CRecordingInput> pInput = new CRecordingInput;
    CRefPtr<IDataStorage> pStorage = GetKavioBinding().pSLS->CreateStorage(
        "", STREAM_ACCESS_READ | STREAM_ACCESS_WRITE, STORAGE_TYPE_MEMORY);
    CRegistrySlot oGFXSlot{SINGLETON_GFX, pGFX.Get()};
    CRegistrySlot oSceneSlot{SINGLETON_SCENE, pScene.Get()};
    CRegistrySlot oCameraSlot{SINGLETON_CAMERA, pCamera.Get()};
    CRegistrySlot oCursorSlot{SINGLETON_CURSOR, pCursor.Get()};
    CRegistrySlot oInputSlot{SINGLETON_INPUT, pInput.Get()};
    CRegistrySlot oStorageSlot{SINGLETON_MAIN_STORAGE, pStorage.Get()};
    CFakeTexture* pMarkerTexture = nullptr;
    std::vector<COwnerPtr<IUIElement>> vHeld;
};
