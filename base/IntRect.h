#pragma once
// A rectangle of whole cells (tiles, patches or grid vertices): x1 and y1 are
// the first column and row inside it, x2 and y2 the first ones past it.

struct SIntRect {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};
