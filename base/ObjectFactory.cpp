/*
 * Two hash tables serve the factory: identifier to creator for making objects, and run-time type
 * to identifier for recognising them. Both ways of registering end in Store, which fills them.
 * GetTypes joins the tables again, so RegisterFactory can copy another factory without making
 * sample objects.
 */
#include "base/ObjectFactory.h"

#include <cstddef>
#include <vector>

namespace {
// Both tables start from a request of 100 buckets, which the hash table
// rounds up to its next prime size.
constexpr size_t INITIAL_BUCKETS = 100;
}  // namespace

CBasicObjectFactory::CBasicObjectFactory() : mCreators(INITIAL_BUCKETS), mTypeIDs(INITIAL_BUCKETS) {}

IRefCount* CBasicObjectFactory::CreateObject(int typeID) {
    const auto found = mCreators.find(typeID);
    return found == mCreators.end() ? nullptr : found->second();
}

void CBasicObjectFactory::RegisterType(int typeID, ObjectCreator creator) {
    if (creator == nullptr)
        return;
    CRefPtr<IRefCount> sample = creator();
    IRefCount* object = sample.Get();
    // The dereferenced pointer gives typeid the object's dynamic class, not IRefCount. A creator
    // that returned null is still stored, but without a type.
    Store(typeID, object ? &typeid(*object) : nullptr, creator);
}

void CBasicObjectFactory::RegisterFactory(IObjectFactory* factory) {
    if (factory == nullptr || factory == this)
        return;
    std::vector<SObjectTypeEntry> entries(static_cast<size_t>(factory->GetNumTypes()));
    factory->GetTypes(entries.data(), static_cast<int>(entries.size()));
    for (const SObjectTypeEntry& entry : entries)
        Store(entry.nTypeID, entry.pTypeInfo, entry.pfnCreator);
}

int CBasicObjectFactory::GetNumTypes() { return static_cast<int>(mCreators.size()); }

void CBasicObjectFactory::GetTypes(SObjectTypeEntry* entries, int capacity) {
    if (entries == nullptr || capacity <= 0)
        return;
    int count = 0;
    for (const auto& [typeID, creator] : mCreators) {
        if (count == capacity)
            break;
        entries[count++] = {typeID, nullptr, creator};
    }
    // Types are matched to the entries already written, so an identifier that no type maps to
    // keeps its null.
    for (const auto& [typeInfo, typeID] : mTypeIDs) {
        for (int i = 0; i < count; ++i) {
            if (entries[i].nTypeID == typeID)
                entries[i].pTypeInfo = typeInfo;
        }
    }
}

int CBasicObjectFactory::GetObjectTypeID(IRefCount* object) {
    if (object == nullptr)
        return -1;
    // The match is on the exact class: an object of an unregistered class derived from a
    // registered one gives -1.
    const auto found = mTypeIDs.find(&typeid(*object));
    return found == mTypeIDs.end() ? -1 : found->second;
}

void CBasicObjectFactory::Store(int typeID, const std::type_info* typeInfo, ObjectCreator creator) {
    if (creator == nullptr)
        return;
    // One class registered as 5 and then as 9 can be created by either identifier, but its type
    // maps to 9 alone, so GetTypes lists 5 with a null type.
    mCreators[typeID] = creator;
    if (typeInfo != nullptr)
        mTypeIDs[typeInfo] = typeID;
}
