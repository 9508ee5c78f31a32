#pragma once
// Ends the game: the music stops at once, the screens go, and the interface
// side's exit screen takes over.

#include "game/shell/commands/InterfaceCommand.h"

constexpr int CLASS_ID_IC_EXIT_GAME = 0x10010019;

class CICExitGame : public CInterfaceCommand {
public:
    void Exec(IMainLoop* mainLoop) override;
};
