#pragma once
// What every interface command shares: the due time, held from creation, and
// a Configure that keeps the defaults. A command goes back to its creation
// values when its last owning reference goes (see RefCount.h); each class
// clears its own fields and then calls this ClearContents.

#include <cstdint>

#include "game/shell/IInterfaceCommand.h"
#include "kavio/IStructureSaver.h"

class CInterfaceCommand : public CTRefCount<IInterfaceCommand> {
public:
    void Configure(const char* /*param*/) override {}
    void SetTime(const uint32_t& time) override { nTime = time; }
    uint32_t GetTime() override { return nTime; }

protected:
    void ClearContents() override { nTime = 0; }

    uint32_t nTime = 0;
};
