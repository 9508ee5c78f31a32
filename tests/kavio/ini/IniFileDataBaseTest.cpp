/*
 * Checks how an INI database turns the path it is given into a folder and how it finds tables
 * there. With a folder it works on real files, so the tests write into a temporary folder and look
 * at the disk afterwards. Without one it takes tables from the storage registered as main data
 * storage. A changed table is released by closing its block before its file is examined.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kavio/ini/IniFileDataBase.h"
#include "kavio/storage/MemFileSystem.h"
#include "tests/kavio/ini/IniTestSupport.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TempFolder.h"

namespace {

TEST(IniFileDataBaseTest, FolderOfTheGivenPath) {
    CTempFolder folder;
    const std::string root = folder.Windows() + "\\";
    EXPECT_EQ(CRefPtr<CIniFileDataBase>(new CIniFileDataBase(nullptr, 0))->GetFolder(), "");
    EXPECT_EQ(CRefPtr<CIniFileDataBase>(new CIniFileDataBase("", 0))->GetFolder(), "");
    EXPECT_EQ(CRefPtr<CIniFileDataBase>(new CIniFileDataBase(root.c_str(), 0))->GetFolder(), root);
    EXPECT_EQ(CRefPtr<CIniFileDataBase>(new CIniFileDataBase((root + "config.ini").c_str(), 0))->GetFolder(),
              root);
    // For a bare file name only the form of the folder is checked: not empty and ending in a
    // backslash.
    const std::string current = CRefPtr<CIniFileDataBase>(new CIniFileDataBase("config.ini", 0))->GetFolder();
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.back(), '\\');
}

TEST(IniFileDataBaseTest, OpensAndLoadsTablesOfItsFolder) {
    CTempFolder folder;
    folder.Write("units.ini", "[Tank]\nArmor=40\n");
    CRefPtr<IDataBase> database = new CIniFileDataBase((folder.Windows() + "\\").c_str(), 0);

    CRefPtr<IDataTable> loaded = database->LoadTable("units.ini", 0);
    ASSERT_NE(loaded.Get(), nullptr);
    EXPECT_EQ(loaded->GetInt("Tank", "Armor", 0), 40);
    EXPECT_EQ(database->LoadTable("missing.ini", 0), nullptr);

    {
        // LoadTable gives null for a missing file, while OpenTable gives an empty table that
        // creates the file once it has entries and is released.
        CRefPtr<IDataTable> opened = database->OpenTable("missing.ini", 0);
        ASSERT_NE(opened.Get(), nullptr);
        opened->SetInt("S", "A", 1);
    }
    EXPECT_EQ(folder.Read("missing.ini"), "\r\n[S]\r\nA=1\r\n");

    // Names never leave the folder.
    EXPECT_EQ(database->LoadTable("..\\units.ini", 0), nullptr);
    {
        // A name that climbs out of the folder still yields a usable table, but its entries reach
        // no file in the parent folder.
        CRefPtr<IDataTable> outside = database->OpenTable("..\\escaped.ini", 0);
        ASSERT_NE(outside.Get(), nullptr);
        outside->SetInt("S", "A", 1);
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Path().parent_path() / "escaped.ini"));
    EXPECT_FALSE(database->Reserved1("units.ini"));
    EXPECT_FALSE(database->Reserved2("units.ini", "other.ini"));
}

TEST(IniFileDataBaseTest, WithoutAFolderReadsTheMainDataStorage) {
    CRefPtr<IDataBase> database = new CIniFileDataBase(nullptr, 0);

    CRefPtr<IDataTable> withoutStorage = database->LoadTable("game.ini", 0);
    ASSERT_NE(withoutStorage.Get(), nullptr);
    EXPECT_EQ(Dump(withoutStorage), "");

    CRefPtr<IDataStorage> storage = new CMemFileSystem(0);
    CRefPtr<IDataStream> stream = storage->CreateStream("game.ini", STREAM_ACCESS_WRITE);
    const std::string text = "[Game]\nSpeed=3\n";
    stream->Write(text.data(), static_cast<int>(text.size()));
    // The stream is dropped unwritten, which leaves an entry of zero bytes. That loads as null,
    // whereas a name the storage lacks loads as an empty table.
    storage->CreateStream("empty.ini", STREAM_ACCESS_WRITE);
    // The database was built before this registration and still sees the storage, so the lookup
    // belongs to the load and not to the constructor.
    const CRegistrySlot mainStorage(0, storage);

    CRefPtr<IDataTable> table = database->LoadTable("game.ini", 0);
    ASSERT_NE(table.Get(), nullptr);
    EXPECT_EQ(table->GetInt("Game", "Speed", 0), 3);
    EXPECT_EQ(database->LoadTable("empty.ini", 0), nullptr);
    CRefPtr<IDataTable> missing = database->LoadTable("missing.ini", 0);
    ASSERT_NE(missing.Get(), nullptr);
    EXPECT_EQ(Dump(missing), "");
}

}  // namespace
