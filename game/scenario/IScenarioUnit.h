#pragma once
// A unit that a player carries from mission to mission through a campaign:
// its type (a record name of the game database), its display name and six
// values, of which the experience and the level follow the experience levels
// of the unit's class. Values changed in a mission are kept when the mission
// is won and fall back to the mission's start otherwise.
//
// Value indices are 0 to 5; scripts pass them, so another index reads as 0
// and a write to it changes nothing.

#include <string>

#include "base/RefCount.h"

class IText;

constexpr int NUM_UNIT_VALUES = 6;
constexpr int UNIT_VALUE_EXPERIENCE = 0;
// An index into the experience levels of the unit's class.
constexpr int UNIT_VALUE_LEVEL = 1;
// The experience at which the next level begins, and the current one began.
constexpr int UNIT_VALUE_NEXT_LEVEL_EXPERIENCE = 4;
constexpr int UNIT_VALUE_LEVEL_EXPERIENCE = 5;

class IScenarioUnit : public IRefCount {
public:
    // Setting or changing the level recomputes values 4 and 5.
    virtual void SetValue(int index, int value) = 0;
    virtual void AddValue(int index, int delta) = 0;
    virtual int GetValue(int index) = 0;
    // What the last won mission added to the value.
    virtual int GetGain(int index) = 0;
    // Marks the unit fallen in the current mission; the end of the mission
    // deals with it.
    virtual void SetFlag() = 0;
    // No reference for the caller; null when the display name has no text.
    virtual IText* GetNameText() = 0;
    // Moves the unit to another type, keeping its level and its progress
    // within the level in proportion.
    virtual void ChangeType(const std::string& newType) = 0;
    // The type's record name.
    virtual const std::string& GetName() = 0;
    // The unit's position in its player's unit list.
    virtual int GetIndex() = 0;

protected:
    ~IScenarioUnit() = default;
};
