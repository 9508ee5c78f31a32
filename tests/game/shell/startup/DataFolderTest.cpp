/*
 * Checks how a data folder becomes the search pattern for its archives, which folder is refused,
 * and that the warning about it comes out as the same text under different code pages.
 */
#include "game/shell/startup/DataFolder.h"

#include <gtest/gtest.h>

#include "tests/support/AnsiCodePage.h"
#include "tests/support/StderrCapture.h"

namespace {

TEST(DataFolderTest, TheArchivesOfTheDataFolderKeepTheirCase) {
    // An empty folder means the current one, ".". The refusal compares the whole text without
    // regard to case, so "currently" is not caught by its beginning.
    const struct {
        const char* folder;
        const char* path;
        bool forbidden;
    } cases[] = {
        {"", ".\\data\\*.pak", false},
        {"/Games/Ostenval", "/Games/Ostenval\\data\\*.pak", false},
        {"D:\\Builds\\Nightly", "D:\\Builds\\Nightly\\data\\*.pak", false},
        {"s:\\versions\\current", "s:\\versions\\current\\data\\*.pak", true},
        {"S:\\VERSIONS\\Current", "S:\\VERSIONS\\Current\\data\\*.pak", true},
        {"s:\\versions\\current\\", "s:\\versions\\current\\\\data\\*.pak", false},
        {"s:\\versions\\currently", "s:\\versions\\currently\\data\\*.pak", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MainStoragePath(c.folder), c.path) << c.folder;
        EXPECT_EQ(IsForbiddenDataFolder(c.folder), c.forbidden) << c.folder;
    }
}

TEST(DataFolderTest, TheWarningReadsRightInEveryCyrillicCodePage) {
    const std::string line =
        "ERROR: Сказано же, что нельзя использовать ресурсы с \"s:\\versions\\current\"!\n";
    for (UINT codePage : {CP_UTF8, 1251u}) {
        const CAnsiCodePage ansi(codePage);
        // Must exist before the box is shown, since it collects what the box writes to stderr.
        CStderrCapture capture;
        ShowForbiddenDataFolderBox();
        EXPECT_EQ(capture.Take(), line) << codePage;
    }
}

}  // namespace
