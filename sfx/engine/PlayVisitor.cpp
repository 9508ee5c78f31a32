/*
 * Routes a visiting sound back into the engine's StartSound, or answers -1 while no engine is set.
 */
#include "sfx/engine/PlayVisitor.h"

#include "sfx/engine/SoundEngine.h"

int CPlayVisitor::Visit2D(ISound* sound) {
    // The null position makes StartSound skip 3D placement.
    return pEngine != nullptr ? pEngine->StartSound(sound, nullptr) : -1;
}

int CPlayVisitor::Visit3D(ISound* sound, const CVec3* position) {
    return pEngine != nullptr ? pEngine->StartSound(sound, position) : -1;
}

CPlayVisitor& PlayVisitor() {
    static CPlayVisitor visitor;
    return visitor;
}
