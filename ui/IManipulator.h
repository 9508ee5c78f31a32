#pragma once
// The editor's property object of a window, a state or an appearance: it
// lists, reads and sets the properties of its target by path. A path is a
// property name ("Pos.X"), or a nested object's or an array's name, an
// element number in brackets for an array, a point and a path inside the
// nested object: States[0].SubStates[2].Texture.

#include <vector>

#include "base/RefCount.h"
#include "platform/com/Variant.h"

class IManipulatorIterator;

// What the editor is told of one property.
struct SPropertyDesc {
    const char* name = nullptr;
    int type = 0;
    std::vector<_variant_t> values;
    // How the editor shows it: 0 numbers and flags, 2 file names and
    // arrays, 4 a state's text.
    int displayKind = 0;
};

class IManipulator : public IRefCount {
public:
    // Does nothing in every manipulator.
    virtual void Reserved(int first, int second) = 0;
    // A new iterator over every property, nested ones included; count 0.
    virtual IManipulatorIterator* CreateIterator() = 0;
    // The property at the path; null when none. Valid until the next call
    // or the manipulator's end.
    virtual const SPropertyDesc* GetPropertyDesc(const char* path) = 0;
    virtual bool GetValue(const char* path, VARIANT* value) = 0;
    virtual bool SetValue(const char* path, const VARIANT* value) = 0;

protected:
    ~IManipulator() = default;
};
