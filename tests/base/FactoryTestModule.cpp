// A module of its own for the factory tests: its class's run-time type record
// lives here, as a module's classes do.
#include "base/ModuleDescriptor.h"
#include "tests/base/FactoryTestTypes.h"

namespace {

class CModuleObject : public CTRefCount<IRefCount> {};

class CFactoryTestModuleFactory : public CBasicObjectFactory {
public:
    CFactoryTestModuleFactory() { RegisterType<CModuleObject>(MODULE_OBJECT_ID); }
};

CFactoryTestModuleFactory theFactory;

}  // namespace

DEFINE_MODULE_DESCRIPTOR("Factory test", 0x7E570001, theFactory, nullptr)
