#pragma once
// Progress of a long operation, shown by the progress screen. Loaders call it
// at fixed points; it may be absent (null) everywhere it is passed.

#include "base/RefCount.h"

class IProgressHook : public IRefCount {
public:
    // `steps` steps to come, filling `fraction` of the whole bar.
    virtual void SetNumSteps(int steps, float fraction) = 0;
    virtual void Step() = 0;
    virtual void ApplyFont() = 0;
    virtual void SetStep(int step) = 0;
    virtual int GetStep() = 0;

protected:
    ~IProgressHook() = default;
};
