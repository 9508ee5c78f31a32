// The mini-map's markers: their descriptions, read from the marker file at
// every Init, and the markers made from them, shown, hidden and removed by
// the caller's identifier or by their description's name.

#include <algorithm>

#include "base/KavioBinding.h"
#include "base/TileConstants.h"
#include "game/shell/IGameTimer.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IDataTree.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/serial/ValueForms.h"
#include "platform/com/ComError.h"
#include "ui/controls/minimap/UIMiniMap.h"
#include "ui/window/TexelMaps.h"

namespace {

constexpr const char* MARKER_FILE = "UI\\MiniMapMarkers.xml";
constexpr const char* MARKER_FILE_ROOT = "base";
constexpr const char* DESCRIPTIONS_KEY = "MiniMapMarkers";
constexpr const char* TEXTURE_KEY = "MiniMapMarkersTexture";

// Null when the storage, the save system or the stream is not there; LoadMarkerDescriptions then
// reads nothing and ends with no descriptions.
CRefPtr<IDataTree> OpenMarkerFile() {
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    ISaveLoadSystem* system = GetKavioBinding().pSLS;
    if (storage == nullptr || system == nullptr)
        return nullptr;
    CRefPtr<IDataStream> stream = storage->OpenStream(MARKER_FILE, STREAM_ACCESS_READ);
    return stream ? system->CreateDataTreeXML(stream, DTM_READ, MARKER_FILE_ROOT) : nullptr;
}

// FinishChunk must pair with a StartChunk that succeeded, so a chunk that does not open leaves the
// description as it was.
void SerializeDescription(IDataTree* tree, const char* name, STextureMarker& description) {
    if (tree->StartChunk(name) != 1)
        return;
    description.SerializeTree(tree);
    tree->FinishChunk();
}

// Gives the key the same callback shape as SerializeDescription gives the value, for reading the
// map of descriptions.
void SerializeName(IDataTree* tree, const char* name, std::string& text) { SerializeChunk(tree, name, text); }

// The game timer's real time as a marker's start holds it, its bits kept; 0
// without the timer.
int32_t RealTimeNow() {
    auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER);
    return timer != nullptr ? static_cast<int32_t>(timer->GetRealTime()) : 0;
}

// A null name matches no marker, so the calls by name change nothing when given one.
bool HasName(const SMiniMapMarker& marker, const std::string* name) {
    return name != nullptr && marker.name == *name;
}

}  // namespace

// Replaces the earlier descriptions and texture whatever the outcome. Markers already in vMarkers
// stay, since AddMarker gave them copies.
void CUIMiniMap::LoadMarkerDescriptions() {
    mMarkerDescriptions.clear();
    std::string textureName;
    try {
        if (CRefPtr<IDataTree> tree = OpenMarkerFile()) {
            SerializeChunk(tree, DESCRIPTIONS_KEY, mMarkerDescriptions, SerializeName, SerializeDescription);
            SerializeChunk(tree, TEXTURE_KEY, textureName);
        }
    } catch (const _com_error&) {
        // A damaged file describes no markers, as a missing one.
        mMarkerDescriptions.clear();
        textureName.clear();
    }
    // A picture of no size would put its texture coordinates at infinity.
    std::erase_if(mMarkerDescriptions,
                  [](const auto& entry) { return entry.second.Size.x <= 0 || entry.second.Size.y <= 0; });
    // Reached after a failed read too, where the empty name drops the earlier texture.
    pMarkerTexture = textureName.empty() ? nullptr : ManagedTexture(textureName.c_str());
}

// Returns the caller's id, or -1 when the name is null or has no description. The id is not
// checked for duplicates: markers may share one, and SetMarkerVisible and RemoveMarkers then act
// on all of them.
int CUIMiniMap::AddMarker(const std::string* name, const float* position, uint8_t visible, int id,
                          const int* startTime, const int* lifeTime, bool normalized) {
    if (name == nullptr)
        return -1;
    const auto found = mMarkerDescriptions.find(*name);
    if (found == mMarkerDescriptions.end())
        return -1;
    CVec2 world = position != nullptr ? CVec2{position[0], position[1]} : CVec2{};
    // Normalized positions are fractions of the map's sides. On a map 200 cells wide with a cell
    // size of 2, x = 0.5 becomes 200 world units, which DrawMarkers divides back to cell 100. A
    // null position stays at the origin.
    if (normalized) {
        world.x *= static_cast<float>(nMapWidth) * fMapCellSize;
        world.y *= static_cast<float>(nMapHeight) * fMapCellSize;
    }
    SMiniMapMarker& marker = vMarkers.emplace_back();
    // Copies only the description part of the marker; the fields set below are the marker's own.
    static_cast<STextureMarker&>(marker) = found->second;
    marker.name = *name;
    marker.position = world;
    marker.bVisible = visible;
    marker.nID = id;
    marker.nStartTime = startTime != nullptr ? *startTime : 0;
    marker.nLifeTime = lifeTime != nullptr ? *lifeTime : 0;
    return id;
}

void CUIMiniMap::SetMarkerVisibleByName(const std::string* name, int visible) {
    const int32_t now = RealTimeNow();
    for (SMiniMapMarker& marker : vMarkers) {
        if (HasName(marker, name)) {
            marker.bVisible = static_cast<uint8_t>(visible);
            // The start moves to the present on hiding as well as on showing, replacing the one
            // given to AddMarker.
            marker.nStartTime = now;
        }
    }
}

// Works as SetMarkerVisibleByName does, but by id. The clock is read once, before the loop, so
// markers sharing the id get the same start.
void CUIMiniMap::SetMarkerVisible(int id, int visible) {
    const int32_t now = RealTimeNow();
    for (SMiniMapMarker& marker : vMarkers) {
        if (marker.nID == id) {
            marker.bVisible = static_cast<uint8_t>(visible);
            marker.nStartTime = now;
        }
    }
}

void CUIMiniMap::RemoveMarkersByName(const std::string* name) {
    std::erase_if(vMarkers, [&](const SMiniMapMarker& marker) { return HasName(marker, name); });
}

// Removes every marker with this id; an unknown id leaves the list unchanged.
void CUIMiniMap::RemoveMarkers(int id) {
    std::erase_if(vMarkers, [&](const SMiniMapMarker& marker) { return marker.nID == id; });
}
