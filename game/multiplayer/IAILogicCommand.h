#pragma once
// One recorded player order. It is applied to the AI logic, kept in the
// commands history and written to replays, stored in saved games and sent to
// the other players of a multiplayer game in a compact binary form that opens
// with a type byte.

#include "base/RefCount.h"

class IAILogic;
class IDataStream;
class IDataTree;

class IAILogicCommand : public IRefCount {
public:
    // The replay form: the command's own keys inside the current element.
    virtual void SerializeTree(IDataTree* tree) = 0;
    virtual void Execute(IAILogic* logic) = 0;
    // Writes the type byte and the body; Read takes the body only, the
    // receiver having consumed the type byte to choose the class. Read
    // answers false, changing nothing, when the stream ends before the body
    // does: the receiver then drops the command.
    virtual void Write(IDataStream* stream) = 0;
    virtual bool Read(IDataStream* stream) = 0;
    // False for commands that replays never hold.
    virtual bool IsRecorded() = 0;

protected:
    ~IAILogicCommand() = default;
};
