#pragma once
// What the engine binds to a texture stage (IGFX::SetTexture): a texture of
// the texture manager (IGFXTexture) or a render target (IGFXRTexture). Both
// are shared resources; the engine tells them apart by their class.
//
// Each kind declares its own size and format queries after its own
// operations, so that both keep the operation order of the texture classes.

#include "base/share/ISharedResource.h"

class IGFXBaseTexture : public ISharedResource {
protected:
    ~IGFXBaseTexture() = default;
};
