// The loader's good test module: a descriptor with a factory and a checker
// that counts its calls.
#include "base/ModuleDescriptor.h"
#include "tests/game/shell/modules/LoaderTestIDs.h"

namespace {

class CLoaderTestObject : public CTRefCount<IRefCount> {};

class CLoaderTestFactory : public CBasicObjectFactory {
public:
    CLoaderTestFactory() { RegisterType<CLoaderTestObject>(LOADER_TEST_OBJECT_ID); }
};

class CCountingChecker : public IModuleChecker {
public:
    int Reserved() override { return 0; }
    int Check() override { return ++nChecks; }
    int nChecks = 0;
};

CLoaderTestFactory theFactory;
CCountingChecker theChecker;

}  // namespace

DEFINE_MODULE_DESCRIPTOR("Loader test", LOADER_TEST_MODULE_ID, theFactory, &theChecker)

// How many times the loader ran the checker.
DLL_EXPORT int GetCheckCount() { return theChecker.nChecks; }
