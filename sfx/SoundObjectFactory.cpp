#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"

namespace {

class CSoundObjectFactory : public CBasicObjectFactory {};

CSoundObjectFactory theFactory;

}  // namespace

DEFINE_MODULE_DESCRIPTOR("Sound (FMOD)", 0x10090001, theFactory, nullptr)

BIND_TO_KAVIO_AT_LOAD()
