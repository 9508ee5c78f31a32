#pragma once
// A sound at a place, heard by its distance from the listener. The place is
// kept in the sound library's axis order: the game's (x, y, z) is (x, z, y).
//
// Saved form: chunk 1 the sound's common part, chunk 2 the position, chunk 3
// a flag, chunk 4 a value and chunk 5 a second vector, the last three kept
// only for saved games.

#include <cstdint>

#include "sfx/sounds/BaseSound.h"

constexpr int CLASS_ID_SOUND_3D = 0x10090005;

class CSound3D : public CBaseSound {
public:
    // The visitor's 3D way, at the kept position.
    int Accept(ISFXVisitor* visitor) override;
    // Keeps the place for the next play, and moves the channel there when
    // it still plays this sound's sample.
    void SetPosition(const CVec3* position) override;
    // In the library's axis order.
    void GetPosition(CVec3* position) override;
    // A 3D sound plays at full volume, centred: what is given is not kept.
    void SetVolume(float /*volume*/) override {}
    float GetVolume() override { return 1.0f; }
    void SetPan(float /*pan*/) override {}
    float GetPan() override { return 0.0f; }
    int Serialize(IStructureSaver* saver) override;

protected:
    void ClearContents() override;

private:
    CVec3 oPosition = {};
    bool bFlag = false;
    int32_t nValue = 0;
    CVec3 oSecondVector = {};
};
