#pragma once
// The player's profile (singleton 0x10010067): variables, seen cut scenes,
// load counters and the active MOD, saved with the configuration.

#include "base/RefCount.h"

class IDataTree;
struct SMissionGUID;

constexpr int SINGLETON_USER_PROFILE = 0x10010067;

class IUserProfile : public IRefCount {
public:
    virtual void AddCutScene(const char* movie) = 0;
    // The MOD folder name: lower case with a trailing backslash, or empty.
    virtual void SetMOD(const char* name) = 0;
    virtual const char* GetMOD() = 0;
    // Adds the key at 0 when it is new; gives the count after the increase.
    virtual int IncLoadCounter(const SMissionGUID* key) = 0;
    virtual void SetVar(const char* name, int value) = 0;
    virtual int GetVar(const char* name, int defaultValue) = 0;
    // The profile, the options or the key bindings changed since saved.
    virtual bool IsChanged() = 0;
    // Exchanges the profile and the options with the tree, in its direction.
    virtual void LoadConfig(IDataTree* tree) = 0;
    // Lets the options and the key bindings read their defaults.
    virtual void LoadDefaults(IDataTree* tree, int reserved) = 0;

protected:
    ~IUserProfile() = default;
};
