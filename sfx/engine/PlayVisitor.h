#pragma once
// The one play visitor of the module: it starts a sound on the engine that
// last asked to play one.

#include "sfx/engine/SFXVisitor.h"

class CSoundEngine;

class CPlayVisitor : public ISFXVisitor {
public:
    void SetEngine(CSoundEngine* engine) { pEngine = engine; }

    int Visit2D(ISound* sound) override;
    int Visit3D(ISound* sound, const CVec3* position) override;

private:
    CSoundEngine* pEngine = nullptr;
};

CPlayVisitor& PlayVisitor();
