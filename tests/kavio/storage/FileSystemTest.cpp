/*
 * Exercises a storage that maps stream names straight onto files below one root folder. The
 * constructor takes a path, drops what follows the last separator, resolves the rest to an
 * absolute root and, when asked, makes the missing folders; the other calls work relative to that
 * root. Names below it match in any case and with either slash. Reading may follow links out of
 * the root, while creating, renaming and deleting are refused there. The fixture writes a small
 * tree under Data, and the tests compare the storage's answers with the files really on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/Strings.h"
#include "kavio/IDataStream.h"
#include "kavio/storage/FileSystem.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/StorageFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingFolder.h"

namespace fs = std::filesystem;

namespace {

class FileSystemTest : public ::testing::Test {
protected:
    // The mixed upper and lower case is deliberate: the tests ask for these files in other
    // spellings, so a match shows that case is ignored.
    void SetUp() override {
        inside.Write("Data/Units/Tank.XML", "tank");
        inside.Write("Data/A.xml", "a");
        inside.Write("Data/b.xml", "bb");
        inside.Write("Data/Maps/Desert.xml", "desert");
        inside.Write("Data/Maps/Notes.txt", "");
        inside.Write("secret.txt", "secret");
    }

    // The path needs a closing separator or a last part such as "x.sav" or "*.pak", since that
    // last part is not treated as a folder.
    CRefPtr<IDataStorage> Storage(const std::string& path, bool create = false) {
        return CRefPtr<IDataStorage>(new CFileSystem(path.c_str(), STREAM_ACCESS_READ, create));
    }
    // The names and types an enumeration with the mask yields.
    static std::vector<std::pair<std::string, int>> List(IDataStorage* storage, const char* mask) {
        std::vector<std::pair<std::string, int>> found;
        CRefPtr<IStorageEnumerator> enumerator = storage->CreateEnumerator();
        enumerator->Reset(mask);
        // The name is copied into a string at once because the record belongs to the enumerator,
        // which moves on with the next call. After the last entry the record is blank, with a null
        // name.
        while (enumerator->Next())
            found.emplace_back(enumerator->GetStats()->pszName, enumerator->GetStats()->nType);
        EXPECT_EQ(enumerator->GetStats()->pszName, nullptr);
        return found;
    }

    CTempFolder inside;
};

// The name is the absolute root as given: callers reach the disk through it.
TEST_F(FileSystemTest, TheNameIsTheAbsoluteRootInItsOwnCase) {
    // The mask is cut off and the separator before it kept, so "...\Data\*.pak" gives the name
    // "...\Data\".
    EXPECT_STREQ(Storage(inside.Windows() + "\\Data\\*.pak")->GetName(),
                 (inside.Windows() + "\\Data\\").c_str());
    EXPECT_STREQ(Storage(inside.Windows() + "\\Data\\Maps\\")->GetName(),
                 (inside.Windows() + "\\Data\\Maps\\").c_str());
    {
        const CWorkingFolder working(inside.Path());
        // The relative path is resolved against the current folder, and DATA stays as the caller
        // wrote it although the folder on disk is called Data.
        EXPECT_STREQ(Storage(".\\DATA\\x.sav")->GetName(), (inside.Windows() + "\\DATA\\").c_str());
    }
    // A missing root is no error; its streams fail to open.
    CRefPtr<IDataStorage> missing = Storage(inside.Windows() + "\\None\\");
    // Opening does not make the folder either: with the create flag left off, None must still be
    // absent afterwards.
    EXPECT_EQ(missing->OpenStream("x", STREAM_ACCESS_READ), nullptr);
    EXPECT_FALSE(fs::exists(inside.Path() / "None"));
}

TEST_F(FileSystemTest, CreateFlagMakesTheMissingFoldersWithoutLeavingTheCurrentFolder) {
    {
        const CWorkingFolder working(inside.Path());
        // Here "." is the part that is entered, saves and game1 are made below it, and x.sav is
        // dropped as the file part.
        Storage(".\\saves\\game1\\x.sav", true);
        EXPECT_TRUE(fs::is_directory(inside.Path() / "saves" / "game1"));
        // The folders have to be made without leaving the process in a different current folder,
        // which relative paths elsewhere depend on.
        EXPECT_EQ(fs::current_path(), inside.Path());
        // The first part of a relative path is only entered, never made;
        // nothing below it is made anywhere else instead.
        Storage("later\\game2\\x.sav", true);
        EXPECT_FALSE(fs::exists(inside.Path() / "later"));
        EXPECT_FALSE(fs::exists(inside.Path() / "game2"));
    }

    // DATA has to find the existing Data, so that New is made inside it, and the doubled backslash
    // counts as a single separator.
    CRefPtr<IDataStorage> deep = Storage(inside.Windows() + "\\DATA\\New\\\\Deep\\x.sav", true);
    EXPECT_TRUE(fs::is_directory(inside.Path() / "Data" / "New" / "Deep"));
    CRefPtr<IDataStream> stream = deep->CreateStream("x.sav", STREAM_ACCESS_WRITE);
    // The creation goes through a root spelled DATA, so this shows that the storage uses the
    // folder it found and not only the spelling it was given.
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->Write("save", 4), 4);
}

TEST_F(FileSystemTest, ForwardSlashesSplitThePathAsBackslashesDo) {
    const std::string native = inside.Path().string();
    CRefPtr<IDataStorage> deep = Storage(native + "/Data/New/Deep/x.sav", true);
    EXPECT_TRUE(fs::is_directory(inside.Path() / "Data" / "New" / "Deep"));
    // Whatever slashes come in, the name is given with backslashes, so callers that append a
    // stream name get a uniform path.
    EXPECT_STREQ(deep->GetName(), (inside.Windows() + "\\Data\\New\\Deep\\").c_str());
    // CreateStream returns a plain pointer; wrapping it in a temporary reference lets the stream
    // go at the end of the statement.
    EXPECT_NE(CRefPtr<IDataStream>(deep->CreateStream("x.sav", STREAM_ACCESS_WRITE)), nullptr);
    Storage(native + "/Data\\Mixed/Deep\\x.sav", true);
    EXPECT_TRUE(fs::is_directory(inside.Path() / "Data" / "Mixed" / "Deep"));

    const CWorkingFolder working(inside.Path());
    Storage("./saves/game1/x.sav", true);
    EXPECT_TRUE(fs::is_directory(inside.Path() / "saves" / "game1"));
}

// "Game/Data" and "game/data" are two folders here: a storage over the first
// reads, writes, lists, deletes and renames only there.
TEST_F(FileSystemTest, TheRootKeepsItsCaseBesideASiblingThatDiffersOnlyInCase) {
    if (!WriteCaseSiblings(inside))
        GTEST_SKIP() << "the temporary folder does not keep case apart";
    // The same name in both folders with different contents: a change that reaches the wrong
    // sibling shows up when the lower one is read back below.
    inside.Write("Game/Data/old.txt", "upper old");
    inside.Write("game/data/old.txt", "lower old");
    CRefPtr<IDataStorage> storage = Storage(inside.Windows() + "\\Game\\Data\\");
    EXPECT_STREQ(storage->GetName(), (inside.Windows() + "\\Game\\Data\\").c_str());

    EXPECT_EQ(OpenText(storage, "a.txt"), "upper");
    // Ignoring case applies to the stream name only. It must not widen to the root, where it could
    // lead into game/data.
    EXPECT_EQ(OpenText(storage, "A.TXT"), "upper");
    EXPECT_FALSE(storage->IsExist("b.txt"));
    SStorageElementStats stats{};
    EXPECT_FALSE(storage->GetStreamStats("b.txt", &stats));
    ASSERT_TRUE(storage->GetStreamStats("a.txt", &stats));
    EXPECT_EQ(stats.nSize, 5);
    EXPECT_EQ(List(storage, "*.txt"),
              (std::vector<std::pair<std::string, int>>{{"a.txt", SET_STREAM}, {"old.txt", SET_STREAM}}));

    CRefPtr<IDataStream> created = storage->CreateStream("new.txt", STREAM_ACCESS_WRITE);
    ASSERT_NE(created, nullptr);
    // Dropping the reference closes the stream before the disk is checked.
    created = nullptr;
    EXPECT_TRUE(fs::exists(inside.Path() / "Game" / "Data" / "new.txt"));
    EXPECT_TRUE(storage->DestroyElement("old.txt"));
    EXPECT_TRUE(storage->RenameElement("a.txt", "c.txt"));
    // The renamed file must hold "upper", and the sibling's a.txt must still be there with
    // "lower".
    EXPECT_EQ(inside.Read("Game/Data/c.txt"), "upper");
    EXPECT_EQ(inside.Read("game/data/a.txt"), "lower");
    EXPECT_EQ(inside.Read("game/data/old.txt"), "lower old");
    EXPECT_FALSE(fs::exists(inside.Path() / "game" / "data" / "new.txt"));

    // The create flag makes its folders in the folder named, and the storage
    // writes there.
    CRefPtr<IDataStorage> made = Storage(inside.Windows() + "\\Game\\Data\\Saves\\x.sav", true);
    EXPECT_NE(CRefPtr<IDataStream>(made->CreateStream("x.sav", STREAM_ACCESS_WRITE)), nullptr);
    EXPECT_TRUE(fs::exists(inside.Path() / "Game" / "Data" / "Saves" / "x.sav"));
    EXPECT_FALSE(fs::exists(inside.Path() / "game" / "data" / "Saves"));
}

// Links inside the root: "out" to a folder outside it, "file.lnk" to a file
// outside it, "nowhere" to a file outside that does not exist, "in" to the
// root's own folder Maps.
TEST_F(FileSystemTest, ReadingFollowsLinksOutOfTheRootButChangesNeverDo) {
    CTempFolder outside;
    outside.Write("x.txt", "outside");
    const fs::path data = inside.Path() / "Data";
    // Links are made with native paths, directly on disk, because the storage itself has no call
    // for them.
    fs::create_directory_symlink(outside.Path(), data / "out");
    fs::create_symlink(outside.Path() / "x.txt", data / "file.lnk");
    fs::create_symlink(outside.Path() / "missing.txt", data / "nowhere");
    fs::create_directory_symlink(data / "Maps", data / "in");
    CRefPtr<IDataStorage> storage = Storage(inside.Windows() + "\\Data\\");

    // Players link data folders in: reading goes wherever a link leads.
    EXPECT_EQ(OpenText(storage, "out\\x.txt"), "outside");
    EXPECT_EQ(OpenText(storage, "file.lnk"), "outside");
    EXPECT_TRUE(storage->IsExist("out\\x.txt"));
    SStorageElementStats stats{};
    EXPECT_TRUE(storage->GetStreamStats("out\\x.txt", &stats));
    // An enumeration reads too, so its mask may lead through the link; only the bare file name
    // comes back.
    EXPECT_EQ(List(storage, "out\\*"), (std::vector<std::pair<std::string, int>>{{"x.txt", SET_STREAM}}));

    // Each name is tried with each of these modes, through both CreateStream and OpenStream.
    // Keeping the old contents or adding read access must not get round the rule.
    const int writing[] = {STREAM_ACCESS_WRITE, STREAM_ACCESS_WRITE | STREAM_ACCESS_KEEP,
                           STREAM_ACCESS_READ | STREAM_ACCESS_WRITE};
    // These cover an existing file behind a folder link, a new one with either slash, a link to a
    // file, and a dangling link. The last matters because opening it for writing would otherwise
    // create its target outside.
    for (const char* name : {"out\\x.txt", "out\\new.txt", "out/new.txt", "file.lnk", "nowhere"}) {
        for (const int mode : writing) {
            EXPECT_EQ(CRefPtr<IDataStream>(storage->CreateStream(name, mode)), nullptr)
                << name << " " << mode;
            EXPECT_EQ(CRefPtr<IDataStream>(storage->OpenStream(name, mode)), nullptr) << name << " " << mode;
        }
    }
    EXPECT_FALSE(storage->DestroyElement("out\\x.txt"));
    // A rename changes two places, so it is tried in both directions: taking a file out of the
    // linked folder and moving one into it.
    EXPECT_FALSE(storage->RenameElement("out\\x.txt", "taken.txt"));
    EXPECT_FALSE(storage->RenameElement("b.xml", "out\\b.xml"));
    {
        // Both paths ask for a folder New behind a link. Through "out" none may appear, while
        // through "in" it ends up in Data/Maps, because that link stays below the folder being
        // entered.
        const CWorkingFolder working(inside.Path());
        Storage("Data\\out\\New\\x.sav", true);  // folders are made only below "Data"
        Storage(".\\Data\\in\\New\\x.sav", true);
    }
    EXPECT_EQ(outside.Read("x.txt"), "outside");
    // Counts the entries in the outside folder. Only x.txt may be there, so neither new.txt,
    // missing.txt, b.xml nor New was made.
    EXPECT_EQ(std::distance(fs::directory_iterator(outside.Path()), fs::directory_iterator()), 1);
    EXPECT_EQ(inside.Read("Data/b.xml"), "bb");

    // A link that stays inside the root is written through; a link itself may
    // go, and what it leads to stays.
    EXPECT_TRUE(fs::is_directory(data / "Maps" / "New"));
    EXPECT_NE(CRefPtr<IDataStream>(storage->CreateStream("in\\new.xml", STREAM_ACCESS_WRITE)), nullptr);
    EXPECT_TRUE(fs::exists(data / "Maps" / "new.xml"));
    EXPECT_TRUE(storage->DestroyElement("file.lnk"));
    EXPECT_FALSE(fs::is_symlink(data / "file.lnk"));
    EXPECT_EQ(outside.Read("x.txt"), "outside");
}

TEST_F(FileSystemTest, StreamsOpenByNameInAnyCase) {
    // With no sibling to confuse it, a root written as "data" finds the folder Data.
    CRefPtr<IDataStorage> storage = Storage(inside.Windows() + "\\data\\");
    CRefPtr<IDataStream> tank = storage->OpenStream("units\\tank.xml", STREAM_ACCESS_READ);
    ASSERT_NE(tank, nullptr);
    EXPECT_EQ(StreamText(tank), "tank");
    EXPECT_TRUE(storage->IsExist("UNITS\\Tank.xml"));
    // A folder counts as existing although it cannot be opened as a stream, so IsExist alone does
    // not promise that OpenStream will succeed.
    EXPECT_TRUE(storage->IsExist("units"));
    EXPECT_FALSE(storage->IsExist("units\\truck.xml"));
    EXPECT_EQ(storage->OpenStream("units\\truck.xml", STREAM_ACCESS_READ), nullptr);
    // With read access only, CreateStream does not make a missing file; it fails like OpenStream.
    EXPECT_EQ(storage->CreateStream("units\\truck.xml", STREAM_ACCESS_READ), nullptr);
    EXPECT_EQ(storage->OpenStream("units", STREAM_ACCESS_READ), nullptr);  // a folder

    CRefPtr<IDataStream> created = storage->CreateStream("units\\Truck.xml", STREAM_ACCESS_WRITE);
    ASSERT_NE(created, nullptr);
    created->Write("truck", 5);
    created = nullptr;
    // A new file keeps the case it was created with, while Units keeps the case it has on disk.
    EXPECT_EQ(inside.Read("Data/Units/Truck.xml"), "truck");
    created = storage->OpenStream("UNITS\\TRUCK.XML", STREAM_ACCESS_WRITE);  // truncates
    ASSERT_NE(created, nullptr);
    created = nullptr;
    EXPECT_EQ(inside.Read("Data/Units/Truck.xml"), "");
    // Creating a stream does not make missing folders; only the constructor's create flag does
    // that.
    EXPECT_EQ(storage->CreateStream("nofolder\\x.xml", STREAM_ACCESS_WRITE), nullptr);
}

TEST_F(FileSystemTest, StreamStats) {
    CRefPtr<IDataStorage> storage = Storage(inside.Windows() + "\\data\\");
    // Starts with a name that is not null, so the check below proves that the call cleared it.
    SStorageElementStats stats{"x", 0, 0, 0, 0, 0};
    ASSERT_TRUE(storage->GetStreamStats("maps\\DESERT.xml", &stats));
    EXPECT_EQ(stats.pszName, nullptr);
    EXPECT_EQ(stats.nType, SET_STREAM);
    EXPECT_EQ(stats.nSize, 6);
    EXPECT_NE(stats.mtime, 0u);
    EXPECT_NE(stats.atime, 0u);
    EXPECT_FALSE(storage->GetStreamStats("maps\\none.xml", &stats));
    // Unlike IsExist, this refuses a folder: it answers for streams only.
    EXPECT_FALSE(storage->GetStreamStats("maps", &stats));
}

TEST_F(FileSystemTest, EnumerationWithMasks) {
    CRefPtr<IDataStorage> storage = Storage(inside.Windows() + "\\data\\");
    using Found = std::vector<std::pair<std::string, int>>;
    // "*.*" also matches names without a dot, such as Maps. The order ignores case: b.xml comes
    // before Maps, although plain byte order would put the capital M first.
    EXPECT_EQ(
        List(storage, "*.*"),
        (Found{{"A.xml", SET_STREAM}, {"b.xml", SET_STREAM}, {"Maps", SET_FOLDER}, {"Units", SET_FOLDER}}));
    EXPECT_EQ(List(storage, "*.XML"), (Found{{"A.xml", SET_STREAM}, {"b.xml", SET_STREAM}}));
    // A folder in the mask picks where to look and is not repeated in the names, so this yields
    // Desert.xml and not maps\Desert.xml.
    EXPECT_EQ(List(storage, "maps\\*.xml"), (Found{{"Desert.xml", SET_STREAM}}));
    EXPECT_EQ(List(storage, "maps/*.xml"), (Found{{"Desert.xml", SET_STREAM}}));
    EXPECT_EQ(List(storage, "MAPS\\*"), (Found{{"Desert.xml", SET_STREAM}, {"Notes.txt", SET_STREAM}}));
    EXPECT_EQ(List(storage, "none\\*.*"), Found{});

    CRefPtr<IStorageEnumerator> enumerator = storage->CreateEnumerator();
    EXPECT_EQ(enumerator->GetStats()->nType, 0);  // nothing current yet
    enumerator->Reset("b.*");
    ASSERT_TRUE(enumerator->Next());
    const SStorageElementStats* stats = enumerator->GetStats();
    EXPECT_STREQ(stats->pszName, "b.xml");
    EXPECT_EQ(stats->nSize, 2);
    EXPECT_NE(stats->mtime, 0u);
    enumerator->Reset("b.*");  // starts over
    // Reset only sets the position before the first match. The old record is cleared, and Next has
    // to be called to get b.xml again.
    EXPECT_EQ(enumerator->GetStats()->pszName, nullptr);
    EXPECT_TRUE(enumerator->Next());
    EXPECT_FALSE(enumerator->Next());
}

TEST_F(FileSystemTest, RenameAndDestroyStayInsideTheRoot) {
    CRefPtr<IDataStorage> storage = Storage(inside.Windows() + "\\data\\");
    // The source is found in any case and "maps" resolves to the existing Maps, but the new file
    // name is stored as written, C.xml.
    EXPECT_TRUE(storage->RenameElement("a.XML", "maps\\C.xml"));
    EXPECT_EQ(inside.Read("Data/Maps/C.xml"), "a");
    EXPECT_FALSE(storage->IsExist("a.xml"));
    EXPECT_FALSE(storage->RenameElement("b.xml", "maps\\desert.xml"));  // never replaces
    EXPECT_FALSE(storage->RenameElement("none.xml", "x.xml"));
    EXPECT_TRUE(storage->DestroyElement("MAPS\\c.xml"));
    // The file is already gone, and deleting a missing name is reported as a failure.
    EXPECT_FALSE(storage->DestroyElement("maps\\c.xml"));
    EXPECT_FALSE(storage->DestroyElement("maps"));  // a folder is no stream
    EXPECT_FALSE(fs::exists(inside.Path() / "Data" / "Maps" / "C.xml"));
}

}  // namespace
