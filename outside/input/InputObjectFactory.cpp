/*
 * Makes CInput available by class id through the one factory that the module descriptor names.
 */
#include "base/ModuleDescriptor.h"
#include "outside/input/Input.h"

namespace {

class CInputObjectFactory : public CBasicObjectFactory {
public:
    CInputObjectFactory() { RegisterType<CInput>(CLASS_ID_INPUT); }
};

CInputObjectFactory theFactory;

}  // namespace

DEFINE_MODULE_DESCRIPTOR("Input", INPUT_MODULE_ID, theFactory, nullptr)
