#pragma once
// The factory that the fuzz targets of saved windows hand their reader.

#include <vector>

#include "base/ObjectFactory.h"
#include "base/RefCount.h"
#include "ui/window/ElementClasses.h"

// The objects a saved game's reader made, kept to the end of the run. A
// damaged save can hold a container that no other window lists; as any
// container nobody owns, it and its children keep each other alive. Owning
// each window once at the end empties the ones nobody owns, which lets them go.
class CKeptObjects : public IObjectFactory {
public:
    explicit CKeptObjects(IObjectFactory* common) : pCommon(common) {}
    CKeptObjects(const CKeptObjects&) = delete;
    CKeptObjects& operator=(const CKeptObjects&) = delete;
    ~CKeptObjects() {
        for (const CRefPtr<IRefCount>& object : vMade) {
            if (IUIElement* window = AsUIElement(object))
                COwnerPtr<IUIElement>(window).Reset();
        }
    }

    IRefCount* CreateObject(int typeID) override {
        IRefCount* object = pCommon->CreateObject(typeID);
        if (object != nullptr)
            vMade.emplace_back(object);
        return object;
    }
    void RegisterType(int typeID, ObjectCreator creator) override { pCommon->RegisterType(typeID, creator); }
    void RegisterFactory(IObjectFactory* factory) override { pCommon->RegisterFactory(factory); }
    int GetNumTypes() override { return pCommon->GetNumTypes(); }
    void GetTypes(SObjectTypeEntry* entries, int capacity) override { pCommon->GetTypes(entries, capacity); }
    int GetObjectTypeID(IRefCount* object) override { return pCommon->GetObjectTypeID(object); }

private:
    IObjectFactory* pCommon;
    std::vector<CRefPtr<IRefCount>> vMade;
};
