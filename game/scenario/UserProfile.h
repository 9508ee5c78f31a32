#pragma once
// The player's profile: named integer variables, the cut scenes seen, how
// often each mission was loaded and the active MOD, kept with the options in
// the configuration file. It reports itself changed when it or the options
// changed since the configuration was read, so that an exit saves them.

#include <map>
#include <string>

#include "base/RefCount.h"
#include "game/scenario/IUserProfile.h"

constexpr int CLASS_ID_USER_PROFILE = 0x10010067;

class CUserProfile : public CTRefCount<IUserProfile> {
public:
    ~CUserProfile() override;

    void AddCutScene(const char* movie) override;
    void SetMOD(const char* name) override;
    const char* GetMOD() override { return sMOD.c_str(); }
    int IncLoadCounter(const SMissionGUID* key) override;
    void SetVar(const char* name, int value) override;
    int GetVar(const char* name, int defaultValue) override;
    bool IsChanged() override;
    void LoadConfig(IDataTree* tree) override;
    void LoadDefaults(IDataTree* tree, int reserved) override;

private:
    std::map<std::string, int> mVars;
    // Seen cut scenes, each with the value 1.
    std::map<std::string, int> mCutScenes;
    // Keyed by the mission key's 32 hexadecimal digits.
    std::map<std::string, int> mLoadCounters;
    std::string sMOD;
    bool bChanged = false;
};
