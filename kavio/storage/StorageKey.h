#pragma once
// How the storages read the names and paths they are given: '/' counts as
// '\' wherever a path is split into folders, and the storages that look names
// up without regard to ASCII case (the zip and common storages) index them by
// a lower-case key, so that a name written with '/' finds the same entry.

#include <cstddef>
#include <string>
#include <string_view>

// The buckets a storage's index of keys starts with.
constexpr size_t STORAGE_INDEX_BUCKETS = 100;

// The path with '\' between folders, its letter case kept.
std::string WithBackslashes(std::string_view path);

// The index key of a stream name: WithBackslashes, in lower case.
std::string MakeStorageKey(std::string_view name);
