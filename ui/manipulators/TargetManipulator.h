#pragma once
// A manipulator of one record, which it reaches by a plain pointer. The
// record makes it on the first request, holds it by an owning reference and
// lets go when the record ends: the manipulator is then emptied, loses its
// target and answers false to every read and write the editor still makes.

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

#include "ui/manipulators/Manipulator.h"

template <class TTarget>
class CTTargetManipulator : public CManipulator {
public:
    using Target = TTarget;

    CTTargetManipulator(std::string className, TTarget* target)
        : CManipulator(std::move(className)), pTarget(target) {}

    // Null once emptied.
    TTarget* GetTarget() const { return pTarget; }

protected:
    // Registers a property of manipulator class M whose functions work on the
    // target: bool Set(TTarget&, const VARIANT&) and
    // bool Get(TTarget&, VARIANT&, int index), or nullptr where there is none.
    template <class M, auto Set, auto Get>
    static void AddTargetProperty(const std::string& className, const char* name, int kind, int displayKind) {
        typename SProperty<M>::Setter setter = nullptr;
        typename SProperty<M>::Getter getter = nullptr;
        if constexpr (!std::is_same_v<decltype(Set), std::nullptr_t>)
            setter = &SetOnTarget<M, Set>;
        if constexpr (!std::is_same_v<decltype(Get), std::nullptr_t>)
            getter = &GetOnTarget<M, Get>;
        AddProperty(className, name, new SProperty<M>(kind, setter, getter, displayKind));
    }

    void ClearContents() override {
        CManipulator::ClearContents();
        pTarget = nullptr;
    }

private:
    template <class M, auto Set>
    static bool SetOnTarget(M* manipulator, const VARIANT* value) {
        TTarget* target = manipulator->GetTarget();
        return target != nullptr && value != nullptr && Set(*target, *value);
    }
    template <class M, auto Get>
    static bool GetOnTarget(M* manipulator, VARIANT* value, int index) {
        TTarget* target = manipulator->GetTarget();
        return target != nullptr && value != nullptr && Get(*target, *value, index);
    }

    TTarget* pTarget;
};
