/*
 * Checks that the fopen replacement takes Windows paths in any case, passes bytes through
 * unchanged and reports failure as a null stream. It opens regular files only, and must not block
 * on anything else. The files live in a temporary folder and are read back directly, apart from
 * the stream under test.
 */
#include "platform/crt/Stdio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/Fifo.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(StdioTest, OpensWindowsPathsInAnyCaseWithoutLineEndTranslation) {
    CTempFolder folder;
    folder.Write("Data/Config.ini", "a\r\nb\n");

    std::FILE* file = NCrt::fopen((folder.Windows() + "\\DATA\\config.INI").c_str(), "rt");
    ASSERT_NE(file, nullptr);
    char text[8] = {};
    // All five bytes arrive, the carriage return among them, although the mode asks for text. The
    // buffer holds eight zeroed bytes, so the text stays terminated.
    EXPECT_EQ(std::fread(text, 1, sizeof(text), file), 5u);
    EXPECT_STREQ(text, "a\r\nb\n");
    std::fclose(file);

    file = NCrt::fopen((folder.Windows() + "\\data\\new.ini").c_str(), "wt");
    ASSERT_NE(file, nullptr);
    std::fputs("x\n", file);
    std::fclose(file);
    // The new file landed in the existing Data folder although the path said data, and its line
    // end stayed a single byte.
    EXPECT_EQ(folder.Read("Data/new.ini"), "x\n");
}

TEST(StdioTest, FailuresAreResults) {
    EXPECT_EQ(NCrt::fopen("no\\such\\folder\\file.ini", "rt"), nullptr);
    EXPECT_EQ(NCrt::fopen(".", "rt"), nullptr);  // a folder is not a file
    EXPECT_EQ(NCrt::fopen(nullptr, "rt"), nullptr);
}

TEST(StdioTest, OnlyRegularFilesOpenAndNoOpenWaits) {
    CTempFolder folder;
    ASSERT_TRUE(MakeFifo(folder.Path() / "pipe.ini"));
    std::filesystem::create_symlink("/dev/null", folder.Path() / "null.ini");
    // Opening a FIFO normally waits for the other end, so the attempts run under a guard that
    // notices an open that hangs. The second name is a symbolic link to a device, which shows that
    // the target's type counts and not the link's.
    EXPECT_TRUE(EndsWithoutWaitingOnFifo(folder.Path() / "pipe.ini", [&] {
        for (const char* name : {"PIPE.INI", "null.ini"}) {
            for (const char* mode : {"rt", "wt", "r+", "a"}) {
                std::FILE* file = NCrt::fopen(folder.Windows(name).c_str(), mode);
                EXPECT_EQ(file, nullptr) << name << " " << mode;
                if (file != nullptr)
                    std::fclose(file);
            }
        }
    }));
}

TEST(StdioTest, ModesReadWriteAndAppend) {
    CTempFolder folder;
    const std::string path = folder.Windows("f.ini");
    const struct {
        const char* mode;
        const char* write;  // null: nothing written
        const char* contentsAfter;
        bool opens;
    } cases[] = {
        {"r", nullptr, "old", true},   {"w", "new", "new", true},    {"wb", "new", "new", true},
        {"a", "+", "old+", true},      {"r+", "N", "Nld", true},     {"a+t", "+", "old+", true},
        {"w+", "x", "x", true},        {"x", nullptr, "old", false}, {"", nullptr, "old", false},
        {"rw", nullptr, "old", false},
    };
    for (const auto& c : cases) {
        // Each mode starts from the same contents, since an earlier one may have truncated or
        // extended the file. With "old" on disk, "r+" writes N over the first byte and leaves
        // "Nld", while "a" leaves "old+".
        folder.Write("f.ini", "old");
        std::FILE* file = NCrt::fopen(path.c_str(), c.mode);
        EXPECT_EQ(file != nullptr, c.opens) << c.mode;
        if (file == nullptr)
            continue;
        if (c.write != nullptr) {
            EXPECT_GE(std::fputs(c.write, file), 0) << c.mode;
        }
        std::fclose(file);
        EXPECT_EQ(folder.Read("f.ini"), c.contentsAfter) << c.mode;
    }
    // Reading does not create a missing file.
    EXPECT_EQ(NCrt::fopen(folder.Windows("missing.ini").c_str(), "r"), nullptr);
}

}  // namespace
