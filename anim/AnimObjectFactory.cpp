#include "anim/AnimationManager.h"
#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"

namespace {

class CAnimObjectFactory : public CBasicObjectFactory {
public:
    CAnimObjectFactory() { RegisterType<CAnimationManager>(CLASS_ID_ANIMATION_MANAGER); }
};

CAnimObjectFactory theFactory;

}  // namespace

DEFINE_MODULE_DESCRIPTOR("Animation", ANIMATION_MODULE_ID, theFactory, nullptr)

BIND_TO_KAVIO_AT_LOAD()
