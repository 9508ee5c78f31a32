/*
 * Renumbers the links between a map's objects and collects the LinkIDs in use. Renumbering takes
 * two passes: the first gives each object its new number and notes old against new in a table, the
 * second translates the references through it. Both operations reach the references outside the
 * objects through one shared walk, so a new kind of reference has to be added only there.
 */
#include <unordered_map>
#include <vector>

#include "game/map/editing/MapEditing.h"

namespace {

// Old LinkID -> new LinkID. Looking up an ID no object had files it as 0.
using CLinkTable = std::unordered_map<int, int>;

// An object whose LinkID was 0 gets a number but no table entry, as 0 means no link. If two
// objects share an old LinkID, the later one takes over the references. Old IDs 7 and 0, then a
// scenario object's 12, become 1, 2 and 3, and the table holds 7 to 1 and 12 to 3.
void NumberObjects(std::vector<SMapObjectInfo>& objects, CLinkTable& table, int& counter) {
    for (SMapObjectInfo& object : objects) {
        if (object.Link.LinkID != 0)
            table[object.Link.LinkID] = counter;
        object.Link.LinkID = counter;
        ++counter;
    }
}

void RelinkObjects(std::vector<SMapObjectInfo>& objects, const CLinkTable& table) {
    for (SMapObjectInfo& object : objects) {
        SMapObjectLink& link = object.Link;
        // Looks up without adding to the table; 0 and unknown IDs both end up as no link.
        const auto found = link.LinkWith != 0 ? table.find(link.LinkWith) : table.end();
        if (found == table.end()) {
            link.LinkWith = 0;
            link.Intention = true;
        } else {
            link.LinkWith = found->second;
        }
    }
}

// An unknown ID is added to the table as 0, so list entries turn into 0 but are not removed.
// Translate each reference once only: a second time would read the new number as an old one.
void Renumber(int& linkID, CLinkTable& table) { linkID = table[linkID]; }

void RenumberAll(std::vector<int>& linkIDs, CLinkTable& table) {
    for (int& linkID : linkIDs)
        Renumber(linkID, table);
}

// Calls visit(linkID) on every reference to an object outside the objects
// themselves: entrenchment sections, bridge spans, start commands' units and
// targets, reserve positions' artillery and trucks. Targets, artillery and
// trucks of 0 are left out: they mean none.
template <class Map, class Visit, class VisitList>
void ForEachReference(Map& map, Visit visit, VisitList visitList) {
    for (auto& entrenchment : map.Entrenchments)
        for (auto& section : entrenchment.Sections)
            visitList(section);
    for (auto& spans : map.Bridges)
        visitList(spans);
    for (auto& command : map.StartCommands) {
        visitList(command.Units);
        if (command.ID != 0)
            visit(command.ID);
    }
    for (auto& position : map.ReservePositions) {
        if (position.Artillery != 0)
            visit(position.Artillery);
        if (position.Truck != 0)
            visit(position.Truck);
    }
}

}  // namespace

int RenumberMapLinks(SLoadMapInfo& map) {
    CLinkTable table;
    int counter = 1;
    NumberObjects(map.Objects, table, counter);
    NumberObjects(map.ScenarioObjects, table, counter);
    // Relinking waits until both lists are numbered, because an object may refer to one further on
    // or in the other list.
    RelinkObjects(map.Objects, table);
    RelinkObjects(map.ScenarioObjects, table);
    ForEachReference(
        map, [&table](int& linkID) { Renumber(linkID, table); },
        [&table](std::vector<int>& linkIDs) { RenumberAll(linkIDs, table); });
    return counter;
}

bool GetMapUsedLinkIDs(const SLoadMapInfo& map, std::set<int>& linkIDs) {
    // Zeros are filtered here too, since the walk passes whole lists with any zeros in them. The
    // set is added to, not emptied first.
    const auto insert = [&linkIDs](int linkID) {
        if (linkID != 0)
            linkIDs.insert(linkID);
    };
    for (const auto* objects : {&map.Objects, &map.ScenarioObjects})
        for (const SMapObjectInfo& object : *objects)
            insert(object.Link.LinkWith);
    ForEachReference(map, insert, [&insert](const std::vector<int>& list) {
        for (int linkID : list)
            insert(linkID);
    });
    return true;
}
