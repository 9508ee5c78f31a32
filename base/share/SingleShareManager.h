#pragma once
// A shared-resource manager of one table whose file extension never
// changes: Init publishes it, clearing mode SHARED_CLEAR_ALL drops every
// resource and any other mode those held by the table alone. The graphics
// module's meshes and fonts are kept this way; the derived manager adds its
// getter by name.

#include <string>

#include "base/KavioBinding.h"
#include "base/share/BasicShare.h"
#include "base/share/ISharedManager.h"
#include "kavio/IGlobalVars.h"

// `I` derives from ISharedManager; `Share` is a CBasicShare.
template <class I, class Share>
class CTSingleShareManager : public CTRefCount<I> {
public:
    explicit CTSingleShareManager(const char* extensionVariable) : sExtensionVariable(extensionVariable) {}

    // The table.
    int Serialize(IStructureSaver* saver) override {
        oTable.Serialize(saver);
        return 0;
    }

    // Without global variables nothing is published; true all the same.
    bool Init() override {
        if (auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS))
            vars->SetVar(sExtensionVariable.c_str(), oTable.GetFileExtension().c_str());
        return true;
    }
    void SetSerialMode(int mode) override { oTable.SetSerialMode(mode); }
    void SetReloadMode(int mode) override { oTable.SetReloadMode(mode); }
    // Returns how many resources went.
    int Clear(int mode, int /*frame*/, int /*bytes*/) override {
        return mode == SHARED_CLEAR_ALL ? oTable.ClearAll() : oTable.ClearUnreferenced();
    }

    // Unloads every resource before the device is reset, and names and loads
    // each again after it.
    void UnloadAll() { oTable.UnloadAll(); }
    void ReloadAll() { oTable.ReloadAll(); }

protected:
    // Null for a null name.
    auto* GetResource(const char* name) { return name != nullptr ? oTable.Get(name) : nullptr; }

    void ClearContents() override {
        oTable.ClearAll();
        oTable.SetSerialMode(SHARE_SERIAL_KEEP_LOADED);
        oTable.SetReloadMode(SHARE_RELOAD_NEVER);
    }

private:
    Share oTable;
    std::string sExtensionVariable;
};
