#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"

namespace {

class CUIObjectFactory : public CBasicObjectFactory {};

CUIObjectFactory theFactory;

}  // namespace

DEFINE_MODULE_DESCRIPTOR("UI", 0x10000000, theFactory, nullptr)

BIND_TO_KAVIO_AT_LOAD()
