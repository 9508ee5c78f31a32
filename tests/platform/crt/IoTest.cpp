/*
 * Follows a stream to its descriptor and on to a Windows-style handle, and checks that the handle
 * identifies the same file as a lookup by name. Taking a handle must not disturb the stream, and a
 * missing or closed descriptor gives -1.
 */
#include "platform/crt/Io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include "platform/crt/Stdio.h"
#include "platform/win32/Files.h"
#include "tests/support/TempFolder.h"

namespace {

HANDLE StreamHandle(std::FILE* stream) {
    return reinterpret_cast<HANDLE>(NCrt::_get_osfhandle(NCrt::_fileno(stream)));
}

// The volume serial number and both halves of the file index together identify a file; the index
// alone is unique only within its volume.
bool SameFile(const BY_HANDLE_FILE_INFORMATION& one, const BY_HANDLE_FILE_INFORMATION& other) {
    return one.dwVolumeSerialNumber == other.dwVolumeSerialNumber &&
           one.nFileIndexHigh == other.nFileIndexHigh && one.nFileIndexLow == other.nFileIndexLow;
}

TEST(IoTest, AStreamsHandleTellsItsFileAndLeavesTheStreamOpen) {
    CTempFolder folder;
    folder.Write("Run.cfg", "a");
    folder.Write("other.cfg", "b");
    // The file was written as Run.cfg and is looked up as run.CFG here and RUN.cfg below, so both
    // lookups have to ignore case.
    std::FILE* run = NCrt::fopen(folder.Windows("run.CFG").c_str(), "rt");
    std::FILE* other = NCrt::fopen(folder.Windows("other.cfg").c_str(), "rt");
    ASSERT_NE(run, nullptr);
    ASSERT_NE(other, nullptr);

    BY_HANDLE_FILE_INFORMATION opened{};
    BY_HANDLE_FILE_INFORMATION named{};
    BY_HANDLE_FILE_INFORMATION otherOpened{};
    ASSERT_TRUE(GetFileInformationByHandle(StreamHandle(run), &opened));
    ASSERT_TRUE(GetFileInformationByName(folder.Windows("RUN.cfg").c_str(), &named));
    ASSERT_TRUE(GetFileInformationByHandle(StreamHandle(other), &otherOpened));
    EXPECT_TRUE(SameFile(opened, named));
    EXPECT_FALSE(SameFile(opened, otherOpened));
    // Asking twice gives the same handle, so a caller may ask again for each use.
    EXPECT_EQ(StreamHandle(run), StreamHandle(run));

    // The descriptor is still the stream's.
    EXPECT_EQ(std::fgetc(run), 'a');
    std::fclose(run);
    std::fclose(other);
}

TEST(IoTest, NoHandleWithoutAnOpenDescriptor) {
    EXPECT_EQ(NCrt::_fileno(nullptr), -1);
    EXPECT_EQ(NCrt::_get_osfhandle(-1), -1);
    CTempFolder folder;
    folder.Write("closed.cfg", "c");
    const int fd = ::open((folder.Path() / "closed.cfg").c_str(), O_RDONLY | O_CLOEXEC);
    // A real descriptor number is needed here: once closed, it is a plausible value that no longer
    // refers to an open file.
    ASSERT_GE(fd, 0);
    ::close(fd);
    EXPECT_EQ(NCrt::_get_osfhandle(fd), -1);
}

}  // namespace
