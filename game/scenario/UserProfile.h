#pragma once
// The player's profile: one instance from start-up to shut-down, read from
// the configuration at start and written back at exit when it, the options
// or the input settings changed. Every mutating call that changes something
// marks the profile changed; reading or writing the configuration, and
// clearing, unmark it.

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "base/RefCount.h"
#include "game/scenario/IUserProfile.h"

class IDataTree;

constexpr int CLASS_ID_USER_PROFILE = 0x10010067;

// How often a random-map template was used, and each of its graphs.
struct STemplateUsage {
    int Count = 0;
    std::map<std::string, int> Graphs;

    void SerializeTree(IDataTree* tree);
};

struct SGUIDOrder {
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof(GUID)) < 0; }
};

class CUserProfile : public CTRefCount<IUserProfile> {
public:
    CUserProfile();
    ~CUserProfile() override;

    bool IsHelpScreenShown(int screen, int variant) override;
    void SetHelpScreenShown(int screen, int variant) override;
    void AddCutScene(const std::string& name) override;
    int GetNumCutScenes() override { return static_cast<int>(vCutScenes.size()); }
    const std::string& GetCutScene(int index) override;
    void AddTemplateUsage(const std::string& templ, int count, const std::string& graph, int graphCount,
                          int angle, int angleCount) override;
    int GetTemplateUsage(const std::string& templ) override;
    int GetTemplateGraphUsage(const std::string& templ, const std::string& graph) override;
    int GetAnglesUsage(int angle) override;
    void SetChatRelation(const wchar_t* name, int relation) override;
    int GetChatRelation(const wchar_t* name) override;
    void SetMOD(const std::string& name) override;
    const std::string& GetMOD() override { return sMOD; }
    void IncLoadCounter(const GUID& mission) override;
    int GetLoadCounter(const GUID& mission) override;
    void SetVar(const char* name, int value) override;
    int GetVar(const char* name, int defaultValue) override;
    void SetChanged() override { bChanged = true; }
    bool IsChanged() override;
    void LoadConfig(IDataTree* tree) override;
    void LoadDefaults(IDataTree* tree, bool replace) override;

protected:
    void ClearContents() override;

private:
    void SerializeLoadCounters(IDataTree* tree);

    std::map<std::string, int> mVariables;
    // Bit n: variant n of the screen was shown.
    std::map<int, uint16_t> mHelpScreens;
    // In the order first seen, without repeats.
    std::vector<std::string> vCutScenes;
    std::map<std::string, STemplateUsage> mTemplatesUsage;
    // Always one counter per map angle 0 to 3.
    std::vector<int> vAnglesUsage;
    std::map<std::wstring, int> mChatRelations;
    std::string sMOD;
    std::map<GUID, int, SGUIDOrder> mLoadCounters;
    bool bChanged = false;
};
