#include <mutex>
#include <utility>

#include "platform/d3d8/D3D8.h"
#include "platform/d3d8/gl/adapter/GLDirect3D.h"

namespace {

struct SCreatorSlot {
    std::mutex lock;
    Direct3DCreator creator;
};

SCreatorSlot& CreatorSlot() {
    static SCreatorSlot slot;
    return slot;
}

}  // namespace

IDirect3D8* Direct3DCreate8(UINT sdkVersion) {
    if (sdkVersion != D3D_SDK_VERSION)
        return nullptr;
    Direct3DCreator creator;
    {
        SCreatorSlot& slot = CreatorSlot();
        std::lock_guard<std::mutex> guard(slot.lock);
        creator = slot.creator;
    }
    // The creator runs outside the lock: it may take long to start GL, and it
    // may itself ask for Direct3D.
    return creator ? creator(sdkVersion) : CreateGLDirect3D();
}

Direct3DCreator SetDirect3DCreator(Direct3DCreator creator) {
    SCreatorSlot& slot = CreatorSlot();
    std::lock_guard<std::mutex> guard(slot.lock);
    return std::exchange(slot.creator, std::move(creator));
}
