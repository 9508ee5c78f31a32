#pragma once
// The registry's implementation, one static object of Kavio (see ISingleton.h).

#include <unordered_map>

#include "base/RefCount.h"
#include "kavio/ISingleton.h"

class CSingleton : public ISingleton {
public:
    // Creates Kavio's own services and registers them.
    CSingleton();
    // Releases what it still holds as Clear does.
    virtual ~CSingleton();

    bool Register(int id, IRefCount* object) override;
    bool RemoveObject(IRefCount* object) override;
    bool Remove(int id) override;
    IRefCount* Get(int id) override;
    int GetAll(IRefCount*** objects, int* count) override;
    void Clear() override;

private:
    std::unordered_map<int, CRefPtr<IRefCount>> mObjects;
};
