// A graphics module whose engine never initialises: the tests load it as
// "gfx.dll" in place of the real one.
#include "base/ModuleDescriptor.h"
#include "tests/support/NullModules.h"

namespace {

class CFailingGFXFactory : public CBasicObjectFactory {
public:
    // The null engine answers false to Init.
    CFailingGFXFactory() { RegisterType<CNullGFX>(SINGLETON_GFX); }
};

CFailingGFXFactory theFactory;

}  // namespace

DEFINE_MODULE_DESCRIPTOR("Failing graphics", 0x10030001, theFactory, nullptr)
