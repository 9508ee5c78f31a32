#pragma once
// One property of a manipulator class: a value, a nested manipulator or an
// array of them, with the functions that read and write it. Records are
// registered once per class (PropertyRegistry.h) and shared by every
// manipulator of the class.

#include <vector>

#include "base/RefCount.h"
#include "platform/com/Variant.h"

class CManipulator;

enum EPropertyKind {
    PROPERTY_VALUE = 0,
    PROPERTY_NESTED = 1,
    PROPERTY_ARRAY = 2,
};

struct SBaseProperty : public CTRefCount<IRefCount> {
    // False without a setter or when the setter refuses the value.
    virtual bool Set(CManipulator* manipulator, const VARIANT* value) = 0;
    // False without a getter or when the getter has no value to give.
    // `index` is -1 but for an array's element; a
    // nested or array property gives its manipulator as a VT_BYREF pointer
    // without a reference, null for an element out of range.
    virtual bool Get(CManipulator* manipulator, VARIANT* value, int index) = 0;

    int kind = PROPERTY_VALUE;
    int type = 0;
    std::vector<_variant_t> values;
    int displayKind = 0;
};

// The property of manipulator class T: either function may be absent. Each
// answers whether it read or wrote the value.
template <class T>
struct SProperty : public SBaseProperty {
    using Setter = bool (*)(T* manipulator, const VARIANT* value);
    using Getter = bool (*)(T* manipulator, VARIANT* value, int index);

    SProperty(int propertyKind, Setter setValue, Getter getValue, int display = 0)
        : setter(setValue), getter(getValue) {
        kind = propertyKind;
        displayKind = display;
    }

    bool Set(CManipulator* manipulator, const VARIANT* value) override {
        auto* target = dynamic_cast<T*>(manipulator);
        if (setter == nullptr || target == nullptr)
            return false;
        return setter(target, value);
    }
    bool Get(CManipulator* manipulator, VARIANT* value, int index) override {
        auto* target = dynamic_cast<T*>(manipulator);
        if (getter == nullptr || target == nullptr)
            return false;
        return getter(target, value, index);
    }

    Setter setter;
    Getter getter;
};
