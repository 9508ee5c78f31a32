#pragma once
// The COM side every object of the layer shares: counted references and a
// QueryInterface that knows IUnknown only, since the graphics module asks
// for nothing else.

#include "platform/com/Unknown.h"

template <class I>
class CTD3DObject : public CTComObject<I> {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (object == nullptr)
            return E_POINTER;
        if (iid == IID_IUnknown) {
            *object = static_cast<I*>(this);
            this->AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
};
