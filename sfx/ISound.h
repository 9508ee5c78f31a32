#pragma once
// A sound effect the game holds, one per use of a sample: a 2D sound with
// its own volume and pan, or a 3D sound at a place. The engine plays it
// (ISFX::PlaySound) by handing it the engine's play visitor, and the sound
// chooses the 2D or the 3D way of starting itself.

#include "base/RefCount.h"
#include "base/Vectors.h"

class ISFXVisitor;

class ISound : public IRefCount {
public:
    // The channel the visitor's operation answers, or -1.
    virtual int Accept(ISFXVisitor* visitor) = 0;
    virtual void SetPosition(const CVec3* position) = 0;
    virtual void GetPosition(CVec3* position) = 0;
    // Shared by every sound of the same sample.
    virtual void SetMinDistance(float distance) = 0;
    // A loop start or end of -1 keeps the sample's loop points.
    virtual void SetLoop(bool looped, int loopStart, int loopEnd) = 0;
    virtual void SetVolume(float volume) = 0;
    // 0.0 to 1.0; below 0 the SFX master volume applies unchanged.
    virtual float GetVolume() = 0;
    virtual void SetPan(float pan) = 0;
    // -1.0 left to 1.0 right.
    virtual float GetPan() = 0;
    virtual unsigned int GetLength() = 0;
    virtual int GetFrequency() = 0;

protected:
    ~ISound() = default;
};
