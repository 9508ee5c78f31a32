#pragma once
// The count of the engine's buffer objects: a plain count, without the owning
// references and the clearing of IRefCount. A new object has count 0; it
// deletes itself when a release takes the count from 1 to 0. AddRef and
// Release are spelled as COM's, so CComPtr holds these objects as well.

#include <cstdint>

class CRefCount {
public:
    CRefCount() = default;
    CRefCount(const CRefCount&) = delete;
    CRefCount& operator=(const CRefCount&) = delete;

    void AddRef() { ++nRefCount; }
    void Release() {
        if (--nRefCount == 0)
            delete this;
    }

protected:
    virtual ~CRefCount() = default;

private:
    uint32_t nRefCount = 0;
};
