#pragma once
// The AI-logic module's stand-in: it holds no world yet, only the part the
// game starts and the second service it registers.

#include "outside/ailogic/IAILogic.h"

class CAILogicPart : public CTRefCount<IAILogicPart> {
public:
    int Reserved() override { return 0; }
    void Init() override {}
};

class CAILogic : public CTRefCount<IAILogic> {
public:
    CAILogic();

    IAILogicPart* GetSubObject() override { return pSubObject.Get(); }
    void SetDifficulty(int /*difficulty*/) override {}

private:
    CRefPtr<IAILogicPart> pSubObject;
};

class CAILogicService : public CTRefCount<IRefCount> {};
