#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"

namespace {

class CGFXObjectFactory : public CBasicObjectFactory {};

CGFXObjectFactory theFactory;

}  // namespace

DEFINE_MODULE_DESCRIPTOR("Graphics (DX8)", 0x10030001, theFactory, nullptr)

BIND_TO_KAVIO_AT_LOAD()
