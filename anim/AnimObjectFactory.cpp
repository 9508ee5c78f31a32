/*
 * Fills one factory object from the module's class table during static initialisation and names
 * that object in the module's descriptor.
 */
#include "anim/AnimClasses.h"
#include "anim/IAnimationManager.h"
#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"

namespace {

class CAnimObjectFactory : public CBasicObjectFactory {
public:
    CAnimObjectFactory() {
        for (const SAnimClass& each : GetAnimClasses())
            RegisterType(each.classID, each.creator);
    }
};

CAnimObjectFactory theFactory;

}  // namespace

DEFINE_MODULE_DESCRIPTOR("Animation", ANIMATION_MODULE_ID, theFactory, nullptr)

BIND_TO_KAVIO_AT_LOAD()
