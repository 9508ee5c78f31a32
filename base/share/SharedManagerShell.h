#pragma once
// A shared-resource manager whose tables are not filled by anything yet: it
// keeps its modes, publishes its tables' file extensions at Init and has
// nothing to clear. A module's manager starts from it until its resources
// exist.

#include <initializer_list>
#include <vector>

#include "base/KavioBinding.h"
#include "base/share/BasicShare.h"
#include "base/share/ISharedManager.h"
#include "kavio/IGlobalVars.h"

// A global variable that names a table's file extension, and the extension.
struct SSharedExtension {
    const char* variable;
    const char* extension;
};

// `I` derives from ISharedManager.
template <class I>
class CTSharedManagerShell : public CTRefCount<I> {
public:
    explicit CTSharedManagerShell(std::initializer_list<SSharedExtension> extensions)
        : vExtensions(extensions) {}

    // Without global variables nothing is published; true all the same.
    bool Init() override {
        if (auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)) {
            for (const SSharedExtension& extension : vExtensions)
                vars->SetVar(extension.variable, extension.extension);
        }
        return true;
    }
    void SetSerialMode(int mode) override { nSerialMode = mode; }
    void SetReloadMode(int mode) override { nReloadMode = mode; }
    // No table holds a resource: nothing goes.
    int Clear(int /*mode*/, int /*frame*/, int /*bytes*/) override { return 0; }

    int GetSerialMode() const { return nSerialMode; }
    int GetReloadMode() const { return nReloadMode; }

private:
    std::vector<SSharedExtension> vExtensions;
    int nSerialMode = SHARE_SERIAL_KEEP_LOADED;
    int nReloadMode = SHARE_RELOAD_NEVER;
};
