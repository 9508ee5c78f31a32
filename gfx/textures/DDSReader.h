#pragma once
// Reading DDS texture files. They come from outside the program (mods,
// downloaded maps), so nothing of them is trusted: the header is checked
// before any size taken from it is used, and the levels are read only once
// they are known to fit in what the stream has left.
//
// A file is the magic "DDS ", a 124-byte header and the levels, level 0
// first, each halving both sides down to 1. Compressed levels are stored as
// rows of 4 × 4 blocks, the others as rows of pixels, without gaps.

#include <cstddef>

#include "platform/win32/Types.h"

class IDataStream;

// The side limit when the device names none of its own.
constexpr int DEFAULT_MAX_TEXTURE_SIZE = 8192;

struct SDDSHeader {
    int width = 0;
    int height = 0;
    // The engine's format code (TextureFormats.h); 0 for a pixel format the
    // engine cannot draw.
    int formatCode = 0;
    int levels = 1;
};

// One level as the file stores it.
struct SDDSLevel {
    size_t rowBytes = 0;
    int rows = 0;
};

// Reads the magic and the header from the stream's position. False for
// another magic, a short read, a side outside 1 to its maximum, or more
// levels than the largest side can halve into.
bool ReadDDSHeader(IDataStream* stream, int maxWidth, int maxHeight, SDDSHeader* header);

SDDSLevel DDSLevelLayout(const SDDSHeader& header, int level);

// True when all the header's levels fit in what the stream has left.
bool DDSLevelsFit(IDataStream* stream, const SDDSHeader& header);

// Reads one level into memory whose rows lie `pitch` bytes apart: at once
// when the pitch is the stored row, else row by row. False when the pitch
// is too small for a row or the stream ends early.
bool ReadDDSLevel(IDataStream* stream, const SDDSLevel& level, BYTE* bits, int pitch);
