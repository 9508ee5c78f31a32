/*
 * Checks CFileStream against real files in a temporary folder. A test writes a file through the
 * folder, opens a stream on its Windows path, and compares the stream's answers or, afterwards,
 * the file's contents. Where the contents are read back, the stream lives in an inner block, so it
 * is released before the folder reads the file. Copies go into a memory stream that notes the
 * length of each write, which makes the step size visible.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kavio/streams/FileStream.h"
#include "kavio/streams/MemFileStream.h"
#include "platform/win32/FileTime.h"
#include "platform/win32/Files.h"
#include "platform/win32/KernelObject.h"
#include "tests/support/TempFolder.h"

namespace {

class FileStreamTest : public ::testing::Test {
protected:
    // Built anew with the fixture for each test, and destroyed after the streams that a test body
    // holds.
    CTempFolder folder;
};

// Writing alone empties an existing file, so "hello" becomes "xy"; with STREAM_ACCESS_KEEP, or
// with reading as well, the old bytes stay and become "xyllo". A mode with neither reading nor
// writing does not open.
TEST_F(FileStreamTest, AccessModes) {
    const struct {
        int mode;
        bool existing;  // the file is there before the open
        bool opens;
        bool reads;  // the stream reads the old contents
        bool writes;
        const char* left;  // the file's contents after writing "xy" at the start
    } cases[] = {
        {STREAM_ACCESS_READ, true, true, true, false, "hello"},
        {STREAM_ACCESS_READ, false, false, false, false, nullptr},
        {STREAM_ACCESS_WRITE, true, true, false, true, "xy"},
        {STREAM_ACCESS_WRITE | STREAM_ACCESS_KEEP, true, true, false, true, "xyllo"},
        {STREAM_ACCESS_WRITE | STREAM_ACCESS_KEEP, false, true, false, true, "xy"},
        {STREAM_ACCESS_READ | STREAM_ACCESS_WRITE, true, true, true, true, "xyllo"},
        {STREAM_ACCESS_READ | STREAM_ACCESS_WRITE, false, true, false, true, "xy"},
        {STREAM_ACCESS_KEEP, true, false, false, false, "hello"},
        {0, true, false, false, false, "hello"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.existing ? " on a file" : " on nothing"));
        // A name of its own for each row, so that a file left by an earlier row cannot make a
        // missing one exist.
        const std::string file = std::string("f").append(std::to_string(index++));
        if (c.existing)
            folder.Write(file, "hello");
        {
            CRefPtr<CFileStream> stream = new CFileStream(folder.Windows(file).c_str(), c.mode);
            EXPECT_EQ(stream->IsOpen(), c.opens);
            char got[5] = {};
            // Read answers 0 in two situations: the mode does not allow reading, or the file was
            // just created and is empty, as with read and write on nothing.
            EXPECT_EQ(stream->Read(got, 5), c.reads ? 5 : 0);
            stream->Seek(0, SEEK_ORIGIN_BASE);
            EXPECT_EQ(stream->Write("xy", 2), c.writes ? 2 : 0);
        }
        if (c.left != nullptr)
            EXPECT_EQ(folder.Read(file), c.left);
        else
            EXPECT_FALSE(std::filesystem::exists(folder.Path() / file));
    }
}

TEST_F(FileStreamTest, FailedOpenAnswersNothing) {
    CRefPtr<CFileStream> stream = new CFileStream(folder.Windows("missing").c_str(), STREAM_ACCESS_READ);
    EXPECT_FALSE(stream->IsOpen());
    EXPECT_EQ(stream->GetSize(), 0);
    EXPECT_EQ(stream->GetPos(), 0);
    EXPECT_EQ(stream->Seek(5, SEEK_ORIGIN_BASE), 0);
    SStorageElementStats stats = {};
    stream->GetStats(&stats);
    // The record starts zeroed, so this also holds when GetStats leaves it untouched.
    EXPECT_EQ(stats.pszName, nullptr);
    EXPECT_FALSE(stream->SetSize(0));
    stream->Flush();
}

TEST_F(FileStreamTest, SetSizeChangesTheFileOnlyWhenOpenForWriting) {
    folder.Write("f", "hello world");
    {
        CRefPtr<CFileStream> reader = new CFileStream(folder.Windows("f").c_str(), STREAM_ACCESS_READ);
        EXPECT_FALSE(reader->SetSize(5));
        EXPECT_EQ(reader->GetSize(), 11);
    }
    EXPECT_EQ(folder.Read("f"), "hello world");
    {
        // Without STREAM_ACCESS_KEEP the open would empty the file, and the cut to 5 would not
        // leave "hello".
        CRefPtr<CFileStream> writer =
            new CFileStream(folder.Windows("f").c_str(), STREAM_ACCESS_WRITE | STREAM_ACCESS_KEEP);
        EXPECT_TRUE(writer->SetSize(5));
    }
    EXPECT_EQ(folder.Read("f"), "hello");
}

// Remembers the length of every write it takes.
class CRecordingStream : public CMemFileStream {
public:
    // Notes the length asked for before passing the write on, so a write that fails would be
    // listed too.
    int Write(const void* src, int length) override {
        writes.push_back(length);
        return CMemFileStream::Write(src, length);
    }
    std::vector<int> writes;
};

TEST_F(FileStreamTest, CopiesInSteps) {
    constexpr int MB = 0x100000;
    folder.Write("big", std::string(3 * MB + 10, 'a'));
    CRefPtr<CFileStream> stream = new CFileStream(folder.Windows("big").c_str(), STREAM_ACCESS_READ);
    CRefPtr<CRecordingStream> target = new CRecordingStream;
    // An exact multiple of the step takes three writes, with no empty fourth one.
    EXPECT_EQ(stream->CopyTo(target, 3 * MB), 3 * MB);
    EXPECT_EQ(target->writes, (std::vector<int>{MB, MB, MB}));

    // A short read ends the copy with what was read.
    target->writes.clear();
    stream->Seek(0, SEEK_ORIGIN_BASE);
    EXPECT_EQ(stream->CopyTo(target, 5 * MB), 3 * MB + 10);
    EXPECT_EQ(target->writes, (std::vector<int>{MB, MB, MB, 10}));
}

TEST_F(FileStreamTest, SeekBeforeTheStartIsRefused) {
    folder.Write("f", "0123456789");
    CRefPtr<CFileStream> stream = new CFileStream(folder.Windows("f").c_str(), STREAM_ACCESS_READ);
    stream->Seek(4, SEEK_ORIGIN_BASE);
    // Both targets lie one byte before the start, 4 - 5 and 10 - 11. The seek leaves the position
    // alone and answers it.
    EXPECT_EQ(stream->Seek(-5, SEEK_ORIGIN_CURRENT), 4);
    EXPECT_EQ(stream->Seek(-11, SEEK_ORIGIN_END), 4);
    stream->LockBegin();
    // Base 4 minus 5 is again before the file's start; the position answered is counted from the
    // base, so it is 0 here.
    EXPECT_EQ(stream->Seek(-5, SEEK_ORIGIN_BASE), 0);
    EXPECT_EQ(stream->UnlockBegin(), 4);
}

TEST_F(FileStreamTest, StatsFromTheOpenedFile) {
    folder.Write("dated.bin", "12345");
    // Stamp the file with a known local time: 2024-05-17 13:45:30.
    const WORD date = ((2024 - 1980) << 9) | (5 << 5) | 17;
    // The seconds are stored in units of two, so 30 is kept as 15; an odd second would be lost.
    const WORD time = (13 << 11) | (45 << 5) | (30 / 2);
    FILETIME local, written;
    ASSERT_TRUE(DosDateTimeToFileTime(date, time, &local));
    // File times are kept in UTC, while the stream is expected to answer the local time, packed as
    // date and time words.
    ASSERT_TRUE(LocalFileTimeToFileTime(&local, &written));
    HANDLE handle = CreateFileA(folder.Windows("dated.bin").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_TRUE(SetFileTime(handle, nullptr, nullptr, &written));
    // The handle shares nothing, so it must be closed before the stream can open the file.
    CloseHandle(handle);

    const std::string name = folder.Windows("dated.bin");
    CRefPtr<CFileStream> stream = new CFileStream(name.c_str(), STREAM_ACCESS_READ);
    SStorageElementStats stats = {};
    stream->GetStats(&stats);
    EXPECT_EQ(std::string(stats.pszName), name);
    EXPECT_EQ(stats.nType, SET_STREAM);
    EXPECT_EQ(stats.nSize, 5);
    EXPECT_EQ(stats.mtime, (static_cast<uint32_t>(date) << 16) | time);
}

}  // namespace
