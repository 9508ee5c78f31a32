/*
 * Builds small archives in temporary folders and checks what a zip storage finds, lists and opens
 * in them. A test writes its archives before it creates the storage, because the storage reads
 * their directories at creation and answers name lookups from that index. Opening an entry goes
 * back to the archive file, so later changes on disk show there and not in the lookups. Two tests
 * repeat the reads through CSaveLoadSystem, which makes the common storage as well as the zip one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "kavio/ISaveLoadSystem.h"
#include "kavio/services/SaveLoadSystem.h"
#include "kavio/storage/ZipFileSystem.h"
#include "tests/support/Fifo.h"
#include "tests/support/StorageFixtures.h"

namespace {

// Grows whole numbered lines past the size, then cuts back to it, so the last line may end midway.
// Text(300, 3) takes 4 lines of 22 characters and 10 of 23, 318 in all, and drops 18. Equal
// arguments give equal text, so a test can rebuild what it expects.
std::string Text(size_t size, int seed) {
    std::string text;
    for (size_t i = 0; text.size() < size; ++i)
        text += "line " + std::to_string(i * seed) + " of the fixture\n";
    text.resize(size);
    return text;
}

// Overwrites four bytes with the value, low byte first as zip headers store numbers, whatever the
// host's byte order: 5001 becomes 89 13 00 00. The bytes from at to at + 3 must already exist,
// since nothing is appended.
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

class ZipFileSystemTest : public ::testing::Test {
protected:
    // The mask follows the folder and a backslash, so an empty mask names the folder itself.
    // Archives have to be written before this call, because their directories are read while the
    // storage is made.
    CRefPtr<CZipFileSystem> Storage(const std::string& mask = "*.pak") {
        return new CZipFileSystem((folder.Windows() + "\\" + mask).c_str(), STREAM_ACCESS_READ);
    }

    CTempFolder folder;
};

TEST_F(ZipFileSystemTest, ServesStoredAndDeflatedEntriesByNameInAnyCase) {
    const std::string tank = Text(300, 3), map = Text(20000, 7);
    CZipWriter zip;
    // A folder entry is no stream: it is not found with or without its trailing separator, and the
    // listing leaves it out.
    zip.AddFolder("Units/", OLD);
    zip.AddFile("Units/Tank.XML", tank, EZipMethod::STORED, OLD);
    zip.AddFile("maps/big.xml", map, EZipMethod::DEFLATED, NEW);
    zip.AddFile("empty.txt", "", EZipMethod::DEFLATED, NEW);
    WriteBytes(folder, "data.pak", zip.Finish());
    CRefPtr<CZipFileSystem> storage = Storage();

    for (const char* name : {"units\\tank.xml", "UNITS\\TANK.XML", "Units/Tank.XML"}) {
        EXPECT_TRUE(storage->IsExist(name)) << name;
        EXPECT_EQ(OpenText(storage, name), tank) << name;
    }
    EXPECT_EQ(OpenText(storage, "maps\\big.xml"), map);
    EXPECT_EQ(OpenText(storage, "empty.txt"), "");
    EXPECT_FALSE(storage->IsExist("units"));
    EXPECT_FALSE(storage->IsExist("units\\"));
    EXPECT_EQ(OpenText(storage, "missing.xml"), "<null>");

    EXPECT_EQ(ListNames(storage),
              (std::vector<std::string>{"Units\\Tank.XML", "maps\\big.xml", "empty.txt"}));

    SStorageElementStats stats{};
    ASSERT_TRUE(storage->GetStreamStats("MAPS\\BIG.XML", &stats));
    EXPECT_EQ(stats.pszName, nullptr);
    EXPECT_EQ(stats.nType, SET_STREAM);
    EXPECT_EQ(stats.nSize, static_cast<int>(map.size()));
    EXPECT_EQ(stats.ctime, NEW);
    EXPECT_EQ(stats.mtime, NEW);
    EXPECT_EQ(stats.atime, NEW);
    EXPECT_FALSE(storage->GetStreamStats("units", &stats));

    CRefPtr<IDataStream> deflated = storage->OpenStream("maps\\big.xml", STREAM_ACCESS_READ);
    deflated->GetStats(&stats);
    EXPECT_STREQ(stats.pszName, "maps\\big.xml");
    EXPECT_EQ(stats.nSize, static_cast<int>(map.size()));
    EXPECT_EQ(stats.mtime, NEW);
    EXPECT_EQ(deflated->GetPos(), 0);
}

TEST_F(ZipFileSystemTest, StoredEntriesAreWindowsThatDoNotDisturbEachOther) {
    CZipWriter zip;
    zip.AddFile("a.txt", "AAAAAAAAAA", EZipMethod::STORED, OLD);
    zip.AddFile("b.txt", "BBBBBBBBBBBBBBB", EZipMethod::STORED, OLD);
    WriteBytes(folder, "data.pak", zip.Finish());
    CRefPtr<CZipFileSystem> storage = Storage();

    CRefPtr<IDataStream> a = storage->OpenStream("a.txt", STREAM_ACCESS_READ);
    CRefPtr<IDataStream> b = storage->OpenStream("b.txt", STREAM_ACCESS_READ);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetSize(), 10);
    EXPECT_EQ(b->GetSize(), 15);
    char buffer[8] = {};
    EXPECT_EQ(a->Read(buffer, 4), 4);
    EXPECT_EQ(b->Read(buffer, 6), 6);
    EXPECT_EQ(std::string(buffer, 6), "BBBBBB");
    // Four of the ten bytes are gone, so a request for eight gets the last six and does not run on
    // into what the archive holds next.
    EXPECT_EQ(a->Read(buffer, 8), 6);
    EXPECT_EQ(std::string(buffer, 6), "AAAAAA");
    EXPECT_EQ(a->Read(buffer, 8), 0);
    EXPECT_EQ(b->Write("x", 1), 0);  // archives are read only
}

// Both archives hold the same name and the stamp decides, not the scan order: the sub-folder's
// copy wins only when it is newer. With equal stamps the copy found first stays, which is the
// folder's own, as in the last case.
TEST_F(ZipFileSystemTest, ANameInSeveralArchivesIsServedByTheNewestCopy) {
    const struct {
        uint32_t first, second;  // stamps in the folder's archive and the sub-folder's
        const char* served;
    } cases[] = {{OLD, NEW, "sub"}, {NEW, OLD, "top"}, {OLD, OLD, "top"}};
    for (const auto& c : cases) {
        CTempFolder local;
        const struct {
            const char *file, *contents;
            uint32_t stamp;
        } archives[] = {{"top.pak", "top", c.first}, {"sub/sub.pak", "sub", c.second}};
        for (const auto& archive : archives) {
            CZipWriter zip;
            zip.AddFile("Units/Tank.xml", archive.contents, EZipMethod::DEFLATED, archive.stamp);
            WriteBytes(local, archive.file, zip.Finish());
        }
        CRefPtr<CZipFileSystem> storage = new CZipFileSystem((local.Windows() + "\\*.pak").c_str(), 1);
        EXPECT_EQ(OpenText(storage, "units\\tank.xml"), c.served) << c.first << " " << c.second;
        SStorageElementStats stats{};
        ASSERT_TRUE(storage->GetStreamStats("units\\tank.xml", &stats));
        EXPECT_EQ(stats.mtime, std::max(c.first, c.second));
        // The enumerator lists the name once per archive, the folder's first.
        EXPECT_EQ(ListNames(storage), (std::vector<std::string>{"Units\\Tank.xml", "Units\\Tank.xml"}));
    }
}

// Each archive holds one entry named after the archive's own path, so the names listed tell
// exactly which archives a path found. They are listed with backslashes although the entries were
// written with slashes.
TEST_F(ZipFileSystemTest, ThePathChoosesTheArchives) {
    for (const char* name : {"a.zip", "b.pak", "sub/c.zip", "sub/d.pak", "sub/deeper/e.pak"}) {
        CZipWriter zip;
        zip.AddFile(name, "x", EZipMethod::STORED, OLD);
        WriteBytes(folder, name, zip.Finish());
    }
    const struct {
        std::string path;
        std::vector<std::string> found;
    } cases[] = {
        {"", {"a.zip"}},                                           // a folder alone: its zip files
        {"*.pak", {"b.pak", "sub\\d.pak", "sub\\deeper\\e.pak"}},  // a wildcard: sub-folders too
        {"sub\\", {"sub\\c.zip"}},
        {"sub/", {"sub\\c.zip"}},  // '/' splits the path as '\\' does
        {"b.pak", {"b.pak"}},      // no wildcard: this folder only
    };
    for (const auto& c : cases) {
        CRefPtr<CZipFileSystem> storage = Storage(c.path);
        EXPECT_EQ(SortedNames(storage), c.found) << c.path;
    }
}

TEST_F(ZipFileSystemTest, LinksBackToAFolderAlreadyScannedAreNotFollowed) {
    CTempFolder outside;
    WriteArchive(folder, "top.pak", {{"top.txt", "top"}}, OLD);
    WriteArchive(folder, "sub/sub.pak", {{"sub.txt", "sub"}}, OLD);
    WriteArchive(outside, "ext.pak", {{"ext.txt", "ext"}}, OLD);
    // A linked folder from elsewhere is scanned once, however often linked.
    LinkLoopsAndOutside(folder, outside);
    std::filesystem::create_directory_symlink(outside.Path(), folder.Path() / "ext2");

    CRefPtr<CZipFileSystem> storage = Storage();
    // The listing gives a name once for each archive read, so a folder scanned again through a
    // second link would show its name twice.
    EXPECT_EQ(SortedNames(storage), (std::vector<std::string>{"ext.txt", "sub.txt", "top.txt"}));
    EXPECT_EQ(OpenText(storage, "ext.txt"), "ext");
}

TEST_F(ZipFileSystemTest, DestroyAndRenameTouchOnlyTheIndex) {
    CZipWriter zip;
    zip.AddFile("Units/Tank.xml", "tank", EZipMethod::STORED, OLD);
    zip.AddFile("b.txt", "b", EZipMethod::STORED, OLD);
    WriteBytes(folder, "data.pak", zip.Finish());
    CRefPtr<CZipFileSystem> storage = Storage();

    // Names go by the index key, whatever their case or separator.
    EXPECT_TRUE(storage->RenameElement("Units/TANK.xml", "Renamed\\C.txt"));
    EXPECT_FALSE(storage->IsExist("units\\tank.xml"));
    EXPECT_EQ(OpenText(storage, "renamed/c.txt"), "tank");
    // Renaming a missing name reports success and does nothing; above all it leaves the entry
    // already under the target name in place.
    EXPECT_TRUE(storage->RenameElement("missing", "b.txt"));
    EXPECT_EQ(OpenText(storage, "b.txt"), "b");
    EXPECT_TRUE(storage->DestroyElement("RENAMED\\c.TXT"));
    EXPECT_FALSE(storage->IsExist("renamed\\c.txt"));
    EXPECT_TRUE(storage->DestroyElement("B.txt"));
    EXPECT_FALSE(storage->IsExist("b.txt"));
    // The listing does not go by the index: both entries are still listed though neither can be
    // found by name any more.
    EXPECT_EQ(ListNames(storage).size(), 2u);  // the archive itself is untouched
}

// One archive of a stored entry "s.txt" and a deflated entry "d.txt", damaged
// by each case; every damage is either skipped at creation or refused at open.
struct SDamage {
    const char* what;
    // Gets the finished bytes and the writer that made them, whose recorded offsets lead to the
    // header fields to spoil. The offsets are those of the undamaged archive, so a case that moves
    // bytes works out its positions first.
    std::function<void(std::vector<uint8_t>&, const CZipWriter&)> damage;
    // Either the contents, or ABSENT when the whole archive was skipped and the name is unknown,
    // or REFUSED when the name is known but opening it gives no stream.
    const char* stored;  // what "s.txt" opens as
    const char* deflated;
};

const std::string STORED = "stored bytes";
const std::string DEFLATED = Text(5000, 11);
constexpr const char* ABSENT = "<absent>";
constexpr const char* REFUSED = "<null>";

// Trouble in the end record or in the structure of a central header drops the whole archive, both
// entries with it, while trouble in one entry's own fields refuses that entry alone. Claimed size
// and checksum are spoiled in the central header, method and compressed size in the local one,
// where the storage takes each from. The claims of 5001 and 4999 lie one byte either side of the
// true 5000, so the size must match exactly.
const SDamage DAMAGES[] = {
    {"none", [](auto&, auto&) {}, "stored bytes", "<deflated>"},
    {"archive comment",
     [](auto& b, auto& z) {
         // The end record is 22 bytes long and is accepted only at the very end: nine bytes of
         // comment after it get the archive skipped, even though the comment length at offset 20
         // is right.
         b[z.GetEndRecord() + 20] = 9;
         b.insert(b.end(), {'a', ' ', 'c', 'o', 'm', 'm', 'e', 'n', 't'});
     },
     ABSENT, ABSENT},
    {"shorter than an end record", [](auto& b, auto&) { b.resize(21); }, ABSENT, ABSENT},
    {"truncated directory",
     [](auto& b, auto& z) {
         b.erase(b.begin() + z.GetPlaces()[1].nCentralHeader + 10, b.begin() + z.GetEndRecord());
     },
     ABSENT, ABSENT},
    {"directory larger than the archive",
     [](auto& b, auto& z) { Put32(b, z.GetEndRecord() + 12, 0x7FFFFFF0); }, ABSENT, ABSENT},
    {"directory size past the start",
     [](auto& b, auto& z) { Put32(b, z.GetEndRecord() + 12, z.GetEndRecord() + 1); }, ABSENT, ABSENT},
    {"entry count beyond the directory", [](auto& b, auto& z) { b[z.GetEndRecord() + 8] = 3; }, ABSENT,
     ABSENT},
    {"name running out of the directory",
     [](auto& b, auto& z) { b[z.GetPlaces()[1].nCentralHeader + 28] = 200; }, ABSENT, ABSENT},
    {"bad header signature", [](auto& b, auto& z) { b[z.GetPlaces()[1].nCentralHeader] = 'X'; }, ABSENT,
     ABSENT},
    {"no entries", [](auto& b, auto& z) { b[z.GetEndRecord() + 8] = 0; }, ABSENT, ABSENT},
    {"stored entry running past the end",
     [](auto& b, auto& z) { Put32(b, z.GetPlaces()[0].nLocalHeader + 18, 0xFFFFFF00); }, REFUSED,
     "<deflated>"},
    {"local header past the end",
     [](auto& b, auto& z) {
         // Entry 0 is sent almost 4 GB on, to an offset that overflows 32 bits once a header's 30
         // bytes are added. Entry 1 starts inside the archive with only 20 bytes left, fewer than
         // the fixed part of a local header needs.
         Put32(b, z.GetPlaces()[0].nCentralHeader + 42, 0xFFFFFFF0);
         Put32(b, z.GetPlaces()[1].nCentralHeader + 42, static_cast<uint32_t>(b.size()) - 20);
     },
     REFUSED, REFUSED},
    {"local name running past the end",
     [](auto& b, auto& z) {
         // These two bytes are the local header's extra field length. 0xFFFF puts the start of the
         // data 65535 bytes further on, past the end of an archive this small.
         b[z.GetPlaces()[1].nLocalHeader + 28] = 0xFF;
         b[z.GetPlaces()[1].nLocalHeader + 29] = 0xFF;
     },
     "stored bytes", REFUSED},
    {"corrupt deflate data",
     [](auto& b, auto& z) {
         for (uint32_t i = 0; i < z.GetPlaces()[1].nCompressedSize; i += 3)
             b[z.GetPlaces()[1].nData + i] ^= 0x5A;
     },
     "stored bytes", REFUSED},
    {"deflate data cut short",
     [](auto& b, auto& z) {
         // The data is all still there, but the local header now grants only half of it, so
         // inflating runs out before the end.
         Put32(b, z.GetPlaces()[1].nLocalHeader + 18, z.GetPlaces()[1].nCompressedSize / 2);
     },
     "stored bytes", REFUSED},
    {"size claimed larger", [](auto& b, auto& z) { Put32(b, z.GetPlaces()[1].nCentralHeader + 24, 5001); },
     "stored bytes", REFUSED},
    {"size claimed smaller", [](auto& b, auto& z) { Put32(b, z.GetPlaces()[1].nCentralHeader + 24, 4999); },
     "stored bytes", REFUSED},
    {"size beyond any deflate ratio",
     [](auto& b, auto& z) { Put32(b, z.GetPlaces()[1].nCentralHeader + 24, 0x7FFFFFFF); }, "stored bytes",
     REFUSED},
    {"negative size", [](auto& b, auto& z) { Put32(b, z.GetPlaces()[1].nCentralHeader + 24, 0x80000000); },
     "stored bytes", REFUSED},
    {"checksum mismatch", [](auto& b, auto& z) { b[z.GetPlaces()[1].nCentralHeader + 16] ^= 1; },
     "stored bytes", REFUSED},
    {"unknown method", [](auto& b, auto& z) { b[z.GetPlaces()[0].nLocalHeader + 8] = 12; }, REFUSED,
     "<deflated>"},
};

TEST_F(ZipFileSystemTest, BrokenArchivesAreSkippedAndBrokenEntriesRefused) {
    for (const SDamage& d : DAMAGES) {
        CTempFolder local;
        CZipWriter zip;
        // The damages count on this order: place 0 is the stored entry and place 1 the deflated
        // one.
        zip.AddFile("s.txt", STORED, EZipMethod::STORED, OLD);
        zip.AddFile("d.txt", DEFLATED, EZipMethod::DEFLATED, OLD);
        std::vector<uint8_t> bytes = zip.Finish();
        d.damage(bytes, zip);
        WriteBytes(local, "broken.pak", bytes);
        // A good archive beside the broken one is always served.
        WriteArchive(local, "good.pak", {{"good.txt", "good"}}, OLD);

        CRefPtr<CZipFileSystem> storage = new CZipFileSystem((local.Windows() + "\\*.pak").c_str(), 1);
        const auto served = [&](const char* name) -> std::string {
            // An unknown name and a refused open both read as a null stream, so existence is asked
            // first to tell a skipped archive from a refused entry.
            if (!storage->IsExist(name))
                return ABSENT;
            const std::string text = OpenText(storage, name);
            return text == DEFLATED ? "<deflated>" : text;
        };
        EXPECT_EQ(served("s.txt"), d.stored) << d.what;
        EXPECT_EQ(served("d.txt"), d.deflated) << d.what;
        EXPECT_EQ(served("good.txt"), "good") << d.what;
    }
}

// An entry without data is valid when its size and checksum also say so: even method 12, refused
// when there is data, then opens empty. The checksum of no bytes is 0, so a claim of 7 is refused,
// as is a size of 1.
TEST_F(ZipFileSystemTest, AnEntryWithNoDataOpensEmptyWhateverItsMethod) {
    const struct {
        uint16_t method;
        uint32_t claimed, crc;
        const char* served;
    } cases[] = {
        {0, 0, 0, ""},       {8, 0, 0, ""},
        {12, 0, 0, ""},      {8, 1, 0, "<null>"},  // a size or checksum that no data bears out stays damage
        {8, 0, 7, "<null>"},
    };
    for (const auto& c : cases) {
        CTempFolder local;
        CZipWriter zip;
        // Deflating nothing still gives a few bytes of output, so the entry is written as stored
        // to get a data size of 0, and its method is patched in afterwards.
        zip.AddFile("empty.txt", "", EZipMethod::STORED, OLD);
        std::vector<uint8_t> bytes = zip.Finish();
        const auto& place = zip.GetPlaces()[0];
        ASSERT_EQ(place.nCompressedSize, 0u);
        for (uint32_t header : {place.nLocalHeader + 8, place.nCentralHeader + 10}) {
            bytes[header] = static_cast<uint8_t>(c.method);
            bytes[header + 1] = static_cast<uint8_t>(c.method >> 8);
        }
        Put32(bytes, place.nCentralHeader + 16, c.crc);
        Put32(bytes, place.nCentralHeader + 24, c.claimed);
        WriteBytes(local, "data.pak", bytes);
        CRefPtr<CZipFileSystem> storage =
            new CZipFileSystem(local.Windows("*.pak").c_str(), STREAM_ACCESS_READ);
        EXPECT_EQ(OpenText(storage, "empty.txt"), c.served) << c.method << " " << c.claimed << " " << c.crc;
    }
}

TEST_F(ZipFileSystemTest, WhatTheDirectorySaysOfTheDataNeverChangesWhatIsServed) {
    // The local header alone says where an entry's data lies and how it is
    // packed; the directory's method and compressed size may only size reads.
    std::mt19937 random(5);
    // Random bytes hardly shrink under deflate, so 400 KB of them stay above the 256 KB that one
    // read takes. The fixed seed makes the same noise on every run.
    std::string noise(400 * 1024, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    const std::pair<const char*, std::string> entries[] = {
        {"s.txt", "stored bytes"}, {"d.txt", Text(5000, 11)}, {"noise.bin", noise}};
    const struct {
        const char* what;
        uint32_t offset;  // in each central header
        uint32_t value;
        int width;
    } cases[] = {{"as written", 0, 0, 0},
                 {"compressed size too small", 20, 1, 4},
                 {"compressed size too large", 20, 0xFFFFFFFF, 4},
                 {"methods swapped", 10, 8, 2}};
    for (const auto& c : cases) {
        CTempFolder local;
        CZipWriter zip;
        for (const auto& [name, contents] : entries)
            zip.AddFile(name, contents, name[0] == 's' ? EZipMethod::STORED : EZipMethod::DEFLATED, OLD);
        std::vector<uint8_t> bytes = zip.Finish();
        ASSERT_GT(zip.GetPlaces()[2].nCompressedSize, 256u * 1024) << "more than one read takes";
        for (const auto& place : zip.GetPlaces()) {
            // For swapped methods a central 8 becomes 0 and anything else becomes 8, so each
            // entry's directory contradicts its local header. The other cases write one value to
            // all entries, or nothing when the width is 0.
            const uint32_t value = c.offset == 10 && bytes[place.nCentralHeader + 10] == 8 ? 0 : c.value;
            for (int i = 0; i < c.width; ++i)
                bytes[place.nCentralHeader + c.offset + i] = static_cast<uint8_t>(value >> (8 * i));
        }
        WriteBytes(local, "data.pak", bytes);
        CRefPtr<CZipFileSystem> storage = new CZipFileSystem(local.Windows("*.pak").c_str(), 1);
        // EXPECT_TRUE on the comparison keeps a mismatch from printing 400 KB of noise.
        for (const auto& [name, contents] : entries)
            EXPECT_TRUE(OpenText(storage, name) == contents) << c.what << " " << name;
    }
}

TEST(ZipStorageKindsTest, ArchivesAreReadWhateverModeTheStorageIsMadeWith) {
    CTempFolder folder;
    CZipWriter zip;
    zip.AddFile("s.txt", "stored", EZipMethod::STORED, OLD);
    zip.AddFile("d.txt", "deflated", EZipMethod::DEFLATED, OLD);
    WriteBytes(folder, "data.pak", zip.Finish());
    const int kinds[] = {STORAGE_TYPE_COMMON, STORAGE_TYPE_ZIP};
    // Some of these never ask for reading: 0, and WRITE with or without KEEP. Both kinds of
    // storage must still open the archives to read, in all ten pairs.
    const int modes[] = {0, STREAM_ACCESS_READ, STREAM_ACCESS_WRITE, STREAM_ACCESS_READ | STREAM_ACCESS_WRITE,
                         STREAM_ACCESS_WRITE | STREAM_ACCESS_KEEP};
    CSaveLoadSystem sls;
    for (int kind : kinds) {
        for (int mode : modes) {
            CRefPtr<IDataStorage> storage = sls.CreateStorage(folder.Windows("*.pak").c_str(), mode, kind);
            ASSERT_NE(storage.Get(), nullptr);
            EXPECT_EQ(OpenText(storage, "s.txt"), "stored") << kind << " " << mode;
            EXPECT_EQ(OpenText(storage, "d.txt"), "deflated") << kind << " " << mode;
        }
    }
}

TEST(ZipStorageKindsTest, AFifoAmongTheArchivesIsPassedOverWithoutWaiting) {
    CTempFolder folder;
    WriteArchive(folder, "b.pak", {{"b.txt", "b"}}, OLD);
    ASSERT_TRUE(MakeFifo(folder.Path() / "a.pak"));
    const int kinds[] = {STORAGE_TYPE_COMMON, STORAGE_TYPE_ZIP};
    CSaveLoadSystem sls;
    for (int kind : kinds) {
        // Opening a FIFO for reading can wait forever for a writer. Creation and opens both run
        // inside the guarded call, since the scan and the lookup of a.pak could each get stuck on
        // it.
        EXPECT_TRUE(EndsWithoutWaitingOnFifo(folder.Path() / "a.pak", [&] {
            CRefPtr<IDataStorage> storage =
                sls.CreateStorage(folder.Windows("*.pak").c_str(), STREAM_ACCESS_READ, kind);
            ASSERT_NE(storage.Get(), nullptr);
            EXPECT_EQ(OpenText(storage, "b.txt"), "b");
            // Its own name opens nothing either, as the common storage's loose file.
            EXPECT_EQ(OpenText(storage, "a.pak"), "<null>");
        })) << kind;
    }
}

TEST_F(ZipFileSystemTest, NamesWindowsCannotHoldLeadNowhere) {
    // data is two levels down; the archives around it must stay out.
    const std::filesystem::path data = folder.Path() / "game" / "data";
    WriteArchive(folder, "game/data/good.pak", {{"good.txt", "good"}}, OLD);
    // From game\data, two steps up and one into elsewhere lead to this archive. If the odd file
    // name below were followed as a path, victim.txt would be listed.
    WriteArchive(folder, "elsewhere/victim.pak", {{"victim.txt", "victim"}}, OLD);
    WriteArchive(folder, "game/above.pak", {{"above.txt", "above"}}, OLD);
    // A file whose name reads as a path out of the folder, and a folder whose
    // name reads as its parent.
    WriteArchive(folder, "game/data/..\\..\\elsewhere\\victim.pak", {{"named.txt", "named"}}, OLD);
    // Read as a path, this name stays in data for one step and then goes up to game, where
    // above.pak lies.
    std::filesystem::create_directory(data / ".\\..");

    CRefPtr<CZipFileSystem> storage =
        new CZipFileSystem((folder.Windows() + "\\game\\data\\*.pak").c_str(), STREAM_ACCESS_READ);
    EXPECT_EQ(SortedNames(storage), std::vector<std::string>{"good.txt"});
}

TEST_F(ZipFileSystemTest, OfTwoEqualCopiesTheOneFirstInUpperCaseOrderWins) {
    // Folded to upper case, "_" (0x5F) comes after the letters, not before.
    for (const char* file : {"_mod.pak", "base.pak", "[x].pak", "^y.pak"})
        WriteArchive(folder, file, {{"units/tank.xml", file}}, OLD);
    CRefPtr<CZipFileSystem> storage = Storage();
    // In upper case the first letter of base.pak is 0x42, before "[" at 0x5B. Unfolded it would be
    // 0x62 and come last, and "[x].pak" would win.
    EXPECT_EQ(OpenText(storage, "units\\tank.xml"), "base.pak");
    std::vector<std::string> order;
    // The directories stand in order of precedence for equal stamps, so this shows the full
    // ranking and not just its winner. Their paths use backslashes, and the file name is what
    // follows the last one.
    for (const SZipDirectory& directory : storage->GetDirectories())
        order.push_back(directory.sPath.substr(directory.sPath.rfind('\\') + 1));
    EXPECT_EQ(order, (std::vector<std::string>{"base.pak", "[x].pak", "^y.pak", "_mod.pak"}));
}

TEST_F(ZipFileSystemTest, AnArchiveThatDisappearedOpensNothing) {
    CZipWriter zip;
    zip.AddFile("a.txt", "a", EZipMethod::STORED, OLD);
    WriteBytes(folder, "data.pak", zip.Finish());
    CRefPtr<CZipFileSystem> storage = Storage();
    std::filesystem::remove(folder.Path() / "data.pak");
    // The name stays in the index built at creation; only the open goes to the disk and finds no
    // file.
    EXPECT_TRUE(storage->IsExist("a.txt"));
    EXPECT_EQ(OpenText(storage, "a.txt"), "<null>");
}

TEST_F(ZipFileSystemTest, AnArchiveChangedOnDiskIsReadAsAFreshOpenWouldReadIt) {
    // Two archives of one layout: the same entries at the same places, other
    // bytes. The directory read at creation stays, so a deflated entry of the
    // other archive fails its checksum while a stored one serves the new bytes.
    const auto archive = [](char letter) {
        CZipWriter zip;
        zip.AddFile("s.txt", std::string(40, letter), EZipMethod::STORED, OLD);
        zip.AddFile("d.txt", std::string(4000, letter), EZipMethod::DEFLATED, OLD);
        return zip.Finish();
    };
    const std::vector<uint8_t> first = archive('a'), second = archive('b');
    ASSERT_EQ(first.size(), second.size());
    const std::string a(40, 'a'), b(40, 'b'), aa(4000, 'a');
    const std::filesystem::path path = folder.Path() / "data.pak";
    const struct {
        const char* what;
        std::function<void()> change;
        std::string stored, deflated;
        // The stream keeps the file it was opened on. Removing or replacing the path leaves it the
        // old bytes, but rewriting in place changes that same file, so its unread half comes out
        // as b.
        std::string earlier;  // what a stored stream opened before the change reads after it
    } cases[] = {
        {"left alone", [] {}, a, aa, a},
        {"removed", [&] { std::filesystem::remove(path); }, "<null>", "<null>", a},
        {"replaced by another file",
         [&] {
             WriteBytes(folder, "next.bin", second);
             std::filesystem::rename(folder.Path() / "next.bin", path);
         },
         b, "<null>", a},
        {"rewritten in place", [&] { WriteBytes(folder, "data.pak", second); }, b, "<null>", b},
        {"moved away and back",
         [&] {
             std::filesystem::rename(path, folder.Path() / "away.bin");
             std::filesystem::rename(folder.Path() / "away.bin", path);
         },
         a, aa, a},
        {"replaced by a FIFO",
         [&] {
             std::filesystem::remove(path);
             ASSERT_TRUE(MakeFifo(path));
         },
         "<null>", "<null>", a},
    };
    for (const auto& c : cases) {
        // Starts each case on a new file instead of rewriting the one left by the case before;
        // with nothing there, as after "removed", the call does nothing.
        std::filesystem::remove(path);
        WriteBytes(folder, "data.pak", first);
        CRefPtr<CZipFileSystem> storage = Storage();
        // Both entries are opened once before the change, so anything the storage keeps from an
        // earlier open is in place when the file changes.
        ASSERT_EQ(OpenText(storage, "s.txt"), a) << c.what;
        ASSERT_EQ(OpenText(storage, "d.txt"), aa) << c.what;
        CRefPtr<IDataStream> earlier = storage->OpenStream("s.txt", STREAM_ACCESS_READ);
        ASSERT_TRUE(earlier) << c.what;
        char start[20] = {};
        ASSERT_EQ(earlier->Read(start, 20), 20) << c.what;

        c.change();
        EXPECT_TRUE(EndsWithoutWaitingOnFifo(path, [&] {
            EXPECT_EQ(OpenText(storage, "s.txt"), c.stored) << c.what;
            EXPECT_EQ(OpenText(storage, "d.txt"), c.deflated) << c.what;
        })) << c.what;
        char rest[20] = {};
        // Twenty bytes come from before the change and twenty from after: for the file rewritten
        // in place that is twenty a and then twenty b. A short read gives a shorter string and
        // fails the comparison too.
        EXPECT_EQ(std::string(start, 20) + std::string(rest, static_cast<size_t>(earlier->Read(rest, 20))),
                  std::string(20, 'a') + c.earlier.substr(20))
            << c.what;
        // A stored stream and the opens after it share the archive's file
        // without moving each other's place.
        earlier->Seek(0, SEEK_ORIGIN_BASE);
        char one[10] = {};
        EXPECT_EQ(earlier->Read(one, 10), 10) << c.what;
        // Only the effect on the shared file matters here, not the text. The next read must go on
        // at byte 10 of the entry, not where this open left the file.
        OpenText(storage, "d.txt");
        EXPECT_EQ(earlier->Read(one, 10), 10) << c.what;
        EXPECT_EQ(std::string(one, 10), c.earlier.substr(10, 10)) << c.what;
    }
}

}  // namespace
