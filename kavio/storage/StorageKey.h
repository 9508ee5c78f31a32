#pragma once
// The index key of a stream name in the storages that look names up without
// regard to ASCII case (the zip and common storages): lower case, '\' between
// folders, so that a name written with '/' finds the same entry.

#include <string>
#include <string_view>

std::string MakeStorageKey(std::string_view name);
