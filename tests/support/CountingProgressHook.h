#pragma once
// A progress hook that counts the steps it is given, for the tests of long
// operations whose number of steps is part of their contract.

#include "base/RefCount.h"
#include "kavio/IProgressHook.h"

class CCountingProgressHook : public CTRefCount<IProgressHook> {
public:
    void SetNumSteps(int, float) override {}
    void Step() override { ++nSteps; }
    void ApplyFont() override {}
    void SetStep(int) override {}
    int GetStep() override { return nSteps; }

private:
    int nSteps = 0;
};
