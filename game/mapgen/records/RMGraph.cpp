/*
 * Moves graph nodes, links and whole graphs between memory and two stored forms: a tree addressed
 * by key and binary chunks addressed by number. One method serves both directions, since the tree
 * or saver passed in decides whether members are filled or written out. A graph passes its node
 * and link lists to shared list helpers and its remaining members to the season helpers, while the
 * layout of one node or link stays in that record's own pair of methods.
 */
#include "game/mapgen/records/RMGraph.h"

#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"
#include "game/mapgen/records/SeasonMembers.h"

namespace {

// Numbers count within one record, so 1 is Rect in a node, Link in a link and Nodes in a graph.
// Changing one makes files already stored unreadable for that member.
constexpr ChunkID CHUNK_NODE_RECT = 1;
constexpr ChunkID CHUNK_NODE_CONTAINER = 2;

constexpr ChunkID CHUNK_LINK_LINK = 1;
constexpr ChunkID CHUNK_LINK_TYPE = 2;
constexpr ChunkID CHUNK_LINK_DESC = 3;
constexpr ChunkID CHUNK_LINK_RADIUS = 4;
constexpr ChunkID CHUNK_LINK_PARTS = 5;
constexpr ChunkID CHUNK_LINK_MIN_LENGTH = 6;
constexpr ChunkID CHUNK_LINK_DISTANCE = 7;
constexpr ChunkID CHUNK_LINK_DISTURBANCE = 8;

constexpr ChunkID CHUNK_GRAPH_NODES = 1;
constexpr ChunkID CHUNK_GRAPH_LINKS = 2;
// Size, Season, SeasonFolder, UsedScriptIDs, UsedScriptAreas from here on.
constexpr ChunkID CHUNK_GRAPH_SIZE = 3;

constexpr int RECT_BYTES = 16;

void SerializeTreeIntRect(IDataTree* tree, const char* name, SIntRect& rect) {
    // Any result but 1 leaves the rectangle untouched and skips FinishChunk, which must only close
    // a chunk that was opened.
    if (tree->StartChunk(name) != 1)
        return;
    SerializeTreeInt(tree, "x1", rect.x1);
    SerializeTreeInt(tree, "y1", rect.y1);
    SerializeTreeInt(tree, "x2", rect.x2);
    SerializeTreeInt(tree, "y2", rect.y2);
    tree->FinishChunk();
}

}  // namespace

int SRMGraphNode::SerializeTree(IDataTree* tree) {
    SerializeTreeIntRect(tree, "Rect", Rect);
    SerializeTreeString(tree, "Container", Container);
    return 0;
}

int SRMGraphNode::Serialize(IStructureSaver* saver) {
    // The rectangle is stored as its raw memory, so a change to its layout size must stop the
    // build here.
    static_assert(sizeof(SIntRect) == RECT_BYTES);
    saver->DataChunk(CHUNK_NODE_RECT, &Rect, RECT_BYTES);
    SerializeString(saver, CHUNK_NODE_CONTAINER, Container);
    return 0;
}

int SRMGraphLink::SerializeTree(IDataTree* tree) {
    SerializeTreeIntPoint(tree, "Link", Link);
    SerializeTreeInt(tree, "Type", Type);
    SerializeTreeString(tree, "Desc", Desc);
    SerializeTreeFloat(tree, "Radius", Radius);
    SerializeTreeInt(tree, "Parts", Parts);
    SerializeTreeFloat(tree, "MinLength", MinLength);
    SerializeTreeFloat(tree, "Distance", Distance);
    SerializeTreeFloat(tree, "Disturbance", Disturbance);
    return 0;
}

int SRMGraphLink::Serialize(IStructureSaver* saver) {
    SerializeRaw8(saver, CHUNK_LINK_LINK, &Link);
    SerializeRaw4(saver, CHUNK_LINK_TYPE, &Type);
    SerializeString(saver, CHUNK_LINK_DESC, Desc);
    SerializeRaw4(saver, CHUNK_LINK_RADIUS, &Radius);
    SerializeRaw4(saver, CHUNK_LINK_PARTS, &Parts);
    SerializeRaw4(saver, CHUNK_LINK_MIN_LENGTH, &MinLength);
    SerializeRaw4(saver, CHUNK_LINK_DISTANCE, &Distance);
    SerializeRaw4(saver, CHUNK_LINK_DISTURBANCE, &Disturbance);
    return 0;
}

int SRMGraph::SerializeTree(IDataTree* tree) {
    // Clearing only on reading keeps a reused graph from holding its old season when the file has
    // none, and keeps saving from wiping the value.
    if (tree->IsReading())
        Season = 0;
    SerializeTreeRecordVector(tree, "Nodes", Nodes);
    SerializeTreeRecordVector(tree, "Links", Links);
    SerializeTreeSeasonMembers(tree, {Size, Season, SeasonFolder, UsedScriptIDs, UsedScriptAreas});
    return 0;
}

int SRMGraph::Serialize(IStructureSaver* saver) {
    if (saver->IsReading())
        Season = 0;
    SerializeRecordVector(saver, CHUNK_GRAPH_NODES, Nodes);
    SerializeRecordVector(saver, CHUNK_GRAPH_LINKS, Links);
    // Only the first number is passed; the five members take consecutive ones from it, Size 3 up
    // to UsedScriptAreas 7, so their order is part of the format.
    SerializeSeasonMembers(saver, CHUNK_GRAPH_SIZE,
                           {Size, Season, SeasonFolder, UsedScriptIDs, UsedScriptAreas});
    return 0;
}
