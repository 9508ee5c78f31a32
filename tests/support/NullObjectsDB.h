#pragma once
// A game database for test doubles to build on: it holds nothing, so every
// lookup fails; a double overrides only what its test asks of it.

#include <new>

#include "base/RefCount.h"
#include "game/database/IObjectsDB.h"

// A database that holds nothing: every lookup fails.
class CNullObjectsDB : public CTRefCount<IObjectsDB> {
public:
    const IGDBObject* GetRecord(const char*, const char*) override { return nullptr; }
    const SGDBObjectDesc* GetDesc(const char*) override { return nullptr; }
    const SGDBObjectDesc* GetDescByIndex(int) override { return nullptr; }
    int GetIndex(const char*) override { return -1; }
    int GetDescIndex(const SGDBObjectDesc*) override { return -1; }
    int GetNumDescs() override { return 0; }
    const SGDBObjectDesc* GetAllDescs() override { return nullptr; }
    const SCommonRPGStats* GetRPGStats(const SGDBObjectDesc*) override { return nullptr; }
    const SCommonRPGStats* GetRPGStatsByKind(const char*, int) override { return nullptr; }
    const SAIExpLevel* GetExpLevel(int) override { return nullptr; }
    bool Load() override { return true; }
    SBasicGameStats* GetGameStats(const char*, int) override { return nullptr; }
};

// A database that runs out of memory at the first name it is asked for, as
// the checksums of a map too large for the machine would.
class COutOfMemoryObjects : public CNullObjectsDB {
public:
    const SGDBObjectDesc* GetDesc(const char*) override { throw std::bad_alloc(); }
};
