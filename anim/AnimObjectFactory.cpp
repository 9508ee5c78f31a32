#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"

namespace {

class CAnimObjectFactory : public CBasicObjectFactory {};

CAnimObjectFactory theFactory;

}  // namespace

DEFINE_MODULE_DESCRIPTOR("Animation", 0x10020001, theFactory, nullptr)

BIND_TO_KAVIO_AT_LOAD()
