#pragma once
// The command that names a joined multiplayer game's MOD. The stand-in has
// no MOD screens: the command keeps its text for whoever shows them, and
// running it changes nothing.

#include <string>

#include "game/shell/IInterfaceCommand.h"
#include "outside/screens/IInterface.h"

class CModCommand : public CTRefCount<IInterfaceCommand> {
public:
    void Exec(IMainLoop* /*mainLoop*/) override {}
    void Configure(const char* param) override { sText = param != nullptr ? param : ""; }
    void SetTime(const uint32_t& time) override { nTime = time; }
    uint32_t GetTime() override { return nTime; }

    const std::string& GetText() const { return sText; }

private:
    std::string sText;
    uint32_t nTime = 0;
};
