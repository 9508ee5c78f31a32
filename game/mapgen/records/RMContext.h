#pragma once
// The units of a chapter: one unit table per mission level, the level being
// the index. The generator takes the table of the level it is asked for.
//
// Binary: chunk 1, table i as occurrence i + 1 of its chunk 1. XML: the
// container "Levels", item i holding table i. A missing chunk or container
// leaves the tables as they were.

#include <vector>

#include "game/mapgen/records/RMTemplateUnitsTable.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

// The element of a context in its file.
constexpr const char* CONTEXT_ELEMENT = "ChapterUnitsTable";

struct SRMContext {
    std::vector<SRMTemplateUnitsTable> Levels;

    SRMContext() = default;
    SRMContext(const SRMContext&) = default;
    SRMContext& operator=(const SRMContext&) = default;
    virtual ~SRMContext() = default;

    // Both return 0.
    virtual int SerializeTree(IDataTree* tree);
    virtual int Serialize(IStructureSaver* saver);
};
