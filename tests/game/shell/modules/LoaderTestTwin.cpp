// A second module with the good test module's identifiers and a class of its own.
#include "base/ModuleDescriptor.h"
#include "tests/game/shell/modules/LoaderTestIDs.h"

namespace {

class CLoaderTwinObject : public CTRefCount<IRefCount> {};

class CLoaderTwinFactory : public CBasicObjectFactory {
public:
    CLoaderTwinFactory() { RegisterType<CLoaderTwinObject>(LOADER_TEST_OBJECT_ID); }
};

CLoaderTwinFactory theFactory;

}  // namespace

DEFINE_MODULE_DESCRIPTOR("Loader test twin", LOADER_TEST_MODULE_ID, theFactory, nullptr)
