#pragma once
// A service of the registry asked for only when its object really implements
// the interface: an identifier may still hold an object that does not (the
// transceiver's), and calling that blindly would run foreign code.

#include "base/KavioBinding.h"

// Null when nothing is registered or the object lacks the interface; no
// reference is taken.
template <class I>
I* FindCheckedSingleton(int id) {
    ISingleton* registry = GetKavioBinding().pSingleton;
    return dynamic_cast<I*>(registry != nullptr ? registry->Get(id) : nullptr);
}
