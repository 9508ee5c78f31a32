/*
 * Maps the runtime's control word onto the thread's fenv state through two tables, one for
 * exceptions and one for rounding. _controlfp rebuilds the current word from fenv, merges in the
 * caller's bits, writes every entry back and reads the result again.
 */
#include "platform/crt/Float.h"

#include <fenv.h>

namespace {

struct SExceptionBit {
    unsigned nMask;
    int nFenv;
};

constexpr SExceptionBit EXCEPTIONS[] = {
    {NCrt::EM_INEXACT, FE_INEXACT},      {NCrt::EM_UNDERFLOW, FE_UNDERFLOW}, {NCrt::EM_OVERFLOW, FE_OVERFLOW},
    {NCrt::EM_ZERODIVIDE, FE_DIVBYZERO}, {NCrt::EM_INVALID, FE_INVALID},
};

struct SRounding {
    unsigned nControl;
    int nFenv;
};

constexpr SRounding ROUNDINGS[] = {
    {NCrt::RC_NEAR, FE_TONEAREST},
    {NCrt::RC_DOWN, FE_DOWNWARD},
    {NCrt::RC_UP, FE_UPWARD},
    {NCrt::RC_CHOP, FE_TOWARDZERO},
};

unsigned CurrentControl() {
    unsigned control = 0;
    const int enabled = fegetexcept();
    // The senses are opposite: fegetexcept lists the exceptions that trap, while a set mask bit
    // means no trap.
    for (const SExceptionBit& bit : EXCEPTIONS)
        if ((enabled & bit.nFenv) == 0)
            control |= bit.nMask;
    const int rounding = fegetround();
    for (const SRounding& mode : ROUNDINGS)
        if (mode.nFenv == rounding)
            control |= mode.nControl;
    return control;
}

}  // namespace

unsigned _controlfp(unsigned newValue, unsigned mask) {
    // With word 0x1F, value 0x300 and mask 0x300 this gives 0x31F: chop, exceptions still masked.
    const unsigned control = (CurrentControl() & ~mask) | (newValue & mask);
    for (const SExceptionBit& bit : EXCEPTIONS) {
        if ((control & bit.nMask) != 0)
            fedisableexcept(bit.nFenv);
        else
            feenableexcept(bit.nFenv);
    }
    for (const SRounding& mode : ROUNDINGS)
        if (mode.nControl == (control & NCrt::MCW_RC))
            fesetround(mode.nFenv);
    return CurrentControl();
}
