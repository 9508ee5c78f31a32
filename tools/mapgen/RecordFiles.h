#pragma once
// The data set's files as the loaders read them: a record in its XML form
// (the element under the root "base", through the record's own
// SerializeTree) or raw bytes, at a path below the set's folder. Every
// writer reports a file it cannot create on stderr and returns false.

#include <cstdint>
#include <string>
#include <vector>

#include "base/RefCount.h"
#include "game/mapgen/RecordForms.h"
#include "kavio/IDataStream.h"
#include "kavio/IDataTree.h"

// The file `name` (a storage name with its extension) below `folder`.
std::string DataPath(const std::string& folder, const std::string& name);

// A write tree with the root "base" over the created file `path`; null, with
// the message written, when the file or the tree cannot be made. The file
// is complete once the tree is released.
CRefPtr<IDataTree> CreateRecordTree(const std::string& path, CRefPtr<IDataStream>& stream);

template <TreeRecord T>
bool WriteRecordFile(const std::string& path, const char* element, T& record) {
    CRefPtr<IDataStream> stream;
    CRefPtr<IDataTree> tree = CreateRecordTree(path, stream);
    if (!tree)
        return false;
    SerializeTreeRecord(tree.Get(), element, record);
    return true;
}

bool WriteBytesFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Reports a file that could not be written; returns false for the caller.
bool ReportUnwritable(const std::string& path);
