#include "platform/crt/Stdio.h"

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace {

TEST(StdioTest, OpensWindowsPathsInAnyCaseWithoutLineEndTranslation) {
    CTempFolder folder;
    folder.Write("Data/Config.ini", "a\r\nb\n");

    std::FILE* file = NCrt::fopen((folder.Windows() + "\\DATA\\config.INI").c_str(), "rt");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(NCrt::_filelength(NCrt::_fileno(file)), 5);
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, sizeof(text), file), 5u);
    EXPECT_STREQ(text, "a\r\nb\n");
    std::fclose(file);

    file = NCrt::fopen((folder.Windows() + "\\data\\new.ini").c_str(), "wt");
    ASSERT_NE(file, nullptr);
    std::fputs("x\n", file);
    std::fclose(file);
    EXPECT_EQ(folder.Read("Data/new.ini"), "x\n");
}

TEST(StdioTest, FailuresAreResults) {
    EXPECT_EQ(NCrt::fopen("no\\such\\folder\\file.ini", "rt"), nullptr);
    EXPECT_EQ(NCrt::fopen(".", "rt"), nullptr);  // a folder is not a file
    EXPECT_EQ(NCrt::fopen(nullptr, "rt"), nullptr);
    EXPECT_EQ(NCrt::_fileno(nullptr), -1);
    EXPECT_EQ(NCrt::_filelength(-1), -1);
}

}  // namespace
