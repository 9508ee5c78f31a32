/*
 * Answers queries with false, 0, an empty string or the caller's own default, and drops what the
 * setters are given, so nothing set can be read back.
 */
#pragma once
// A user profile that keeps nothing, for doubles that record only the calls
// their test is about.

#include <string>

#include "game/scenario/IUserProfile.h"

class CNullUserProfile : public CTRefCount<IUserProfile> {
public:
    bool IsHelpScreenShown(int, int) override { return {}; }
    void SetHelpScreenShown(int, int) override {}
    void AddCutScene(const std::string&) override {}
    int GetNumCutScenes() override { return {}; }
    const std::string& GetCutScene(int) override { return sNone; }
    void AddTemplateUsage(const std::string&, int, const std::string&, int, int, int) override {}
    int GetTemplateUsage(const std::string&) override { return {}; }
    int GetTemplateGraphUsage(const std::string&, const std::string&) override { return {}; }
    int GetAnglesUsage(int) override { return {}; }
    void SetChatRelation(const wchar_t*, int) override {}
    int GetChatRelation(const wchar_t*) override { return {}; }
    void SetMOD(const std::string&) override {}
    const std::string& GetMOD() override { return sNone; }
    void IncLoadCounter(const GUID&) override {}
    int GetLoadCounter(const GUID&) override { return {}; }
    void SetVar(const char*, int) override {}
    // Acts as if no variable were stored: GetVar("x", 7) gives 7 even after SetVar("x", 3).
    int GetVar(const char*, int defaultValue) override { return defaultValue; }
    void SetChanged() override {}
    bool IsChanged() override { return {}; }
    void LoadConfig(IDataTree*) override {}
    void LoadDefaults(IDataTree*, bool) override {}

private:
    // GetCutScene and GetMOD return references, so they need a string that outlives the call; a
    // temporary would dangle. The reference holds as long as the profile does.
    std::string sNone;
};
