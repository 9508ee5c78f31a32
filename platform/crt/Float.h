#pragma once
// The Windows C runtime's floating-point control word. Code computes in SSE,
// which has no precision control: a float is computed as a float whatever the
// word says. Kept: the rounding mode and the exception masks, set in the SSE
// control register of the calling thread. Dropped: the precision and infinity
// controls and the denormal mask, which SSE lacks; they are neither set nor
// reported.

namespace NCrt {

// Exception masks: a set bit masks (ignores) the exception.
constexpr unsigned EM_INEXACT = 0x1;
constexpr unsigned EM_UNDERFLOW = 0x2;
constexpr unsigned EM_OVERFLOW = 0x4;
constexpr unsigned EM_ZERODIVIDE = 0x8;
constexpr unsigned EM_INVALID = 0x10;
constexpr unsigned MCW_EM = 0x1F;

// Rounding.
constexpr unsigned RC_NEAR = 0x000;
constexpr unsigned RC_DOWN = 0x100;
constexpr unsigned RC_UP = 0x200;
constexpr unsigned RC_CHOP = 0x300;
constexpr unsigned MCW_RC = 0x300;

}  // namespace NCrt

// Sets the bits of `newValue` that `mask` selects and returns the control
// word that results (rounding and exception masks only).
unsigned _controlfp(unsigned newValue, unsigned mask);
