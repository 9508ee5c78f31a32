#pragma once
// The AI-logic module (identifiers 0x100Fxxxx): the game's world and its
// units, driven by the commands of the players. At start the game creates
// and registers the AI logic (singleton 0x100F0002), starts its sub-object
// and registers a second service (0x100F0019).

#include "base/RefCount.h"

constexpr int AI_LOGIC_MODULE_ID = 0x100F0001;
constexpr int CLASS_ID_AI_LOGIC = 0x100F0002;
constexpr int CLASS_ID_AI_LOGIC_SERVICE = 0x100F0019;

enum EAIDifficulty {
    AI_DIFFICULTY_EASY = 0,
    AI_DIFFICULTY_NORMAL = 1,
    AI_DIFFICULTY_HARD = 2,
};

// A part of the AI logic that the game starts once, right after creating it.
class IAILogicPart : public IRefCount {
public:
    // Not called by the game.
    virtual int Reserved() = 0;
    virtual void Init() = 0;
};

constexpr int SINGLETON_AI_LOGIC = 0x100F0002;

class IAILogic : public IRefCount {
public:
    // Held by the AI logic; no reference is taken for the caller.
    virtual IAILogicPart* GetSubObject() = 0;
    virtual void SetDifficulty(int difficulty) = 0;
};
