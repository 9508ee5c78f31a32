#include <string>

#include "base/File.h"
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

// A path split at its last backslash into its folder (with the backslash)
// and its file name.
struct SSplitPath {
    std::string folder;
    std::string name;
};

SSplitPath SplitPath(const std::string& path) {
    const size_t slash = path.rfind('\\');
    if (slash == std::string::npos)
        return {CURRENT_FOLDER, path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

CRefPtr<IDataStorage> FolderOf(ISaveLoadSystem* sls, const SSplitPath& path, int mode) {
    return sls->CreateStorage(path.folder.c_str(), mode, STORAGE_TYPE_FOLDER);
}

CRefPtr<IDataStream> OpenFile(ISaveLoadSystem* sls, const std::string& file) {
    const SSplitPath path = SplitPath(file);
    CRefPtr<IDataStorage> folder = FolderOf(sls, path, STREAM_ACCESS_READ);
    return folder != nullptr ? folder->OpenStream(path.name.c_str(), STREAM_ACCESS_READ) : nullptr;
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
                const std::string& defaults, const std::string& defaultName) {
    if (!NFile::IsFileExist(config.c_str()) && !NFile::IsFileExist(defaultName.c_str()))
        return false;
    CRefPtr<IDataTree> defaultTree;
    if (CRefPtr<IDataStream> stream = OpenFile(sls, defaults))
        defaultTree = sls->CreateDataTreeXML(stream, DTM_READ, CONFIG_ROOT);
    CRefPtr<IDataStream> stream = OpenFile(sls, config);
    // An empty configuration is skipped; the defaults still apply.
    if (stream != nullptr && stream->GetSize() != 0) {
        CRefPtr<IDataTree> tree = sls->CreateDataTreeXML(stream, DTM_READ, CONFIG_ROOT);
        ReadPlayerFile(config, [&] { profile->LoadConfig(tree); });
    }
    if (defaultTree != nullptr)
        ReadPlayerFile(defaults, [&] { profile->LoadDefaults(defaultTree, false); });
    return true;
}

// The configuration as XML, in memory: the tree writes its document when it
// goes, before the bytes are read.
CRefPtr<IDataStream> ConfigBytes(ISaveLoadSystem* sls, IUserProfile* profile, const std::string& name) {
    CRefPtr<IDataStorage> memory = sls->CreateStorage("", 0, STORAGE_TYPE_MEMORY);
    if (memory == nullptr)
        return nullptr;
    CRefPtr<IDataStream> bytes = memory->CreateStream(name.c_str(), STREAM_ACCESS_READ | STREAM_ACCESS_WRITE);
    if (bytes == nullptr)
        return nullptr;
    {
        CRefPtr<IDataTree> tree = sls->CreateDataTreeXML(bytes, DTM_WRITE, CONFIG_ROOT);
        profile->LoadConfig(tree);
    }
    return bytes;
}

// Writes the whole of `bytes` as the file `name` of the folder; false, with
// no file left, when the disk took less.
bool WriteWhole(IDataStorage* folder, const std::string& name, IDataStream* bytes) {
    bool whole = false;
    {
        CRefPtr<IDataStream> file = folder->CreateStream(name.c_str(), STREAM_ACCESS_WRITE);
        if (file != nullptr) {
            const int size = bytes->GetSize();
            bytes->Seek(0, SEEK_ORIGIN_BASE);
            whole = bytes->CopyTo(file, size) == size;
            file->Flush();
        }
    }
    if (!whole)
        folder->DestroyElement(name.c_str());
    return whole;
}

// The configuration goes to a file beside the old one, which it replaces
// only once every byte was written: a full disk keeps the old configuration.
bool SaveConfig(ISaveLoadSystem* sls, IUserProfile* profile, const std::string& config) {
    const SSplitPath path = SplitPath(config);
    CRefPtr<IDataStream> bytes = ConfigBytes(sls, profile, path.name);
    CRefPtr<IDataStorage> folder = FolderOf(sls, path, STREAM_ACCESS_WRITE);
    if (bytes == nullptr || folder == nullptr)
        return false;
    const std::string beingWritten = path.name + ".tmp";
    if (!WriteWhole(folder, beingWritten, bytes))
        return false;
    // A rename does not replace: the old file goes just before.
    folder->DestroyElement(path.name.c_str());
    return folder->RenameElement(beingWritten.c_str(), path.name.c_str());
}

}  // namespace

bool LoadSaveConfig(bool load) {
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    auto* profile = FindSingleton<IUserProfile>(SINGLETON_USER_PROFILE);
    if (sls == nullptr || profile == nullptr)
        return false;
    if (!load && !profile->IsChanged())
        return true;
    const std::string config = CURRENT_FOLDER + ConfigFileName("ConfigName", "config.cfg");
    const std::string defaultName = ConfigFileName("DefaultConfigName", "defconf.cfg");
    if (load)
        return LoadConfig(sls, profile, config, CURRENT_FOLDER + defaultName, defaultName);
    return SaveConfig(sls, profile, config);
}
