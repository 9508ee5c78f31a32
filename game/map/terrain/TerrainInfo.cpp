#include "game/map/terrain/TerrainInfo.h"

#include <algorithm>

#include "game/map/serial/TreeForms.h"
#include "game/map/stripes/VSODescriptionCache.h"

namespace {

constexpr ChunkID CHUNK_TILESET = 1;
constexpr ChunkID CHUNK_CROSSET = 2;
constexpr ChunkID CHUNK_PATCHES = 4;
constexpr ChunkID CHUNK_TILES = 5;
constexpr ChunkID CHUNK_RIVERS = 7;
constexpr ChunkID CHUNK_ROADS = 8;
constexpr ChunkID CHUNK_ALTITUDES = 9;
constexpr ChunkID CHUNK_NOISE = 10;

// Inside a grid's chunk.
constexpr ChunkID CHUNK_SIZE_X = 1;
constexpr ChunkID CHUNK_SIZE_Y = 2;
constexpr ChunkID CHUNK_GRID_ELEMENTS = 3;

constexpr int HEIGHT_AT = 0;
constexpr int SHADE_AT = 4;

// The largest grids a map of MAX_MAP_PATCHES a side has.
constexpr int MAX_TILES = MAX_MAP_PATCHES * PATCH_TILES;
constexpr int MAX_VERTICES = MAX_TILES + 1;

bool FitsGrid(int sizeX, int sizeY, int maxSide) {
    return sizeX >= 0 && sizeY >= 0 && sizeX <= maxSide && sizeY <= maxSide;
}

int64_t GridBytes(int sizeX, int sizeY, int width) { return int64_t{sizeX} * sizeY * width; }

// Raw bytes lie in a tree's text as two hex digits each.
constexpr int64_t HEX_DIGITS_PER_BYTE = 2;

// Whether a container of `items` items holds what X by Y elements need after
// item 0: an item per element.
template <class T>
bool BackedByItems(IDataTree* /*tree*/, int sizeX, int sizeY, int items) {
    return int64_t{sizeX} * sizeY < items;
}

// Tile words: an item per row, each whose text holds the whole row.
template <>
bool BackedByItems<uint16_t>(IDataTree* tree, int sizeX, int sizeY, int items) {
    if (sizeY >= items)
        return false;
    const int64_t rowText = int64_t{sizeX} * static_cast<int64_t>(sizeof(uint16_t)) * HEX_DIGITS_PER_BYTE;
    for (int y = 0; y < sizeY; ++y)
        if (!tree->StartContainerElement(y + 1) || tree->GetStringLength() < rowText)
            return false;
    return true;
}

// XML: item 0 holds the sizes. Reading makes the grid anew in them, unless
// they are damaged or claim more than the container's `items` hold; false
// then, and the grid is left as it was.
template <class T>
bool SerializeTreeGridSizes(IDataTree* tree, CTArray2D<T>& grid, int maxSide, int items) {
    int sizeX = grid.GetSizeX(), sizeY = grid.GetSizeY();
    if (tree->StartContainerElement(0)) {
        SerializeTreeInt(tree, "size_x", sizeX);
        SerializeTreeInt(tree, "size_y", sizeY);
    }
    if (!tree->IsReading())
        return true;
    if (!FitsGrid(sizeX, sizeY, maxSide) || !BackedByItems<T>(tree, sizeX, sizeY, items))
        return false;
    grid.SetSizes(sizeX, sizeY);
    return true;
}

// XML grid body of patches and altitudes: item i + 1 holds element i. Items
// the container lacks leave their elements as the new grid made them.
template <class T>
void SerializeTreeGridElements(IDataTree* tree, CTArray2D<T>& grid, int items) {
    for (size_t i = 0; i < grid.Count(); ++i) {
        if (tree->IsReading() && i + 1 >= static_cast<size_t>(items))
            break;
        if (tree->StartContainerElement(static_cast<int>(i + 1)))
            SerializeTreeRecord(tree, "", grid.Data()[i]);
    }
}

// XML grid body of tile words: item y + 1 holds row y as raw bytes.
void SerializeTreeGridElements(IDataTree* tree, CTArray2D<uint16_t>& grid, int items) {
    const int rowBytes = grid.GetSizeX() * static_cast<int>(sizeof(uint16_t));
    for (int y = 0; y < grid.GetSizeY(); ++y) {
        if (tree->IsReading() && y + 1 >= items)
            break;
        if (tree->StartContainerElement(y + 1))
            tree->DataChunkRaw(grid.Data() + static_cast<size_t>(y) * grid.GetSizeX(), rowBytes);
    }
}

// The grid container `name`. Reading a container of fewer than two items
// leaves the grid as it was.
template <class T>
void SerializeTreeGrid(IDataTree* tree, const char* name, CTArray2D<T>& grid, int maxSide) {
    if (!tree->StartContainerChunk(name))
        return;
    const int items = tree->IsReading() ? tree->CountContainerElements(name) : 0;
    if ((!tree->IsReading() || items >= 2) && SerializeTreeGridSizes(tree, grid, maxSide, items))
        SerializeTreeGridElements(tree, grid, items);
    tree->FinishContainerChunk();
}

// Binary grid body of patches: element i is the (i+1)-th chunk 3.
void SerializeGridElements(IStructureSaver* saver, CTArray2D<STerrainPatchInfo>& grid) {
    for (size_t i = 0; i < grid.Count(); ++i) {
        saver->SetChunkCounter(static_cast<int>(i + 1));
        SerializeRecord(saver, CHUNK_GRID_ELEMENTS, grid.Data()[i]);
    }
}

// Binary grid body of tile words and vertices: chunk 3 the whole block,
// element by element, exchanged only when it is not empty.
template <RawElement T>
void SerializeGridElements(IStructureSaver* saver, CTArray2D<T>& grid) {
    using Element = SRawElement<T>;
    const size_t length = grid.Count() * Element::WIDTH;
    if (length == 0)
        return;
    std::string block(length, '\0');
    auto* bytes = reinterpret_cast<uint8_t*>(block.data());
    if (!saver->IsReading())
        for (size_t i = 0; i < grid.Count(); ++i)
            Element::Store(grid.Data()[i], bytes + i * Element::WIDTH);
    saver->DataChunk(CHUNK_GRID_ELEMENTS, bytes, static_cast<int>(length));
    if (saver->IsReading())
        for (size_t i = 0; i < grid.Count(); ++i)
            Element::Load(grid.Data()[i], bytes + i * Element::WIDTH);
}

// Whether the sizes read fit the map and, for a block, the block stored.
template <class T>
bool FitsStoredGrid(IStructureSaver* saver, int sizeX, int sizeY, int maxSide) {
    if (!FitsGrid(sizeX, sizeY, maxSide))
        return false;
    if constexpr (RawElement<T>) {
        const int64_t length = GridBytes(sizeX, sizeY, SRawElement<T>::WIDTH);
        return length == 0 || length <= saver->GetChunkLength(CHUNK_GRID_ELEMENTS);
    }
    return true;
}

// The grid chunk: chunk 1 size x, chunk 2 size y, then the body. Reading
// makes the grid anew only when the sizes change; equal sizes read into the
// elements in place.
template <class T>
void SerializeGrid(IStructureSaver* saver, ChunkID chunk, CTArray2D<T>& grid, int maxSide) {
    if (!saver->StartChunk(chunk))
        return;
    int32_t sizeX = grid.GetSizeX(), sizeY = grid.GetSizeY();
    SerializeRaw4(saver, CHUNK_SIZE_X, &sizeX);
    SerializeRaw4(saver, CHUNK_SIZE_Y, &sizeY);
    bool fits = true;
    if (saver->IsReading()) {
        fits = FitsStoredGrid<T>(saver, sizeX, sizeY, maxSide);
        if (fits && (sizeX != grid.GetSizeX() || sizeY != grid.GetSizeY()))
            grid.SetSizes(sizeX, sizeY);
    }
    if (fits)
        SerializeGridElements(saver, grid);
    saver->FinishChunk();
}

}  // namespace

void SRawElement<SAltitude>::Store(const SAltitude& altitude, uint8_t* at) {
    SRawElement<float>::Store(altitude.Height, at + HEIGHT_AT);
    at[SHADE_AT] = altitude.Shade;
    at[SHADE_AT + 1] = 0;
    at[SHADE_AT + 2] = 0;
    at[SHADE_AT + 3] = 0;
}

void SRawElement<SAltitude>::Load(SAltitude& altitude, const uint8_t* at) {
    SRawElement<float>::Load(altitude.Height, at + HEIGHT_AT);
    altitude.Shade = at[SHADE_AT];
}

int SAltitude::SerializeTree(IDataTree* tree) {
    SerializeTreeFloat(tree, "Height", Height);
    SerializeTreeByte(tree, "Shade", Shade);
    return 0;
}

int STerrainInfo::SerializeTree(IDataTree* tree) {
    // Rivers and roads that name one description share one read of it.
    const CVSODescriptionCache descriptions;
    SerializeTreeString(tree, "tileset", tileset);
    SerializeTreeString(tree, "crosset", crosset);
    SerializeTreeString(tree, "noise", noise);
    SerializeTreeGrid(tree, "patches", patches, MAX_MAP_PATCHES);
    SerializeTreeGrid(tree, "tiles", tiles, MAX_TILES);
    SerializeTreeRecordVector(tree, "Rivers", Rivers);
    SerializeTreeRecordVector(tree, "Roads", Roads);
    SerializeTreeGrid(tree, "Altitudes", Altitudes, MAX_VERTICES);
    return 0;
}

int STerrainInfo::Serialize(IStructureSaver* saver) {
    // Rivers and roads that name one description share one read of it, and
    // take no more of it in all than their bytes allow.
    size_t stripeBytes = 0;
    for (ChunkID id : {CHUNK_RIVERS, CHUNK_ROADS})
        stripeBytes += static_cast<size_t>(std::max(saver->GetChunkLength(id), 0));
    const CVSODescriptionCache descriptions(stripeBytes);
    SerializeString(saver, CHUNK_TILESET, tileset);
    SerializeString(saver, CHUNK_CROSSET, crosset);
    SerializeGrid(saver, CHUNK_PATCHES, patches, MAX_MAP_PATCHES);
    SerializeGrid(saver, CHUNK_TILES, tiles, MAX_TILES);
    SerializeRecordVector(saver, CHUNK_RIVERS, Rivers);
    SerializeRecordVector(saver, CHUNK_ROADS, Roads);
    SerializeGrid(saver, CHUNK_ALTITUDES, Altitudes, MAX_VERTICES);
    SerializeString(saver, CHUNK_NOISE, noise);
    return 0;
}
