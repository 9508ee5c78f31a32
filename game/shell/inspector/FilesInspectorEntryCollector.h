#pragma once
// The inspector entry that collects the names matching "prefix;suffix". The
// mode says which parts a name must match: both, the prefix only, the suffix
// only, or none yet, in which case nothing is collected. The pattern is kept
// in lower case and every name is lower-cased for the comparison only, so
// that data packed or copied with capitals is still found; the collected
// names keep the storage's spelling.

#include <string>
#include <vector>

#include "base/RefCount.h"
#include "game/shell/IFilesInspectorEntryCollector.h"

constexpr int CLASS_ID_FILES_INSPECTOR_ENTRY_COLLECTOR = 0x100101F6;

// Saved as a 4-byte int; a saved value outside these matches no name.
enum COLLECTOR_MODE {
    COLLECTOR_MODE_NONE = -1,
    COLLECTOR_MODE_PREFIX_AND_SUFFIX = 0,
    COLLECTOR_MODE_PREFIX = 1,
    COLLECTOR_MODE_SUFFIX = 2,
};

class CFilesInspectorEntryCollector : public CTRefCount<IFilesInspectorEntryCollector> {
public:
    void OnFile(const std::string& name) override;
    void Clear() override;
    void Configure(const char* pattern) override;
    const std::vector<std::string>& GetFiles() override;
    int Serialize(IStructureSaver* saver) override;

protected:
    void ClearContents() override;

private:
    bool Matches(const std::string& name) const;

    std::vector<std::string> vFiles;
    std::string sPrefix;
    std::string sSuffix;
    int nMode = COLLECTOR_MODE_NONE;
};
