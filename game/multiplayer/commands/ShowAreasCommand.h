#pragma once
// The AI-logic command that shows or hides the areas of a group. It is
// recorded and replayed but never sent: it has no binary form.

#include <cstdint>

#include "game/multiplayer/IAILogicCommand.h"

constexpr int CLASS_ID_SHOW_AREAS_COMMAND = 0x1001000E;

class CShowAreasCommand : public CTRefCount<IAILogicCommand> {
public:
    CShowAreasCommand() = default;
    CShowAreasCommand(int group, int areaType, bool show);
    ~CShowAreasCommand() override;

    int Serialize(IStructureSaver* saver) override;
    void SerializeTree(IDataTree* tree) override;
    void Execute(IAILogic* logic) override;
    // Writes nothing.
    void Write(IDataStream* stream) override;
    // Reads nothing; true.
    bool Read(IDataStream* stream) override;
    bool IsRecorded() override { return true; }

private:
    int32_t nGroupID = 0;
    int32_t nAreaType = 0;
    bool bShow = false;
};
