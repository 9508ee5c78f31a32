#pragma once
// Holds one COM reference; null allowed.

#include <utility>

#include "platform/com/Unknown.h"

template <class T>
class CComPtr {
public:
    CComPtr() = default;
    CComPtr(T* object) : pObject(object) {
        if (pObject)
            pObject->AddRef();
    }
    CComPtr(const CComPtr& other) : CComPtr(other.pObject) {}
    CComPtr(CComPtr&& other) noexcept : pObject(std::exchange(other.pObject, nullptr)) {}
    ~CComPtr() { Reset(); }

    CComPtr& operator=(CComPtr other) noexcept {
        std::swap(pObject, other.pObject);
        return *this;
    }

    void Reset() {
        if (T* old = std::exchange(pObject, nullptr))
            old->Release();
    }

    // For out-parameters that hand over a reference: drops the one held.
    T** operator&() {
        Reset();
        return &pObject;
    }

    // The reference of a QueryInterface for the interface U, or null.
    template <class U>
    CComPtr<U> As(REFIID iid) const {
        CComPtr<U> result;
        if (pObject)
            pObject->QueryInterface(iid, reinterpret_cast<void**>(&result));
        return result;
    }

    T* Get() const { return pObject; }
    T* operator->() const { return pObject; }
    explicit operator bool() const { return pObject != nullptr; }

private:
    T* pObject = nullptr;
};
