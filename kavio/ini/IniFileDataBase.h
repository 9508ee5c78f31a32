#pragma once
// A folder of INI files opened as tables by name. Without a folder, tables
// are read from the main data storage (singleton 0) and never written back.

#include <string>

#include "base/RefCount.h"
#include "kavio/IDataBase.h"

class CIniFileDataBase : public CTRefCount<IDataBase> {
public:
    // The folder is the part of `path` before its last '\', made absolute (an
    // empty part is the current folder), ending in '\'; no folder at all for
    // an empty or null path. A folder path must end in '\' to name itself.
    // The mode is not used.
    CIniFileDataBase(const char* path, int mode);

    // The file folder + name as a table, empty when the file cannot be read
    // (it is created when the table is written back); a name that would leave
    // the folder gives an empty table that is never written.
    IDataTable* OpenTable(const char* name, int mode) override;
    // With a folder: the file folder + name, null when it cannot be opened.
    // Without: the main data storage's stream of that name, an empty table
    // when there is none and null when it is empty.
    IDataTable* LoadTable(const char* name, int mode) override;
    bool Reserved1(const char* /*name*/) override { return false; }
    bool Reserved2(const char* /*name*/, const char* /*other*/) override { return false; }

    const std::string& GetFolder() const { return sFolder; }

private:
    std::string sFolder;
};
