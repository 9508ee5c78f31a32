#include "base/ModuleDescriptor.h"

namespace {

class CGFXObjectFactory : public CBasicObjectFactory {};

CGFXObjectFactory theFactory;

}  // namespace

DEFINE_MODULE_DESCRIPTOR("Graphics (DX8)", 0x10030001, theFactory, nullptr)
