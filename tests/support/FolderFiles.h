#pragma once
// Files on disk as bytes, for tests that compare what a tool or a run wrote
// with what it should have written.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

// The file's bytes; empty when it cannot be read.
inline std::string ReadFileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file below the folder by its path relative to it ('/' between
// folders), with its bytes; empty when the folder does not exist.
inline std::map<std::string, std::string> FolderFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    if (!std::filesystem::is_directory(folder))
        return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).generic_string()] =
                ReadFileBytes(entry.path());
    }
    return files;
}
