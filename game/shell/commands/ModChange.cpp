/*
 * Mounts a MOD's data as a layer over the main storage, or takes it off, and publishes the state
 * in the global variables and the user profile. ActivateMOD does all its checks first, so a MOD
 * that fails them leaves the earlier state whole. Neither switch refreshes what was already read:
 * the caller runs ReloadData afterwards, which drops the old data and reads it from the changed
 * storage. Services are looked up at each use, and a missing one skips its own step.
 */
#include "game/shell/commands/ModChange.h"

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "game/database/IObjectsDB.h"
#include "game/scenario/IUserProfile.h"
#include "game/shell/IFilesInspector.h"
#include "game/shell/IMainLoop.h"
#include "game/shell/ITextManager.h"
#include "gfx/IFontManager.h"
#include "gfx/IGFX.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IDataTree.h"
#include "kavio/IGlobalVars.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/serial/ValueForms.h"
#include "platform/com/ComError.h"

namespace {

constexpr char MOD_LAYER[] = "MOD";
constexpr char MOD_DESCRIPTION[] = "mod.xml";
constexpr char DEFAULT_NAME[] = "MyMOD";
constexpr char DEFAULT_VERSION[] = "1.0";
constexpr char CURRENT_FONT[] = "fonts\\medium";
constexpr int SINGLETON_FILES_INSPECTOR = 0x100101F4;

// The name and version of "mod.xml"; false when it is missing or does not
// read (a MOD is the player's download and may be damaged), before anything
// of the MOD is mounted.
bool ReadModDescription(IDataStorage* storage, const std::string& folder, std::string& name,
                        std::string& version) {
    // Opened in the MOD's own storage, so a file of that name in the main data cannot stand in for
    // it.
    CRefPtr<IDataStream> description = storage->OpenStream(MOD_DESCRIPTION, STREAM_ACCESS_READ);
    if (description == nullptr)
        return false;
    try {
        if (CRefPtr<IDataTree> tree =
                GetKavioBinding().pSLS->CreateDataTreeXML(description, DTM_READ, "base")) {
            SerializeChunk(tree, "MODName", name);
            SerializeChunk(tree, "MODVersion", version);
        }
    } catch (const _com_error&) {
        // The name or version may already be overwritten here; the caller drops both when it gets
        // false.
        DebugTrace("MOD \"%s\": \"%s\" does not read; the MOD is not activated\n", folder.c_str(),
                   MOD_DESCRIPTION);
        return false;
    }
    return true;
}

}  // namespace

bool ActivateMOD(const std::string& gameFolder, const std::string& folder) {
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    // The game folder must end in a separator, as "mods" is joined straight to it: "c:\game\" and
    // "mymod" give "c:\game\mods\mymod\data\".
    const std::string data = gameFolder + "mods\\" + folder + "\\data\\";
    CRefPtr<IDataStorage> storage =
        sls->CreateStorage((data + "*.pak").c_str(), STREAM_ACCESS_READ, STORAGE_TYPE_COMMON);
    if (storage == nullptr)
        return false;
    // Both are set beforehand so that they hold a value even if no tree is created from the
    // description.
    std::string name = DEFAULT_NAME;
    std::string version = DEFAULT_VERSION;
    if (!ReadModDescription(storage, folder, name, version))
        return false;
    if (auto* main = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE)) {
        // The layer has one fixed name, so the previous MOD's storage is removed before the new
        // one is added under it.
        main->RemoveStorage(MOD_LAYER);
        main->AddStorage(storage, MOD_LAYER);
    }
    if (auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)) {
        vars->SetVar("MOD.Active", "1");
        vars->SetVar("MOD.Name", name.c_str());
        vars->SetVar("MOD.Version", version.c_str());
    }
    // The profile gets the name with its backslash, the form CICChangeMOD also stores and
    // PlainModFolder accepts.
    if (auto* profile = FindSingleton<IUserProfile>(SINGLETON_USER_PROFILE))
        profile->SetMOD(folder + '\\');
    return true;
}

// Undoes the three marks that ActivateMOD leaves: the layer, the variables and the profile's
// folder name.
void DeactivateMOD() {
    if (auto* main = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE))
        main->RemoveStorage(MOD_LAYER);
    if (auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)) {
        vars->RemoveVar("MOD.Active");
        vars->RemoveVar("MOD.Name");
        vars->RemoveVar("MOD.Version");
    }
    if (auto* profile = FindSingleton<IUserProfile>(SINGLETON_USER_PROFILE))
        profile->SetMOD("");
}

// Call it after the MOD layer has changed, since the files list and the database are read again
// here.
void ReloadData(IMainLoop* mainLoop) {
    mainLoop->ClearResources(true);
    if (auto* texts = FindSingleton<ITextManager>(SINGLETON_TEXT_MANAGER))
        texts->Clear(SHARED_CLEAR_ALL, 0, 0);
    mainLoop->ClearInterfaces();
    if (auto* inspector = FindSingleton<IFilesInspector>(SINGLETON_FILES_INSPECTOR)) {
        // The old entries go first, so that files of a removed MOD do not stay listed.
        inspector->ClearEntries();
        inspector->InspectStorage(FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE));
    }
    if (auto* database = FindSingleton<IObjectsDB>(SINGLETON_OBJECTS_DB))
        database->Load();
    // The font is fetched again after the clearing above; it takes both services, and without
    // either the graphics keep the font they have.
    auto* fonts = FindSingleton<IFontManager>(SINGLETON_FONT_MANAGER);
    auto* gfx = FindSingleton<IGFX>(SINGLETON_GFX);
    if (fonts != nullptr && gfx != nullptr)
        gfx->SetFont(fonts->GetFont(CURRENT_FONT));
}
