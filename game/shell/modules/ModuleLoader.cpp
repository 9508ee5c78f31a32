/*
 * Keeps the list of loaded module libraries and answers every question about them from it.
 * LoadInstalledModules runs the whole start: it sets the folder, LoadModules fills the list, and
 * AddModuleFactories then walks it to merge factories and run checkers. The lookups return
 * descriptors that live inside the libraries, so UnloadModules makes all of them invalid at once.
 * The list and the cursor are shared without a lock.
 */
#include "game/shell/modules/ModuleLoader.h"

#include <iterator>
#include <list>
#include <memory>

#include "base/FileFinder.h"
#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"
#include "base/StringFormat.h"
#include "game/shell/modules/InstallFolder.h"
#include "kavio/ISaveLoadSystem.h"
#include "platform/win32/Files.h"
#include "platform/win32/Library.h"

namespace {

// Only modules whose descriptor carries a factory are kept.
struct SModuleEntry {
    // Owns the library; erasing the entry unloads it and leaves the descriptor beside it pointing
    // at nothing.
    std::unique_ptr<SLoadedLibrary> library;
    SModuleDescriptor* descriptor;
};

// Built on first use, so that it exists before the modules are loaded at
// start and goes only after they were unloaded at exit.
std::list<SModuleEntry>& Modules() {
    static std::list<SModuleEntry> modules;
    return modules;
}

// Where GetFirstModule and GetNextModule stand.
int moduleCursor = 0;

// The descriptor of a library to keep as a module; null, with a line that
// says why, for one to unload again.
SModuleDescriptor* DescribeLibrary(const SLoadedLibrary& library) {
    // GetProcAddress matches the exact name, so a module has to export the function undecorated.
    const auto getDescriptor =
        reinterpret_cast<GetModuleDescriptorFunction>(GetProcAddress(library.hModule, "GetModuleDescriptor"));
    if (getDescriptor == nullptr) {
        DebugTrace("Module \"%s\" have no GetModuleDescriptor() function\n", library.fileName.c_str());
        return nullptr;
    }
    SModuleDescriptor* descriptor = getDescriptor();
    if (descriptor == nullptr || descriptor->Factory == nullptr) {
        DebugTrace("Module \"%s\" hasn't a module descriptor or object factory", library.fileName.c_str());
        return nullptr;
    }
    return descriptor;
}

}  // namespace

int LoadModules(const std::string& folder) {
    std::string prefix = folder.empty() ? ".\\" : folder;
    // "mods" becomes "mods\", and the search pattern "mods\*.dll".
    if (prefix.back() != '\\')
        prefix += '\\';
    CFileFinder finder;
    for (finder.FindFirst((prefix + "*.dll").c_str()); finder.GetHandle() != INVALID_HANDLE_VALUE;
         finder.FindNext()) {
        // Until it is moved into the list, this local owns the library, so going on to the next
        // file unloads a rejected one.
        std::unique_ptr<SLoadedLibrary> library(LoadLibraryRecord(finder.GetFullName().c_str()));
        if (library == nullptr)
            continue;
        SModuleDescriptor* descriptor = DescribeLibrary(*library);
        if (descriptor == nullptr)
            continue;
        Modules().push_back({std::move(library), descriptor});
        DebugTrace("New module \"%s\" of version 0x%x loaded\n", descriptor->Name, descriptor->Version);
    }
    finder.Close();
    // The list is not emptied first, so the count takes in modules kept by earlier calls.
    return GetNumModules();
}

void UnloadModules() {
    if (ISingleton* registry = GetKavioBinding().pSingleton)
        registry->Clear();
    std::list<SModuleEntry>& modules = Modules();
    while (!modules.empty()) {
        // The line comes first: the name lives in the module.
        const SModuleDescriptor* descriptor = modules.front().descriptor;
        DebugTrace("Unloading module \"%s\" of version 0x%x\n", descriptor->Name, descriptor->Version);
        modules.pop_front();
    }
}

SModuleDescriptor* FindModule(int moduleID) {
    // When two modules share an identifier, the one loaded later is never reached here.
    for (const SModuleEntry& entry : Modules()) {
        if (entry.descriptor->ModuleID == moduleID)
            return entry.descriptor;
    }
    return nullptr;
}

SModuleDescriptor* GetModuleByIndex(int index) {
    if (index < 0 || index >= GetNumModules())
        return nullptr;
    return std::next(Modules().begin(), index)->descriptor;
}

SModuleDescriptor* GetFirstModule() {
    moduleCursor = 0;
    return GetModuleByIndex(moduleCursor);
}

// The cursor moves on even past the end: with three modules it gives places 1 and 2, then null at
// 3 and beyond, until GetFirstModule sets it back to 0. Two walks at once would disturb each
// other.
SModuleDescriptor* GetNextModule() { return GetModuleByIndex(++moduleCursor); }

std::string GetModulePath(const SModuleDescriptor* descriptor) {
    for (const SModuleEntry& entry : Modules()) {
        if (entry.descriptor == descriptor)
            return entry.library->fileName;
    }
    return {};
}

int GetNumModules() { return static_cast<int>(Modules().size()); }

void AddModuleFactories() {
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    for (const SModuleEntry& entry : Modules()) {
        // Without the save system no factory is merged, yet the checkers still run.
        if (sls != nullptr)
            sls->AddFactory(entry.descriptor->Factory);
        if (entry.descriptor->Checker != nullptr)
            entry.descriptor->Checker->Check();
    }
}

void LoadInstalledModules() {
    // Must come first, because the folder searched below is the current one, which this call sets.
    // Its result only tells whether the registry was up to date, so it is not needed.
    SetupInstallFolder();
    char folder[PATH_BUFFER_SIZE] = {};
    GetCurrentDirectoryA(PATH_BUFFER_SIZE, folder);
    LoadModules(folder);
    AddModuleFactories();
}
