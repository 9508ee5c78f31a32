#pragma once
// An inspector entry that keeps nothing: it is shown the names and ignores
// them, and saves nothing. Saved games may hold one by its class identifier.

#include <string>

#include "base/RefCount.h"
#include "game/shell/IFilesInspectorEntry.h"

constexpr int CLASS_ID_FILES_INSPECTOR_ENTRY_GDB = 0x100101F5;

class CFilesInspectorEntryGDB : public CTRefCount<IFilesInspectorEntry> {
public:
    void OnFile(const std::string& /*name*/) override {}
    void Clear() override {}
};
