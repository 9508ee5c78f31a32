#pragma once
// Object creation by 32-bit class identifier. Every module owns one factory
// holding the creators of its own classes; at load time each is merged into
// Kavio's common factory, which can then create a class of any loaded module
// and tell the identifier of an existing object from its run-time type.
// Factories are static objects living as long as their module; they are not
// reference counted. Merged creators point into the module that registered
// them and must not be called after it is unloaded.

#include <typeinfo>
#include <unordered_map>

#include "base/RefCount.h"

// Returns a new object with reference count 0.
using ObjectCreator = IRefCount* (*)();

struct SObjectTypeEntry {
    int nTypeID;
    const std::type_info* pTypeInfo;  // null when no class of the factory has that identifier's type
    ObjectCreator pfnCreator;
};

class IObjectFactory {
public:
    // A new object with count 0, or null for an unknown identifier.
    virtual IRefCount* CreateObject(int typeID) = 0;
    // Creates one sample object to learn the class's run-time type; the
    // creator must work even during static initialisation. The last
    // registration of an identifier, and of a type, wins.
    virtual void RegisterType(int typeID, ObjectCreator creator) = 0;
    // Takes over every creator of `factory`; entries already present are replaced.
    virtual void RegisterFactory(IObjectFactory* factory) = 0;
    virtual int GetNumTypes() = 0;
    // Fills at most `capacity` entries, in table order.
    virtual void GetTypes(SObjectTypeEntry* entries, int capacity) = 0;
    // The identifier of the object's dynamic class, or -1.
    virtual int GetObjectTypeID(IRefCount* object) = 0;

protected:
    ~IObjectFactory() = default;
};

class CBasicObjectFactory : public IObjectFactory {
public:
    CBasicObjectFactory();
    virtual ~CBasicObjectFactory() = default;

    IRefCount* CreateObject(int typeID) override;
    void RegisterType(int typeID, ObjectCreator creator) override;
    void RegisterFactory(IObjectFactory* factory) override;
    int GetNumTypes() override;
    void GetTypes(SObjectTypeEntry* entries, int capacity) override;
    int GetObjectTypeID(IRefCount* object) override;

    // Registers class T, created with its default constructor.
    template <class T>
    void RegisterType(int typeID) {
        RegisterType(typeID, [] { return static_cast<IRefCount*>(new T); });
    }

private:
    void Store(int typeID, const std::type_info* typeInfo, ObjectCreator creator);

    std::unordered_map<int, ObjectCreator> mCreators;
    // Keyed by the address of the run-time type record: each class is
    // defined in one module only, so its record has one address.
    std::unordered_map<const std::type_info*, int> mTypeIDs;
};
