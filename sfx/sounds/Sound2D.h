#pragma once
// A sound heard alike everywhere, with a volume and a pan of its own.
//
// Saved form: chunk 1 the sound's common part, chunk 2 the volume, chunk 3
// the pan.

#include "sfx/sounds/BaseSound.h"

constexpr int CLASS_ID_SOUND_2D = 0x10090004;

class CSound2D : public CBaseSound {
public:
    // The visitor's 2D way.
    int Accept(ISFXVisitor* visitor) override;
    // A 2D sound has no place: nothing is kept, the zero vector is given.
    void SetPosition(const CVec3* /*position*/) override {}
    void GetPosition(CVec3* position) override;
    void SetVolume(float volume) override { fVolume = volume; }
    float GetVolume() override { return fVolume; }
    void SetPan(float pan) override { fPan = pan; }
    float GetPan() override { return fPan; }
    int Serialize(IStructureSaver* saver) override;

protected:
    void ClearContents() override;

private:
    float fVolume = 1.0f;
    float fPan = 0.0f;
};
