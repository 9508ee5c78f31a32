#pragma once
// A walk over every property of a manipulator, nested objects and arrays
// included; each entry is named by its full path.

#include "ui/IManipulator.h"

class IManipulatorIterator : public IRefCount {
public:
    // True while a property is current after the move.
    virtual bool Next() = 0;
    virtual bool IsEnd() = 0;
    // Null at the end.
    virtual const SPropertyDesc* GetCurrent() = 0;

protected:
    ~IManipulatorIterator() = default;
};
