/*
 * Forwards to PopInterface and adds no fields to store or clear.
 */
#include "game/shell/commands/ICPopInterface.h"

#include "game/shell/IMainLoop.h"

void CICPopInterface::Exec(IMainLoop* mainLoop) { mainLoop->PopInterface(); }
