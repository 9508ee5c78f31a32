#pragma once
// A COM object that counts the objects of its class alive, for the tests of
// what takes and gives back references to it.

#include "platform/com/Unknown.h"

class CCounted final : public CTComObject<IUnknown> {
public:
    static inline int nAlive = 0;  // objects alive now
    CCounted() { ++nAlive; }
    ~CCounted() { --nAlive; }
    HRESULT QueryInterface(REFIID iid, void** object) override {
        *object = iid == IID_IUnknown ? this : nullptr;
        if (*object)
            AddRef();
        return *object ? S_OK : E_NOINTERFACE;
    }
};
