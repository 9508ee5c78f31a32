#pragma once
// What every manipulator shares: its class's property table in the module's
// registry, the resolution of a path to a property (growing the name piece
// by piece, so that "Pos.X" is found after "Pos" fails), the reading and
// writing of values through nested manipulators, and the description of the
// last property asked about. A concrete manipulator registers its class's
// properties once and adds the object it works on.

#include <string>

#include "ui/IManipulator.h"
#include "ui/manipulators/PropertyRegistry.h"

class CManipulator : public CTRefCount<IManipulator> {
public:
    explicit CManipulator(std::string className);

    void Reserved(int /*first*/, int /*second*/) override {}
    IManipulatorIterator* CreateIterator() override;
    const SPropertyDesc* GetPropertyDesc(const char* path) override;
    bool GetValue(const char* path, VARIANT* value) override;
    bool SetValue(const char* path, const VARIANT* value) override;

    // Whether the registry has no table for this class yet.
    bool IsClassUnregistered() const;
    // Holds the record under the name in the class's table, releasing one it
    // replaces, and appends the name to the walk; true.
    static bool AddProperty(const std::string& className, const std::string& name, SBaseProperty* property);

    // The class's table; null before the class registered anything.
    const SPropertyClass* GetClassTable() const;
    // The manipulator a nested or array property gives at `index`, with a
    // reference held by the result; null when there is none.
    CRefPtr<IManipulator> GetNested(SBaseProperty* property, int index);

protected:
    // An emptied manipulator forgets the description it gave.
    void ClearContents() override;

private:
    // The property a path names, the rest of the path for a nested one and
    // the element number for an array; null when the path names none.
    SBaseProperty* FindProperty(const std::string& path, std::string& rest, int& index) const;

    CPropertyRegistry* pRegistry;
    std::string sClassName;
    SPropertyDesc oDescription;
    std::string sDescriptionName;
};
