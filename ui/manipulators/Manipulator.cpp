/*
 * Answers reads, writes and descriptions of properties named by a text path, using one table per
 * class that its manipulators share. GetValue, SetValue and GetPropertyDesc resolve the path with
 * FindProperty; a plain value is served by its own record, while for a nested object or array
 * element GetNested fetches the inner manipulator, which receives the rest of the path and repeats
 * the process. The class must have filled its table through AddProperty before a path can resolve.
 */
#include "ui/manipulators/Manipulator.h"

#include <utility>

#include "base/StringFormat.h"
#include "platform/com/ComError.h"
#include "ui/manipulators/ManipulatorIterator.h"

CManipulator::CManipulator(std::string className)
    : pRegistry(&GetPropertyRegistry()), sClassName(std::move(className)) {}

void CManipulator::ClearContents() {
    oDescription = {};
    sDescriptionName.clear();
}

IManipulatorIterator* CManipulator::CreateIterator() { return new CManipulatorIterator(this); }

bool CManipulator::IsClassUnregistered() const { return !pRegistry->contains(sClassName); }

bool CManipulator::AddProperty(const std::string& className, const std::string& name,
                               SBaseProperty* property) {
    // Indexing creates the table when it is absent, so IsClassUnregistered turns false from the
    // first property on: a constructor tests it once, before adding them all.
    SPropertyClass& table = GetPropertyRegistry()[className];
    table.properties[name] = property;
    table.names.push_back(name);
    return true;
}

const SPropertyClass* CManipulator::GetClassTable() const {
    const auto found = pRegistry->find(sClassName);
    // The address stays good while other classes register, because an unordered_map does not move
    // its elements when it rehashes; iterators keep this pointer.
    return found != pRegistry->end() ? &found->second : nullptr;
}

CRefPtr<IManipulator> CManipulator::GetNested(SBaseProperty* property, int index) {
    VARIANT value;
    VariantInit(&value);
    if (!property->Get(this, &value, index))
        return nullptr;
    // The pointer must have been stored as an IManipulator*, as PutNestedValue does, since a cast
    // back from void* adjusts nothing.
    CRefPtr<IManipulator> nested = value.vt == VT_BYREF ? static_cast<IManipulator*>(value.byref) : nullptr;
    // The pointer carries no reference: the value forgets it before it is cleared.
    value.vt = VT_EMPTY;
    CheckHResult(VariantClear(&value));
    return nested;
}

SBaseProperty* CManipulator::FindProperty(const std::string& path, std::string& rest, int& index) const {
    index = -1;
    const SPropertyClass* table = GetClassTable();
    if (table == nullptr)
        return nullptr;
    rest = path;
    std::string name;
    SBaseProperty* found = nullptr;
    for (;;) {
        const size_t separator = rest.find_first_of(".[");
        name += rest.substr(0, separator);
        const auto entry = table->properties.find(name);
        found = entry != table->properties.end() ? entry->second.Get() : nullptr;
        if (separator == std::string::npos) {
            rest.clear();
            break;
        }
        rest.erase(0, separator + 1);
        // The shortest registered name wins, so a name that is also the start of a longer dotted
        // one would hide it.
        if (found != nullptr)
            break;
        name += '.';
    }
    if (found != nullptr && found->kind == PROPERTY_ARRAY) {
        // For "States[2].Text" the name stops at "States" and rest is "2].Text": the index becomes
        // 2 and rest ends as "Text".
        index = ParseInt(rest.substr(0, rest.find(']')).c_str());
        const size_t point = rest.find('.');
        if (point != std::string::npos)
            rest.erase(0, point + 1);
    }
    return found;
}

bool CManipulator::GetValue(const char* path, VARIANT* value) {
    std::string rest;
    int index = -1;
    SBaseProperty* property = path != nullptr ? FindProperty(path, rest, index) : nullptr;
    if (property == nullptr)
        return false;
    if (property->kind == PROPERTY_VALUE)
        return property->Get(this, value, -1);
    const CRefPtr<IManipulator> nested = GetNested(property, index);
    return nested && nested->GetValue(rest.c_str(), value);
}

bool CManipulator::SetValue(const char* path, const VARIANT* value) {
    std::string rest;
    int index = -1;
    SBaseProperty* property = path != nullptr ? FindProperty(path, rest, index) : nullptr;
    if (property == nullptr)
        return false;
    if (property->kind == PROPERTY_VALUE)
        return property->Set(this, value);
    const CRefPtr<IManipulator> nested = GetNested(property, index);
    return nested && nested->SetValue(rest.c_str(), value);
}

const SPropertyDesc* CManipulator::GetPropertyDesc(const char* path) {
    std::string rest;
    int index = -1;
    SBaseProperty* property = path != nullptr ? FindProperty(path, rest, index) : nullptr;
    if (property == nullptr)
        return nullptr;
    if (property->kind == PROPERTY_VALUE) {
        // The description's name points into sDescriptionName, so the text is stored first; the
        // answer holds until the next call or ClearContents.
        sDescriptionName = path;
        oDescription = {sDescriptionName.c_str(), property->type, property->values, property->displayKind};
        return &oDescription;
    }
    const CRefPtr<IManipulator> nested = GetNested(property, index);
    const SPropertyDesc* answer = nested ? nested->GetPropertyDesc(rest.c_str()) : nullptr;
    if (answer == nullptr)
        return nullptr;
    // The inner name belongs to the nested manipulator, whose reference is dropped on return, so
    // its text is copied here.
    sDescriptionName = answer->name != nullptr ? answer->name : "";
    oDescription = {sDescriptionName.c_str(), answer->type, answer->values, answer->displayKind};
    return &oDescription;
}
