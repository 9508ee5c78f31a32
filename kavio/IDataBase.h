#pragma once
// A folder of settings tables opened by name: each table is a file of the
// folder read as an IDataTable.

#include "base/RefCount.h"

class IDataTable;

class IDataBase : public IRefCount {
public:
    // A new table (count 0) for the name, empty when there is nothing to read
    // yet; it is written to its file when changed. Null only for a name that
    // cannot be a table of this database.
    virtual IDataTable* OpenTable(const char* name, int mode) = 0;
    // A new table (count 0) read from the name; null when it cannot be read.
    virtual IDataTable* LoadTable(const char* name, int mode) = 0;
    // Not supported: false.
    virtual bool Reserved1(const char* name) = 0;
    virtual bool Reserved2(const char* name, const char* other) = 0;

protected:
    ~IDataBase() = default;
};
