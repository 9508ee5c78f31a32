/*
 * Exercises the object that creates storages, structure savers and the XML and INI forms, along
 * with the hooks that expose the process-wide instances. Most tests use a local instance, so
 * factories and the database set in one test do not reach another. Data written through a created
 * object is read back through a second one on the same stream, after the writer has been dropped
 * and the stream rewound. Null results are checked as closely as successes, because the creating
 * methods differ in what they accept.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <typeinfo>

#include "base/KavioBinding.h"
#include "kavio/IDataBase.h"
#include "kavio/IDataTable.h"
#include "kavio/IDataTree.h"
#include "kavio/IRandomGen.h"
#include "kavio/IStructureSaver.h"
#include "kavio/ini/IniFileDataBase.h"
#include "kavio/services/Hooks.h"
#include "kavio/services/SaveLoadSystem.h"
#include "kavio/storage/CommonFileSystem.h"
#include "kavio/storage/FileSystem.h"
#include "kavio/storage/MemFileSystem.h"
#include "kavio/storage/ModFileSystem.h"
#include "kavio/storage/ZipFileSystem.h"
#include "platform/win32/Library.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/StorageFixtures.h"

namespace {

// The two classes differ only in their type, which lets typeid tell which registration produced an
// object.
class CTestObject : public CTRefCount<IRefCount> {};
class COtherObject : public CTRefCount<IRefCount> {};

TEST(SaveLoadSystemTest, CreatesEveryStorageKind) {
    CTempFolder folder;
    // One file exists only inside the archive and the other only in the folder, so what a storage
    // can open shows which of the two places it looks in.
    WriteArchive(folder, "data.pak", {{"packed.txt", "packed"}}, NEW);
    folder.Write("loose.txt", "loose");
    // All kinds get this same pattern. The folder storage still finds loose.txt with it, although
    // the pattern names archives.
    const std::string path = folder.Windows() + "\\*.pak";

    const struct {
        int kind;
        const std::type_info& type;
        bool packed;
        bool loose;
    } kinds[] = {
        {STORAGE_TYPE_MOD, typeid(CModFileSystem), true, true},
        {STORAGE_TYPE_COMMON, typeid(CCommonFileSystem), true, true},
        {STORAGE_TYPE_FOLDER, typeid(CFileSystem), false, true},
        {STORAGE_TYPE_ZIP, typeid(CZipFileSystem), true, false},
        {STORAGE_TYPE_MEMORY, typeid(CMemFileSystem), false, false},  // the name is not used
    };
    CSaveLoadSystem sls;
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        CRefPtr<IDataStorage> storage = sls.CreateStorage(path.c_str(), STREAM_ACCESS_READ, k.kind);
        ASSERT_NE(storage.Get(), nullptr);
        // typeid gives the dynamic type when applied to a polymorphic object, and the named
        // reference keeps the pointer call out of the typeid expression.
        const IDataStorage& made = *storage.Get();
        EXPECT_EQ(typeid(made), k.type);
        EXPECT_EQ(OpenText(storage, "packed.txt"), k.packed ? "packed" : "<null>");
        EXPECT_EQ(OpenText(storage, "loose.txt"), k.loose ? "loose" : "<null>");
    }
    // Numbers outside the known kinds give null and not some default storage.
    EXPECT_EQ(sls.CreateStorage(path.c_str(), STREAM_ACCESS_READ, 5), nullptr);
    EXPECT_EQ(sls.CreateStorage(path.c_str(), STREAM_ACCESS_READ, -1), nullptr);
}

TEST(SaveLoadSystemTest, OnlyOpeningAFolderStorageCreatesItsFolders) {
    CTempFolder folder;
    CSaveLoadSystem sls;
    // Creating for writing succeeds although the folder does not exist, and leaves the disk
    // untouched.
    CRefPtr<IDataStorage> created = sls.CreateStorage((folder.Windows() + "\\made\\not\\").c_str(),
                                                      STREAM_ACCESS_WRITE, STORAGE_TYPE_FOLDER);
    ASSERT_NE(created.Get(), nullptr);  // an empty storage
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "made"));

    const std::string path = folder.Windows() + "\\saves\\slot1\\";
    // Opening makes the whole missing chain, here both saves and slot1.
    CRefPtr<IDataStorage> opened = sls.OpenStorage(path.c_str(), STREAM_ACCESS_WRITE, STORAGE_TYPE_FOLDER);
    ASSERT_NE(opened.Get(), nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "saves" / "slot1"));
    // The path is the one that has just been opened, so a null here comes from the kind and not
    // from the path.
    for (int kind : {0, 1, 3, 4, 5})
        EXPECT_EQ(sls.OpenStorage(path.c_str(), STREAM_ACCESS_WRITE, kind), nullptr) << kind;
}

TEST(SaveLoadSystemTest, FactoriesMergeIntoTheCommonOne) {
    CSaveLoadSystem sls;
    // There is no common factory until the first one is added, so callers have to expect null.
    EXPECT_EQ(sls.GetFactory(), nullptr);
    CBasicObjectFactory first;
    first.RegisterType<CTestObject>(1);
    first.RegisterType<CTestObject>(2);
    CBasicObjectFactory later;
    // Registers identifier 2 a second time with another class. After the merge there are still two
    // types, 1 and 2, not three, and the factory added last decides what 2 creates.
    later.RegisterType<COtherObject>(2);
    sls.AddFactory(&first);
    sls.AddFactory(&later);
    IObjectFactory* common = sls.GetFactory();
    ASSERT_NE(common, nullptr);
    // The common factory is an object of its own; the ones passed in are merged into it and not
    // handed back.
    EXPECT_NE(common, &first);
    EXPECT_EQ(common->GetNumTypes(), 2);
    CRefPtr<IRefCount> replaced = common->CreateObject(2);
    ASSERT_NE(replaced.Get(), nullptr);
    const IRefCount& made = *replaced.Get();
    EXPECT_EQ(typeid(made), typeid(COtherObject));
}

TEST(SaveLoadSystemTest, SaversGetTheFactoryAndTheGameDatabase) {
    CSaveLoadSystem sls;
    CBasicObjectFactory factory;
    factory.RegisterType<CTestObject>(7);
    sls.AddFactory(&factory);
    // The test only compares this address with what GetGDB returns and never calls through it, so
    // any distinct non-null pointer serves.
    IGDB* database = reinterpret_cast<IGDB*>(&factory);  // opaque to the saver
    sls.SetGDB(database);

    CRefPtr<IDataStream> stream = new CMemFileStream;
    {
        // The factory and database are set before this call. The inner scope drops the writer
        // before the rewind, so writer and reader are not on the stream at the same time.
        CRefPtr<IStructureSaver> saver = sls.CreateStructureSaver(stream, SSM_WRITE, nullptr);
        EXPECT_FALSE(saver->IsReading());
        EXPECT_EQ(saver->GetGDB(), database);
        saver->StartChunk(1);
        saver->StoreObject(CRefPtr<IRefCount>(new CTestObject));
        saver->FinishChunk();
    }
    stream->Seek(0, SEEK_ORIGIN_BASE);
    CRefPtr<IStructureSaver> reader = sls.CreateStructureSaver(stream, SSM_READ, nullptr);
    EXPECT_TRUE(reader->IsReading());
    // The chunk number has to be the one used for writing; without the chunk there would be no
    // object to load.
    ASSERT_TRUE(reader->StartChunk(1));
    IRefCount* loaded = reader->LoadObject();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(typeid(*loaded), typeid(CTestObject));  // re-created through the common factory
    reader->FinishChunk();
}

TEST(SaveLoadSystemTest, CreatesTheTextForms) {
    CSaveLoadSystem sls;
    CRefPtr<IDataStream> stream = new CMemFileStream;
    {
        CRefPtr<IDataTree> tree = sls.CreateDataTreeXML(stream, DTM_WRITE, "base");
        int value = 5;
        // DataChunkInt works in both directions: here it stores value, and on the reading tree
        // below it fills value in. Starting that one at 0 shows that the 5 came from the stream.
        tree->DataChunkInt("Speed", &value);
    }
    stream->Seek(0, SEEK_ORIGIN_BASE);
    {
        CRefPtr<IDataTree> tree = sls.CreateDataTreeXML(stream, DTM_READ, "base");
        int value = 0;
        EXPECT_TRUE(tree->DataChunkInt("Speed", &value));
        EXPECT_EQ(value, 5);
    }

    // An element with an attribute answers the same section and key lookup as an INI section with
    // an entry. The default of 0 differs from both 3 and 4, so a failed lookup cannot pass.
    CRefPtr<IDataTable> xml = sls.CreateDataTableXML(MemoryStream("<base><AI Level=\"3\"/></base>"), "base");
    EXPECT_EQ(xml->GetInt("AI", "Level", 0), 3);
    // An empty stream still gives an XML table, whereas the INI call below returns null for one,
    // so the two results need different handling.
    EXPECT_NE(CRefPtr<IDataTable>(sls.CreateDataTableXML(MemoryStream(""), "base")).Get(), nullptr);

    CRefPtr<IDataTable> ini = sls.CreateIniFile(MemoryStream("[AI]\nLevel=4\n"));
    ASSERT_NE(ini.Get(), nullptr);
    EXPECT_EQ(ini->GetInt("AI", "Level", 0), 4);
    EXPECT_EQ(sls.CreateIniFile(MemoryStream("")), nullptr);

    CTempFolder folder;
    // No such file exists in the new folder, and the database is created all the same. Its folder
    // is the path up to and including the last backslash.
    CRefPtr<IDataBase> database = sls.CreateIniDataBase((folder.Windows() + "\\config.ini").c_str(), 0, 123);
    EXPECT_EQ(static_cast<CIniFileDataBase*>(database.Get())->GetFolder(), folder.Windows() + "\\");
}

TEST(SaveLoadSystemTest, KavioBindsToItsOwnHooks) {
    const SKavioBinding& binding = GetKavioBinding();
    // The binding has to point at the very objects the hooks return; otherwise code using one
    // route would work on different state from code using the other.
    EXPECT_EQ(binding.pSLS, GetSLS_Hook());
    EXPECT_EQ(binding.pSingleton, GetSingletonGlobal_Hook());
    EXPECT_EQ(binding.pfnGetTempRawBuffer, &GetTempRawBuffer_Hook);
    ASSERT_NE(binding.pRandomGen, nullptr);
    // The generator in the binding is also the one registered in the global registry, so both
    // routes draw from a single state.
    EXPECT_EQ(binding.pRandomGen, FindSingleton<IRandomGen>(GetSingletonGlobal_Hook(), SINGLETON_RANDOM_GEN));
    EXPECT_EQ(GetSLS_Hook(), GetSLS_Hook());
    // A program that carries Kavio never loads a second one.
    EXPECT_EQ(GetModuleHandleA("kavio.dll"), nullptr);
}

}  // namespace
