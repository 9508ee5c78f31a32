/*
 * Exercises a storage that indexes the archives matching a mask together with the loose files
 * below the same folder, and serves both under one set of names. Tests write their files into a
 * temporary folder first and construct the storage afterwards, because the index is built in the
 * constructor. Names then go through the index, where the newer of a packed and a loose file wins,
 * and names it lacks are tried directly on the folder. Enumeration, time stamps, links, letter
 * case, slashes and the console report on failed opens are checked against that behaviour.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "kavio/IConsoleBuffer.h"
#include "kavio/IGlobalVars.h"
#include "kavio/storage/CommonFileSystem.h"
#include "tests/support/StorageFixtures.h"
#include "tests/support/WorkingFolder.h"

namespace {

class CommonFileSystemTest : public ::testing::Test {
protected:
    // Builds a new index over the fixture's folder at each call, so a test must write the files it
    // wants indexed before calling this.
    CRefPtr<CCommonFileSystem> Storage() {
        return new CCommonFileSystem((folder.Windows() + "\\*.pak").c_str(), STREAM_ACCESS_READ);
    }
    CTempFolder folder;
};

TEST_F(CommonFileSystemTest, ALooseFileReplacesAPackedOneOnlyWhenNewer) {
    // The archive entry is stamped NEW in each case. A loose file with the same stamp does not
    // win, so only NEWER gives "loose".
    const struct {
        uint32_t loose;
        const char* served;
    } cases[] = {{NEWER, "loose"}, {NEW, "packed"}, {OLD, "packed"}};
    for (const auto& c : cases) {
        // A folder per case keeps the loose file and archive of one case out of the next one's
        // index.
        CTempFolder local;
        WriteArchive(local, "data.pak", {{"Units/Tank.xml", "packed"}}, NEW);
        WriteLoose(local, "units/tank.xml", "loose", c.loose);
        CRefPtr<CCommonFileSystem> storage =
            new CCommonFileSystem((local.Windows() + "\\*.pak").c_str(), STREAM_ACCESS_READ);
        for (const char* name : {"units\\tank.xml", "UNITS\\Tank.XML"})
            EXPECT_EQ(OpenText(storage, name), c.served) << c.loose << " " << name;
        SStorageElementStats stats{};
        ASSERT_TRUE(storage->GetStreamStats("units\\tank.xml", &stats));
        // The time belongs to the file that is served. With an OLD loose file the packed entry
        // wins and NEW is reported; with a NEWER one the loose file's own time is.
        EXPECT_EQ(stats.mtime, std::max(c.loose, NEW));
    }
}

TEST_F(CommonFileSystemTest, IndexesArchivesAndEveryLooseFileBelowTheFolder) {
    WriteArchive(folder, "data.pak", {{"Units/Tank.xml", "tank"}, {"consts.xml", "consts"}}, NEW);
    WriteLoose(folder, "maps/Desert/Desert.xml", "desert", OLD);
    WriteLoose(folder, "readme.txt", "readme", NEWER);
    CRefPtr<CCommonFileSystem> storage = Storage();

    EXPECT_EQ(OpenText(storage, "maps\\desert\\desert.xml"), "desert");
    EXPECT_EQ(OpenText(storage, "CONSTS.XML"), "consts");
    EXPECT_TRUE(storage->IsExist("Maps\\Desert\\Desert.xml"));
    EXPECT_FALSE(storage->IsExist("maps\\missing.xml"));
    EXPECT_EQ(OpenText(storage, "missing.xml"), "<null>");

    std::vector<std::string> names;
    const std::vector<SStorageElementStats> records = ListRecords(storage, names);
    std::map<std::string, SStorageElementStats> byName;
    // Names and records run in parallel. A name listed twice would collapse into one map entry,
    // which is how the size comparison below exposes duplicates.
    for (size_t i = 0; i < names.size(); ++i)
        byName[names[i]] = records[i];
    std::vector<std::string> sorted;
    for (const auto& [name, record] : byName)
        sorted.push_back(name);
    // Each name once, in lower case; the archive itself is a loose file too.
    EXPECT_EQ(names.size(), byName.size());
    EXPECT_EQ(sorted, (std::vector<std::string>{"consts.xml", "data.pak", "maps\\desert\\desert.xml",
                                                "readme.txt", "units\\tank.xml"}));
    for (const auto& [name, record] : byName) {
        EXPECT_EQ(record.nType, SET_STREAM) << name;
        // An enumeration leaves the size unknown as -1; GetStreamStats further down does give the
        // real size, 6 bytes for "readme".
        EXPECT_EQ(record.nSize, -1) << name;
        EXPECT_EQ(record.ctime, record.mtime) << name;
        EXPECT_EQ(record.atime, record.mtime) << name;
    }
    EXPECT_EQ(byName["units\\tank.xml"].mtime, NEW);
    EXPECT_EQ(byName["readme.txt"].mtime, NEWER);

    // The filled record carries no name: the caller already has it, and pszName comes back null.
    SStorageElementStats stats{};
    ASSERT_TRUE(storage->GetStreamStats("readme.txt", &stats));
    EXPECT_EQ(stats.pszName, nullptr);
    EXPECT_EQ(stats.nSize, 6);
    EXPECT_FALSE(storage->GetStreamStats("missing.xml", &stats));
}

// The index lists names with backslashes, so a lookup has to treat both separators alike as well
// as ignore case.
TEST_F(CommonFileSystemTest, NamesWithForwardSlashesFindPackedAndLooseFiles) {
    WriteArchive(folder, "data.pak", {{"Units/Tank.xml", "tank"}}, NEW);
    WriteLoose(folder, "maps/Desert/Desert.xml", "desert", OLD);
    CRefPtr<CCommonFileSystem> storage = Storage();
    const struct {
        const char *name, *contents;
    } cases[] = {
        {"Units/Tank.xml", "tank"}, {"units/TANK.XML", "tank"}, {"maps/desert/desert.xml", "desert"}};
    for (const auto& c : cases) {
        EXPECT_TRUE(storage->IsExist(c.name)) << c.name;
        EXPECT_EQ(OpenText(storage, c.name), c.contents) << c.name;
        SStorageElementStats stats{};
        EXPECT_TRUE(storage->GetStreamStats(c.name, &stats)) << c.name;
    }
}

TEST_F(CommonFileSystemTest, APathWithForwardSlashesServesItsOwnFolder) {
    WriteArchive(folder, "data/data.pak", {{"packed.xml", "packed"}}, NEW);
    WriteLoose(folder, "data/a.txt", "data", OLD);
    // A decoy: the current folder holds an a.txt too. If the path were not split at its forward
    // slashes and the storage fell back to the current folder, "current" would be served instead
    // of "data".
    CTempFolder current;
    current.Write("a.txt", "current");
    CRefPtr<CCommonFileSystem> storage;
    {
        const CWorkingFolder working(current.Path());
        storage = new CCommonFileSystem((folder.Path().string() + "/data/*.pak").c_str(), STREAM_ACCESS_READ);
    }
    // The working folder is restored by now, so these reads also show that the storage does not
    // depend on the folder that was current when it was built.
    EXPECT_EQ(OpenText(storage, "a.txt"), "data");
    EXPECT_EQ(OpenText(storage, "packed.xml"), "packed");
    EXPECT_EQ(SortedNames(storage), (std::vector<std::string>{"a.txt", "data.pak", "packed.xml"}));
}

TEST_F(CommonFileSystemTest, TheFolderKeepsItsCaseBesideASiblingThatDiffersOnlyInCase) {
    if (!WriteCaseSiblings(folder))
        GTEST_SKIP() << "the temporary folder does not keep case apart";
    WriteArchive(folder, "Game/Data/data.pak", {{"packed.xml", "packed"}}, NEW);
    CRefPtr<CCommonFileSystem> storage =
        new CCommonFileSystem(folder.Windows("Game\\Data\\*.pak").c_str(), STREAM_ACCESS_READ);
    // Case matters for the root but not for names below it: A.txt still reaches a.txt, and it is
    // the one in Game\Data.
    EXPECT_EQ(OpenText(storage, "A.txt"), "upper");
    EXPECT_EQ(OpenText(storage, "packed.xml"), "packed");
    EXPECT_FALSE(storage->IsExist("b.txt"));
    EXPECT_EQ(SortedNames(storage), (std::vector<std::string>{"a.txt", "data.pak", "packed.xml"}));
    CRefPtr<IDataStream> created = storage->OpenStream("New.txt", STREAM_ACCESS_WRITE);
    ASSERT_TRUE(created);
    // The stream has to be released before the file is looked at on disk.
    created.Reset();
    EXPECT_EQ(folder.Read("Game/Data/New.txt"), "");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "game" / "data" / "New.txt"));
}

TEST_F(CommonFileSystemTest, OfTwoLooseNamesThatDifferOnlyInCaseTheOneIndexedIsServed) {
    WriteLoose(folder, "Units/Tank.xml", "newer", NEWER);
    WriteLoose(folder, "units/tank.xml", "older", OLD);
    // Where the file system ignores case, the second write lands in the first file and this reads
    // "older", so there is no pair to test.
    if (folder.Read("Units/Tank.xml") != "newer")
        GTEST_SKIP() << "the temporary folder does not keep case apart";
    CRefPtr<CCommonFileSystem> storage = Storage();
    // The first name is the older file's exact spelling. Opening it straight from disk would give
    // "older", so "newer" shows that the index decides which file is meant, for contents and time
    // alike.
    for (const char* name : {"units\\tank.xml", "UNITS\\TANK.XML", "Units/Tank.xml"}) {
        EXPECT_EQ(OpenText(storage, name), "newer") << name;
        SStorageElementStats stats{};
        ASSERT_TRUE(storage->GetStreamStats(name, &stats)) << name;
        EXPECT_EQ(stats.mtime, NEWER) << name;
    }
}

TEST_F(CommonFileSystemTest, LinksBackToAFolderAlreadyIndexedAreNotFollowed) {
    CTempFolder outside;
    WriteArchive(folder, "data.pak", {{"packed.xml", "packed"}}, OLD);
    WriteLoose(folder, "top.xml", "top", OLD);
    WriteLoose(folder, "sub/b.xml", "b", OLD);
    WriteLoose(outside, "c.xml", "c", OLD);
    LinkLoopsAndOutside(folder, outside);

    CRefPtr<CCommonFileSystem> storage = Storage();
    // The linked outside folder is walked once, as ext. The loops add no entries; following them
    // would list top.xml and sub\b.xml again under longer names without end.
    EXPECT_EQ(SortedNames(storage),
              (std::vector<std::string>{"data.pak", "ext\\c.xml", "packed.xml", "sub\\b.xml", "top.xml"}));
    EXPECT_EQ(OpenText(storage, "ext\\c.xml"), "c");
    // Reading goes through a link out of the folder; writing never does.
    EXPECT_EQ(OpenText(storage, "ext\\c.xml", STREAM_ACCESS_WRITE), "<null>");
    EXPECT_EQ(OpenText(storage, "ext\\new.xml", STREAM_ACCESS_WRITE), "<null>");
    EXPECT_EQ(outside.Read("c.xml"), "c");
    // A write attempt must not leave even an empty file behind the link.
    EXPECT_FALSE(std::filesystem::exists(outside.Path() / "new.xml"));
    // A name through a link not walked still opens through the folder.
    EXPECT_EQ(OpenText(storage, "loop1\\top.xml"), "top");
}

TEST_F(CommonFileSystemTest, AnEnumeratorKeepsTheIndexItWalksAndRestartsOnReset) {
    WriteArchive(folder, "data.pak", {{"a.xml", "a"}, {"b.xml", "b"}}, NEW);
    // The storage is a temporary whose reference is gone at the end of this statement, so the
    // enumerator itself has to keep the index alive for both walks.
    CRefPtr<IStorageEnumerator> enumerator = Storage()->CreateEnumerator();  // the only holder
    const auto walk = [&] {
        std::vector<std::string> names;
        enumerator->Reset(nullptr);
        while (enumerator->Next())
            names.push_back(enumerator->GetStats()->pszName);
        // Asking again after the end must stay false rather than wrap round to the first entry.
        EXPECT_FALSE(enumerator->Next());
        // Sorted so that the comparison does not depend on the order in which the index is walked.
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> expected = {"a.xml", "b.xml", "data.pak"};
    EXPECT_EQ(walk(), expected);
    EXPECT_EQ(walk(), expected);
}

TEST_F(CommonFileSystemTest, NamesNotIndexedGoToTheFolder) {
    CRefPtr<CCommonFileSystem> storage = Storage();
    folder.Write("later.txt", "later");  // after the index was built
    EXPECT_TRUE(storage->IsExist("later.txt"));
    EXPECT_EQ(OpenText(storage, "later.txt"), "later");

    CRefPtr<IDataStream> created = storage->OpenStream("new.txt", STREAM_ACCESS_WRITE);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->Write("new", 3), 3);
    created.Reset();
    EXPECT_EQ(folder.Read("new.txt"), "new");
}

TEST_F(CommonFileSystemTest, AMissingFolderGivesAnEmptyStorage) {
    // The trailing backslash makes "nothing" part of the folder path; without it, the last part
    // would be taken as the file mask.
    const std::string missing = folder.Windows() + "\\nothing\\";
    CRefPtr<CCommonFileSystem> empty = new CCommonFileSystem(missing.c_str(), STREAM_ACCESS_READ);
    EXPECT_TRUE(ListNames(empty).empty());
    EXPECT_EQ(OpenText(empty, "x"), "<null>");
}

TEST_F(CommonFileSystemTest, AFailedOpenIsReportedWhenReportIsOne) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    auto* console = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER);
    ASSERT_TRUE(vars && console);
    // Drains the console: each Read takes one line until null says none are left, so the next call
    // sees only what was reported in between.
    const auto lines = [&] {
        std::vector<std::string> read;
        while (const char* line = console->Read(2, nullptr))
            read.push_back(line);
        return read;
    };
    lines();  // whatever earlier users left

    WriteArchive(folder, "data.pak", {{"a.txt", "a"}}, NEW);
    CRefPtr<CCommonFileSystem> storage = Storage();
    const struct {
        const char* report;  // null: no such variable
        // The variable is read as a number and has to equal 1. "0x1" therefore counts as
        // hexadecimal, while "2" and "text" do not switch reporting on.
        bool reported;
    } cases[] = {{nullptr, false}, {"0", false}, {"2", false}, {"text", false}, {"1", true}, {"0x1", true}};
    for (const auto& c : cases) {
        if (c.report)
            vars->SetVar("report", c.report);
        else
            vars->RemoveVar("report");
        EXPECT_EQ(OpenText(storage, "Missing.xml"), "<null>");
        // A successful open adds no line, so even with reporting on exactly one line is expected,
        // and it quotes the name in the caller's own case.
        EXPECT_EQ(OpenText(storage, "a.txt"), "a");
        EXPECT_EQ(lines(),
                  c.reported ? std::vector<std::string>{"Can't open stream \"Missing.xml\" with access mode "
                                                        "0x00000001"}
                             : std::vector<std::string>{})
            << (c.report ? c.report : "none");
    }
    // Reporting is still on here from the last case, "0x1". The access mode is printed as eight
    // hexadecimal digits, so 6 becomes 0x00000006.
    EXPECT_EQ(storage->OpenStream("maps\\new.xml", 6), nullptr);  // no folder maps to create it in
    EXPECT_EQ(lines(),
              std::vector<std::string>{"Can't open stream \"maps\\new.xml\" with access mode 0x00000006"});
    // The variables are shared by the whole process; leaving this one set would make failed opens
    // in later tests write to the console.
    vars->RemoveVar("report");
}

}  // namespace
