#pragma once
// The forms in which the template records keep their script sets and name
// lists. Sets are written in ascending order, so one record always writes
// the same bytes.
//
// Binary, inside the chunk of the caller's choice: element i is occurrence
// i + 1 of chunk 1 (a 4-byte integer or a string in its chunk form). Reading
// takes as many elements as the chunk holds occurrences and replaces the
// set or list. XML: a container under the key whose items hold an integer
// (attribute "data") or a string (the item's text); reading replaces the set
// when the container exists. A missing chunk or container leaves the value.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"

void SerializeIntSet(IStructureSaver* saver, ChunkID chunk, std::set<int32_t>& values);
void SerializeStringSet(IStructureSaver* saver, ChunkID chunk, std::set<std::string>& values);
void SerializeStringList(IStructureSaver* saver, ChunkID chunk, std::vector<std::string>& values);

void SerializeTreeIntSet(IDataTree* tree, const char* name, std::set<int32_t>& values);
void SerializeTreeStringSet(IDataTree* tree, const char* name, std::set<std::string>& values);
