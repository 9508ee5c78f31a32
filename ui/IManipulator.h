#pragma once
// The editor's property object of a window, a state or an appearance: it
// lists, reads and sets the properties of its target by path.

#include "base/RefCount.h"

class IManipulator : public IRefCount {
protected:
    ~IManipulator() = default;
};
