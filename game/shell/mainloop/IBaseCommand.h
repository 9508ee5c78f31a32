#pragma once
// A command object handed to the crash handler: the handler runs it when the
// program dies of a fatal signal (or when the player asks for a crash run).

#include "base/RefCount.h"

class IBaseCommand : public IRefCount {
public:
    virtual void Execute() = 0;
    virtual void Reset() = 0;
    virtual bool GetResult() = 0;

protected:
    ~IBaseCommand() = default;
};
