#pragma once
// The forms of a grid of floats, as the height patterns store theirs. The
// same call writes or reads, as the saver's or tree's mode says.
//
// Binary, inside the grid's chunk: chunk 1 size x, chunk 2 size y (4 bytes
// each), chunk 3 the elements row after row, present only when the grid has
// any.
// XML, a container: item 0 holds the attributes "size_x" and "size_y", item
// y + 1 holds row y as the hexadecimal text of its floats in memory order.
//
// Sizes are outside data and are checked before anything is allocated: a
// side above MAX_FLOAT_GRID_SIDE, a negative side, or a binary grid whose
// elements do not fit in the chunk stored for them reads as an empty grid.
// An XML row whose text is not exactly the row's bytes stays 0.

#include "base/Array2D.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

constexpr int MAX_FLOAT_GRID_SIDE = 4096;

// The chunk `chunk`; a missing one leaves the grid as it was. Equal sizes
// read into the elements in place.
void SerializeFloatGrid(IStructureSaver* saver, ChunkID chunk, CTArray2D<float>& grid);

// The container `name`; a missing one, or one of fewer than two items, leaves
// the grid as it was. Otherwise reading makes the grid anew.
void SerializeTreeFloatGrid(IDataTree* tree, const char* name, CTArray2D<float>& grid);
