#include "outside/ailogic/AILogic.h"

CAILogic::CAILogic() : pSubObject(new CAILogicPart) {}
