#pragma once
// Where a shared resource's data lives: the file named by its key followed
// by the value of its kind's extension variable ("SharedResource.Mesh.Ext"),
// nothing appended while the variable is unset, in the main data storage.

#include <string>

#include "base/RefCount.h"
#include "kavio/IDataStream.h"

// Null when the file is missing, or when there is no data storage to hold it.
CRefPtr<IDataStream> OpenResourceFile(const std::string& key, const char* extensionVariable);
