#pragma once
// Makes a folder the process's working folder for the object's life, and
// goes back to the folder that was current before at the end, whatever the
// test did meanwhile (a failed assertion included).

#include <filesystem>
#include <system_error>

class CWorkingFolder {
public:
    explicit CWorkingFolder(const std::filesystem::path& folder)
        : oPrevious(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CWorkingFolder() {
        std::error_code ignored;
        std::filesystem::current_path(oPrevious, ignored);
    }
    CWorkingFolder(const CWorkingFolder&) = delete;
    CWorkingFolder& operator=(const CWorkingFolder&) = delete;

private:
    std::filesystem::path oPrevious;
};
