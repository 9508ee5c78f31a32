#pragma once
// Text files of the game's data: UTF-16LE, as a rule behind a byte-order mark.

#include <optional>
#include <string>

// The text of the file of the main data storage, without its byte-order
// mark (a file without one is text from its first byte; an odd last byte is
// dropped); nothing when the file cannot be opened.
std::optional<std::wstring> ReadTextFile(const std::string& name);
