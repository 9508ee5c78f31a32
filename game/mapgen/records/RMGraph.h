#pragma once
// A template graph: rectangular nodes, each naming the container its patches
// come from, and the links between nodes along which the generator draws a
// road or river. The generator reads a graph's nodes and links; its size,
// season and script sets are only kept.
//
// Binary chunks and XML keys, each record's members in order:
//   node   1 Rect (16 bytes; XML "x1", "y1", "x2", "y2"), 2 Container
//   link   1 Link (8 bytes), 2 Type, 3 Desc, 4 Radius, 5 Parts,
//          6 MinLength, 7 Distance, 8 Disturbance
//   graph  1 Nodes, 2 Links (record lists), 3 Size (8 bytes), 4 Season,
//          5 SeasonFolder, 6 UsedScriptIDs, 7 UsedScriptAreas
// Reading a graph sets Season to 0 first; nodes and links reset nothing.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "base/IntRect.h"
#include "game/mapgen/records/IntPoint.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

// Four tiles of 32·√2 world units, in single precision.
constexpr float DEFAULT_LINK_LENGTH = 4.0f * 32.0f * 1.4142135f;

struct SRMGraphNode {
    // In tiles.
    SIntRect Rect;
    // The container's file name without ".xml".
    std::string Container;

    SRMGraphNode() = default;
    SRMGraphNode(const SRMGraphNode&) = default;
    SRMGraphNode& operator=(const SRMGraphNode&) = default;
    virtual ~SRMGraphNode() = default;

    // Both return 0.
    virtual int SerializeTree(IDataTree* tree);
    virtual int Serialize(IStructureSaver* saver);
};

struct SRMGraphLink {
    // The indices in the graph's Nodes of the two ends.
    SIntPoint Link = {-1, -1};
    // 0 a road, any other value a river.
    int32_t Type = 0;
    // The stripe description's file name without ".xml".
    std::string Desc;
    float Radius = DEFAULT_LINK_LENGTH;
    int32_t Parts = 8;
    float MinLength = DEFAULT_LINK_LENGTH;
    float Distance = 0.3f;
    float Disturbance = 0.1f;

    SRMGraphLink() = default;
    SRMGraphLink(const SRMGraphLink&) = default;
    SRMGraphLink& operator=(const SRMGraphLink&) = default;
    virtual ~SRMGraphLink() = default;

    // Both return 0.
    virtual int SerializeTree(IDataTree* tree);
    virtual int Serialize(IStructureSaver* saver);

    bool operator==(const SRMGraphLink&) const = default;
};

struct SRMGraph {
    std::vector<SRMGraphNode> Nodes;
    std::vector<SRMGraphLink> Links;
    SIntPoint Size;
    int32_t Season = 0;
    std::string SeasonFolder;
    std::set<int32_t> UsedScriptIDs;
    std::set<std::string> UsedScriptAreas;

    SRMGraph() = default;
    SRMGraph(const SRMGraph&) = default;
    SRMGraph& operator=(const SRMGraph&) = default;
    virtual ~SRMGraph() = default;

    // Both return 0.
    virtual int SerializeTree(IDataTree* tree);
    virtual int Serialize(IStructureSaver* saver);
};
