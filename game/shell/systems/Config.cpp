#include <string>

#include "base/FileReplacement.h"
#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/scenario/IUserProfile.h"
#include "game/shell/systems/GameSystems.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IDataTree.h"
#include "kavio/IGlobalVars.h"
#include "kavio/ISaveLoadSystem.h"
#include "platform/com/ComError.h"

namespace {

constexpr char CONFIG_ROOT[] = "base";
constexpr char CURRENT_FOLDER[] = ".\\";

// A file named by a global variable, or by the default when it is not set.
std::string ConfigFileName(const char* variable, const char* defaultName) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    const char* name = vars != nullptr ? vars->GetVar(variable) : nullptr;
    return name != nullptr ? name : defaultName;
}

// The configuration files lie in the current folder, the game's: their
// names are taken inside it, and one that would lead out of it (a ".."
// part, a drive, an absolute path) is no file at all.
CRefPtr<IDataStorage> CurrentFolder(ISaveLoadSystem* sls, int mode) {
    return sls->CreateStorage(CURRENT_FOLDER, mode, STORAGE_TYPE_FOLDER);
}

CRefPtr<IDataStream> OpenFile(IDataStorage* folder, const std::string& name) {
    return folder->OpenStream(name.c_str(), STREAM_ACCESS_READ);
}

// A configuration file belongs to the player and may be cut short or
// edited by hand: one that does not read is taken as an empty one and said
// so, and stays on disk until the next save of the options replaces it.
template <class FRead>
void ReadPlayerFile(const std::string& file, FRead read) {
    try {
        read();
    } catch (const _com_error&) {
        DebugTrace("Config: \"%s\" is damaged and is read as empty\n", file.c_str());
    }
}

bool LoadConfig(ISaveLoadSystem* sls, IUserProfile* profile, const std::string& config,
                const std::string& defaults) {
    CRefPtr<IDataStorage> folder = CurrentFolder(sls, STREAM_ACCESS_READ);
    if (folder == nullptr || (!folder->IsExist(config.c_str()) && !folder->IsExist(defaults.c_str())))
        return false;
    CRefPtr<IDataTree> defaultTree;
    if (CRefPtr<IDataStream> stream = OpenFile(folder, defaults))
        defaultTree = sls->CreateDataTreeXML(stream, DTM_READ, CONFIG_ROOT);
    CRefPtr<IDataStream> stream = OpenFile(folder, config);
    // An empty configuration is skipped; the defaults still apply.
    if (stream != nullptr && stream->GetSize() != 0) {
        CRefPtr<IDataTree> tree = sls->CreateDataTreeXML(stream, DTM_READ, CONFIG_ROOT);
        ReadPlayerFile(CURRENT_FOLDER + config, [&] { profile->LoadConfig(tree); });
    }
    if (defaultTree != nullptr)
        ReadPlayerFile(CURRENT_FOLDER + defaults, [&] { profile->LoadDefaults(defaultTree, false); });
    return true;
}

// The configuration as XML, in memory: the tree writes its document when it
// goes, before the bytes are read.
CRefPtr<IDataStream> ConfigBytes(ISaveLoadSystem* sls, IUserProfile* profile) {
    CRefPtr<IDataStorage> memory = sls->CreateStorage("", 0, STORAGE_TYPE_MEMORY);
    if (memory == nullptr)
        return nullptr;
    CRefPtr<IDataStream> bytes = memory->CreateStream("config", STREAM_ACCESS_READ | STREAM_ACCESS_WRITE);
    if (bytes == nullptr)
        return nullptr;
    {
        CRefPtr<IDataTree> tree = sls->CreateDataTreeXML(bytes, DTM_WRITE, CONFIG_ROOT);
        profile->LoadConfig(tree);
    }
    return bytes;
}

// The old configuration is replaced only once every byte of the new one was
// written: a full disk keeps it.
bool SaveConfig(ISaveLoadSystem* sls, IUserProfile* profile, const std::string& config) {
    CRefPtr<IDataStream> bytes = ConfigBytes(sls, profile);
    CRefPtr<IDataStorage> folder = CurrentFolder(sls, STREAM_ACCESS_WRITE);
    return bytes != nullptr && folder != nullptr && ReplaceFileWhole(folder, config, bytes);
}

}  // namespace

bool LoadSaveConfig(bool load) {
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    auto* profile = FindSingleton<IUserProfile>(SINGLETON_USER_PROFILE);
    if (sls == nullptr || profile == nullptr)
        return false;
    if (!load && !profile->IsChanged())
        return true;
    const std::string config = ConfigFileName("ConfigName", "config.cfg");
    if (load)
        return LoadConfig(sls, profile, config, ConfigFileName("DefaultConfigName", "defconf.cfg"));
    return SaveConfig(sls, profile, config);
}
