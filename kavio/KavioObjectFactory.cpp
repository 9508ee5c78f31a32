/*
 * Publishes the module's descriptor with an object factory that adds nothing to its base.
 */
#include "base/ModuleDescriptor.h"

namespace {

class CKavioObjectFactory : public CBasicObjectFactory {};

CKavioObjectFactory theFactory;

}  // namespace

DEFINE_MODULE_DESCRIPTOR("Kavio", 0x100B0001, theFactory, nullptr)
