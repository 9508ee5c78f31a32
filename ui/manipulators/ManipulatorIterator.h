#pragma once
// The walk over a manipulator's properties in their class's order: a value
// is one entry; a nested object's entries follow under "name.", an array's
// element by element under "name[i]." until the first missing element. The
// walk holds its manipulator and the nested walk under way.

#include <string>

#include "ui/IManipulatorIterator.h"
#include "ui/manipulators/Manipulator.h"

class CManipulatorIterator : public CTRefCount<IManipulatorIterator> {
public:
    explicit CManipulatorIterator(CManipulator* manipulator);

    bool Next() override;
    bool IsEnd() override;
    const SPropertyDesc* GetCurrent() override { return pCurrent; }

private:
    // The entry of the current top-level property, entering it when nested.
    void ComputeCurrent();
    // Enters the nested object or the array's element at nIndex.
    void Enter();
    // The nested walk's entry, named under the current property.
    void TakeNested();
    // Moves on inside the nested walk, or to the array's next element.
    void AdvanceNested();

    CRefPtr<CManipulator> pManipulator;
    const SPropertyClass* pClass = nullptr;
    size_t nPosition = 0;
    CRefPtr<SBaseProperty> pProperty;
    CRefPtr<IManipulatorIterator> pNested;
    int nIndex = -1;
    std::string sPrefix;
    std::string sFullName;
    SPropertyDesc oDescription;
    const SPropertyDesc* pCurrent = nullptr;
};
