#pragma once
// A folder of modules made for one test: each file is a copy of a module
// the build put beside the test program, under the name the test gives it.
// The loader never sees the build's own folder, whose *.dll are the program's.

#include <filesystem>
#include <string>

#include "platform/win32/Paths.h"
#include "tests/support/TempFolder.h"

class CModuleFolder : public CTempFolder {
public:
    void Add(const std::string& builtName, const std::string& name) const {
        std::filesystem::copy_file(std::filesystem::path(GetProgramFolder()) / builtName, Path() / name);
    }
};
