#pragma once
// A resource loaded from the data storage once and shared by name: a text,
// texture, mesh, font, animation, sound or mask. Its manager's table (see
// BasicShare.h) owns it through an owning reference; everyone else holds it
// by ordinary references and may find it cleared (invalid) once the table
// has let it go.

#include <cstdint>

#include "base/RefCount.h"

class ISharedResource : public IRefCount {
public:
    // Takes over the loaded contents of `other`, a resource of the same class.
    virtual void SwapData(ISharedResource* other) = 0;
    // The raw count word.
    virtual uint32_t GetRefCount() = 0;
    // The resource's name, its key in its table; owned by the resource.
    virtual const char* GetSharedResourceName() = 0;
    virtual void SetSharedResourceName(const char* name) = 0;
    // Reads the data named by the name from the data storage (tables always
    // pass 1); false on failure.
    virtual bool Load(int flag) = 0;
    // Frees the loaded data; some resources have nothing to free.
    virtual void Unload() = 0;
    // Reserved for the bytes an unload would free, by which a manager could
    // drop its oldest resources first. Every resource answers 0.
    virtual int GetDataSize() { return 0; }

protected:
    ~ISharedResource() = default;
};
