#pragma once
// The Direct3D 8 records that cross the graphics module's interface, with the
// layout Direct3D gives them. The device behind them comes with the graphics
// module.

#include "platform/win32/Types.h"

// Alpha, red, green, blue: one byte each, alpha in the high byte.
using D3DCOLOR = DWORD;

struct D3DRECT {
    LONG x1;
    LONG y1;
    LONG x2;
    LONG y2;
};

// One 16-bit entry per input level of each colour channel.
struct D3DGAMMARAMP {
    WORD red[256];
    WORD green[256];
    WORD blue[256];
};
