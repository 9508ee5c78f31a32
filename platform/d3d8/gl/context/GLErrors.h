#pragma once
// What the layer asks of GL's error flags: only whether GL ran out of memory,
// which Direct3D reports as D3DERR_OUTOFVIDEOMEMORY.

// Reads every error GL has flagged, so that the next look sees only what
// came after; true when one of them was GL_OUT_OF_MEMORY. Needs a current
// context.
bool TakeOutOfMemoryError();
