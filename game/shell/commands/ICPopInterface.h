#pragma once
// Takes the top screen off the main loop's stack when it is due.

#include "game/shell/commands/InterfaceCommand.h"

constexpr int CLASS_ID_IC_POP_INTERFACE = 0x10010016;

class CICPopInterface : public CInterfaceCommand {
public:
    void Exec(IMainLoop* mainLoop) override;
};
