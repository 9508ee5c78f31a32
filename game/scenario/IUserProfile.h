#pragma once
// The player's profile (singleton 0x10010067), kept in the configuration
// file beside the options and the input module's settings, never in saved
// games: help screens and cut scenes seen, how often each random-map
// template, graph and map angle was used, chat relations, the active MOD,
// named variables and how often each mission's saved games were loaded.

#include <string>

#include "base/RefCount.h"
#include "platform/com/Unknown.h"

class IDataTree;

constexpr int SINGLETON_USER_PROFILE = 0x10010067;

class IUserProfile : public IRefCount {
public:
    // Variants count modulo 32; the mask keeps variants 0 to 15 only.
    virtual bool IsHelpScreenShown(int screen, int variant) = 0;
    virtual void SetHelpScreenShown(int screen, int variant) = 0;
    // A name already seen changes nothing.
    virtual void AddCutScene(const std::string& name) = 0;
    virtual int GetNumCutScenes() = 0;
    // An empty name for an index outside the list.
    virtual const std::string& GetCutScene(int index) = 0;
    // An angle outside 0 to 3 is not counted; the template and graph are.
    virtual void AddTemplateUsage(const std::string& templ, int count, const std::string& graph,
                                  int graphCount, int angle, int angleCount) = 0;
    virtual int GetTemplateUsage(const std::string& templ) = 0;
    virtual int GetTemplateGraphUsage(const std::string& templ, const std::string& graph) = 0;
    // -1 for an angle outside 0 to 3.
    virtual int GetAnglesUsage(int angle) = 0;
    // Relation 2 is the lobby chat's "ignore"; the profile gives codes no meaning.
    virtual void SetChatRelation(const wchar_t* name, int relation) = 0;
    virtual int GetChatRelation(const wchar_t* name) = 0;
    // The MOD folder name, or empty when no MOD is active.
    virtual void SetMOD(const std::string& name) = 0;
    virtual const std::string& GetMOD() = 0;
    virtual void IncLoadCounter(const GUID& mission) = 0;
    virtual int GetLoadCounter(const GUID& mission) = 0;
    virtual void SetVar(const char* name, int value) = 0;
    // The default when the variable is missing; nothing is stored.
    virtual int GetVar(const char* name, int defaultValue) = 0;
    virtual void SetChanged() = 0;
    // The options, the input settings or the profile changed since the
    // configuration was last read or written, asked in that order.
    virtual bool IsChanged() = 0;
    // Exchanges the whole configuration with the tree, in its direction:
    // options, input settings, then the profile's own tables.
    virtual void LoadConfig(IDataTree* tree) = 0;
    // Lets the options and the input settings take their defaults from the
    // tree; the profile's own tables take nothing.
    virtual void LoadDefaults(IDataTree* tree, bool replace) = 0;

protected:
    ~IUserProfile() = default;
};
