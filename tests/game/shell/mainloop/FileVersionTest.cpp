/*
 * Asks for the product version of the program's own modules, with capitals or without an extension
 * in some paths, and of files that have none, and compares the text exactly, quotes included for
 * "UNKNOWN".
 */
#include "game/shell/mainloop/FileVersion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/win32/Paths.h"
#include "tests/support/TempFolder.h"

namespace {

// The paths are passed with backslashes, so the program's own path is respelled first.
std::string WindowsSpelling(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

}  // namespace

TEST(FileVersionTest, DeliverablesGiveTheProjectVersionOthersUnknown) {
    const CTempFolder folder;
    // This file exists but is no module, which sets it apart from the missing one below.
    folder.Write("text.dll", "not a module");
    const std::string program = WindowsSpelling(GetProgramFolder());
    const struct {
        std::string path;
        const char* version;
    } cases[] = {
        {program + "\\game", DELIVERABLE_VERSION},
        {program + "\\kavio.dll", DELIVERABLE_VERSION},
        {program + "\\Gfx.Dll", DELIVERABLE_VERSION},
        {program + "\\screens.dll", DELIVERABLE_VERSION},
        {program + "\\LoaderTestModule.testdll", DELIVERABLE_VERSION},
        // A test program is no deliverable and carries no record.
        {WindowsSpelling(GetProgramPath()), "\"UNKNOWN\""},
        {folder.Windows("text.dll"), "\"UNKNOWN\""},
        {folder.Windows("missing.dll"), "\"UNKNOWN\""},
        {"", "\"UNKNOWN\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetProductVersionText(c.path), c.version) << c.path;
}
