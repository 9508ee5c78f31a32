/*
 * Registers the AI logic and its service class under their identifiers in one static factory,
 * which the module descriptor is given.
 */
#include "base/ModuleDescriptor.h"
#include "outside/ailogic/AILogic.h"

namespace {

class CAILogicObjectFactory : public CBasicObjectFactory {
public:
    CAILogicObjectFactory() {
        RegisterType<CAILogic>(CLASS_ID_AI_LOGIC);
        RegisterType<CAILogicService>(CLASS_ID_AI_LOGIC_SERVICE);
    }
};

CAILogicObjectFactory theFactory;

}  // namespace

DEFINE_MODULE_DESCRIPTOR("AI logic", AI_LOGIC_MODULE_ID, theFactory, nullptr)
