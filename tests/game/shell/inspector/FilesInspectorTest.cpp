/*
 * Drives an inspector that walks a storage and hands its stream names to named entries. AddEntry()
 * registers collectors or recording entries, InspectStorage() feeds them, and Files() reads one
 * collector back by its entry name. The storages are built from archives and loose files in a
 * temporary folder, or in memory. FilesInspectorSaveTest adds an object factory, which a load
 * needs to create the entries again. Because the inspector owns its entries, the tests also watch
 * what becomes of them once it lets go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/ObjectFactory.h"
#include "game/shell/inspector/FilesInspector.h"
#include "game/shell/inspector/FilesInspectorEntryCollector.h"
#include "game/shell/inspector/FilesInspectorEntryGDB.h"
#include "kavio/serial/ValueForms.h"
#include "kavio/storage/CommonFileSystem.h"
#include "kavio/storage/FileSystem.h"
#include "kavio/storage/MemFileSystem.h"
#include "kavio/storage/ZipFileSystem.h"
#include "tests/game/shell/inspector/CollectorFixture.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/StorageFixtures.h"

namespace {

using Names = std::vector<std::string>;

// Writes "<its name> <file name>" into a log shared by several entries.
class CRecordingEntry : public CTRefCount<IFilesInspectorEntry> {
public:
    CRecordingEntry(std::string name, Names* log) : sName(std::move(name)), pLog(log) {}
    void OnFile(const std::string& name) override { pLog->push_back(sName + " " + name); }
    void Clear() override { pLog->push_back(sName + " cleared"); }

private:
    std::string sName;
    // Not owned: the log has to outlive the entry, which writes to it on OnFile() and Clear().
    Names* pLog;
};

// The result is sorted because storages list in their own order. A missing entry and one that is
// no collector both give the marker text, so neither can pass for a collector that found nothing.
Names Files(IFilesInspector* inspector, const std::string& name) {
    auto* collector = dynamic_cast<IFilesInspectorEntryCollector*>(inspector->GetEntry(name));
    if (!collector)
        return {"<no collector>"};
    Names files = collector->GetFiles();
    std::sort(files.begin(), files.end());
    return files;
}

class FilesInspectorTest : public ::testing::Test {
protected:
    // A zip storage lists its entries with the names and case they were
    // packed with, in the archive's order.
    CRefPtr<IDataStorage> Archive(const Names& names) {
        std::vector<std::pair<std::string, std::string>> entries;
        for (const std::string& name : names)
            entries.emplace_back(name, "");
        // The streams are empty because the inspector tests look at names alone.
        WriteArchive(folder, "data.pak", entries, NEW);
        return new CZipFileSystem((folder.Windows() + "\\data.pak").c_str(), STREAM_ACCESS_READ);
    }

    CRefPtr<CFilesInspector> inspector = new CFilesInspector;
    CTempFolder folder;
};

TEST_F(FilesInspectorTest, EntriesAreKeptByExactNameAndOwned) {
    CRefPtr<CFilesInspectorEntryCollector> first = Collector(";.xml");
    CRefPtr<CFilesInspectorEntryCollector> second = Collector(";.cvm");
    EXPECT_TRUE(inspector->AddEntry("maps", first));
    // The inspector holds one owning reference and the local pointer one ordinary reference, and
    // the count word shows both kinds.
    EXPECT_EQ(first->GetRefCountWord(), static_cast<uint32_t>(REF_OWNING + REF_ORDINARY));
    EXPECT_FALSE(inspector->AddEntry("maps", second));
    // The refused entry keeps just the local reference, so a failed AddEntry() leaves nothing
    // behind.
    EXPECT_EQ(second->GetRefCountWord(), static_cast<uint32_t>(REF_ORDINARY));
    EXPECT_EQ(inspector->GetEntry("maps"), first.Get());
    // Entry names are compared with their case, unlike the file names a collector matches.
    EXPECT_TRUE(inspector->AddEntry("Maps", second));
    EXPECT_EQ(inspector->GetEntry("Maps"), second.Get());
    EXPECT_FALSE(inspector->AddEntry("none", nullptr));
    EXPECT_EQ(inspector->GetEntry("none"), nullptr);

    EXPECT_FALSE(inspector->RemoveEntry("missing"));
    EXPECT_TRUE(inspector->RemoveEntry("maps"));
    EXPECT_EQ(inspector->GetEntry("maps"), nullptr);
    // Its only owner gone, the entry was emptied for the holders left.
    EXPECT_EQ(first->IsValid(), 0);
    // Removing "maps" must not touch the entry whose name differs by one capital.
    EXPECT_EQ(inspector->GetEntry("Maps"), second.Get());
}

TEST_F(FilesInspectorTest, EveryStreamNameGoesToEveryEntryInTheOrderTheyWereAdded) {
    Names log;
    // Added as "b" and then "a", so an inspector that walked its entries sorted by name would log
    // them the other way round.
    inspector->AddEntry("b", new CRecordingEntry("second", &log));
    inspector->AddEntry("a", new CRecordingEntry("first", &log));
    EXPECT_TRUE(inspector->InspectStorage(Archive({"Units\\Tank.XML", "maps\\desert.xml"})));
    // The walk goes stream by stream: both entries get Tank.XML before either gets desert.xml.
    // Names arrive with the capitals they were packed with.
    EXPECT_EQ(log, (Names{"second Units\\Tank.XML", "first Units\\Tank.XML", "second maps\\desert.xml",
                          "first maps\\desert.xml"}));

    log.clear();
    inspector->ClearEntries();
    EXPECT_EQ(log, (Names{"second cleared", "first cleared"}));
}

TEST_F(FilesInspectorTest, TheStartUpListsFillFromTheDataFoldersArchivesAndLooseFiles) {
    // Names go in with forward slashes and mixed case, while the lists below expect backslashes
    // and lower case: the common file system reports them so. The .lua stream fits none of the
    // patterns.
    WriteArchive(folder, "data.pak",
                 {{"Scenarios/Tutorials/Basics.xml", ""},
                  {"scenarios/custom/missions/raid.xml", ""},
                  {"maps/multiplayer/Coast.cvm", ""},
                  {"maps/multiplayer/coast.lua", ""}},
                 NEW);
    WriteLoose(folder, "scenarios/custom/chapters/north.xml", "", OLD);
    WriteLoose(folder, "Scenarios/Custom/Campaigns/War.XML", "", OLD);
    WriteLoose(folder, "maps/multiplayer/hills.xml", "", OLD);
    // This file lies outside the six folders, so it must not turn up in any list. A prefix of
    // "maps\" alone would have let it in.
    WriteLoose(folder, "maps/single/lake.xml", "", OLD);
    const std::pair<const char*, Names> lists[] = {
        {"scenarios\\tutorials\\;.xml", {"scenarios\\tutorials\\basics.xml"}},
        {"scenarios\\custom\\missions\\;.xml", {"scenarios\\custom\\missions\\raid.xml"}},
        {"scenarios\\custom\\chapters\\;.xml", {"scenarios\\custom\\chapters\\north.xml"}},
        {"scenarios\\custom\\campaigns\\;.xml", {"scenarios\\custom\\campaigns\\war.xml"}},
        {"maps\\multiplayer\\;.xml", {"maps\\multiplayer\\hills.xml"}},
        {"maps\\multiplayer\\;.cvm", {"maps\\multiplayer\\coast.cvm"}},
    };
    // The pattern doubles as the entry's name, which lets the loop at the end look each list up
    // again.
    for (const auto& [pattern, files] : lists)
        inspector->AddEntry(pattern, Collector(pattern));

    // The mask picks the archives. The loose files in the same folder are found as well, as the
    // expected lists show.
    CRefPtr<IDataStorage> storage =
        new CCommonFileSystem((folder.Windows() + "\\*.pak").c_str(), STREAM_ACCESS_READ);
    EXPECT_TRUE(inspector->InspectStorage(storage));
    for (const auto& [pattern, files] : lists)
        EXPECT_EQ(Files(inspector, pattern), files) << pattern;
}

TEST_F(FilesInspectorTest, FoldersAreNotShownToTheEntries) {
    folder.Write("Maps/m.xml", "");
    folder.Write("Manual.txt", "");
    // The prefix "m" fits the folder Maps, the file in it and Manual.txt alike, whatever their
    // case. A folder name passed on to the entries would therefore be collected.
    inspector->AddEntry("m", Collector("m;"));
    CRefPtr<IDataStorage> storage =
        new CFileSystem((folder.Windows() + "\\").c_str(), STREAM_ACCESS_READ, false);
    EXPECT_TRUE(inspector->InspectStorage(storage));
    // Neither the folder nor the m.xml inside it is listed, just the file at the top.
    EXPECT_EQ(Files(inspector, "m"), Names{"Manual.txt"});
}

TEST_F(FilesInspectorTest, ASecondWalkCollectsAgainUnlessTheEntriesWereCleared) {
    CRefPtr<IDataStorage> storage = Archive({"a.xml", "b.xml"});
    inspector->AddEntry("xml", Collector(";.xml"));
    inspector->InspectStorage(storage);
    inspector->InspectStorage(storage);
    // Two walks give each name twice. Files() sorts them, so the pairs stand together rather than
    // in walk order.
    EXPECT_EQ(Files(inspector, "xml"), (Names{"a.xml", "a.xml", "b.xml", "b.xml"}));

    inspector->ClearEntries();
    // Clearing empties the entry but keeps it registered with its pattern, so the next walk fills
    // it again.
    EXPECT_EQ(Files(inspector, "xml"), Names{});
    inspector->InspectStorage(storage);
    EXPECT_EQ(Files(inspector, "xml"), (Names{"a.xml", "b.xml"}));
}

TEST_F(FilesInspectorTest, AStorageThatCannotListIsRefused) {
    Names log;
    inspector->AddEntry("log", new CRecordingEntry("log", &log));
    CRefPtr<IDataStorage> memory = new CMemFileSystem(STREAM_ACCESS_READ | STREAM_ACCESS_WRITE);
    // The storage holds a stream, so the refusal cannot come from its being empty.
    memory->CreateStream("a.xml", STREAM_ACCESS_WRITE);
    for (IDataStorage* storage : {static_cast<IDataStorage*>(nullptr), memory.Get()})
        EXPECT_FALSE(inspector->InspectStorage(storage));
    // A refused storage must not reach the entries at all, neither with a name nor with a call to
    // Clear().
    EXPECT_EQ(log, Names{});
}

TEST_F(FilesInspectorTest, LosingItsLastOwnerReleasesEveryEntry) {
    CRefPtr<CFilesInspectorEntryCollector> entry = Collector(";.xml");
    // The fixture's own pointer is an ordinary reference, so the inspector can still be called
    // after this owner is gone.
    COwnerPtr<CFilesInspector> owner = inspector.Get();
    inspector->AddEntry("xml", entry);
    owner.Reset();
    EXPECT_EQ(entry->IsValid(), 0);
    // The names are forgotten along with the entries, which leaves "xml" free to be added again on
    // the emptied inspector.
    EXPECT_EQ(inspector->GetEntry("xml"), nullptr);
    EXPECT_TRUE(inspector->AddEntry("xml", Collector(";.xml")));
}

class FilesInspectorSaveTest : public FilesInspectorTest {
protected:
    // Entries are saved as objects with a class, so the factory must know the classes before
    // anything is stored or loaded.
    void SetUp() override {
        factory.RegisterType<CFilesInspector>(CLASS_ID_FILES_INSPECTOR);
        factory.RegisterType<CFilesInspectorEntryGDB>(CLASS_ID_FILES_INSPECTOR_ENTRY_GDB);
        factory.RegisterType<CFilesInspectorEntryCollector>(CLASS_ID_FILES_INSPECTOR_ENTRY_COLLECTOR);
    }
    // Loads into an inspector that already has an entry, so that the tests can see whether loading
    // replaces the old entries or adds to them.
    CRefPtr<CFilesInspector> Load(const Bytes& bytes) {
        CRefPtr<CFilesInspector> loaded = new CFilesInspector;
        loaded->AddEntry("before", Collector(";"));
        loaded->Serialize(Open(bytes, &factory));
        return loaded;
    }
    CBasicObjectFactory factory;
};

TEST_F(FilesInspectorSaveTest, ALoadedInspectorHoldsTheSavedEntriesWithTheirNamesAndContents) {
    inspector->AddEntry("maps", Collector("maps\\multiplayer\\;.xml"));
    // An entry of another class stands between the two collectors, so the load has to create the
    // right class for each name.
    inspector->AddEntry("gdb", new CFilesInspectorEntryGDB);
    inspector->AddEntry("all", Collector("maps\\;"));
    CRefPtr<IDataStorage> storage = Archive({"maps\\multiplayer\\coast.xml", "maps\\single\\lake.xml"});
    // The walk comes before the save so that the collected names are part of what is written.
    inspector->InspectStorage(storage);
    const Bytes bytes = Save([&](IStructureSaver* saver) { inspector->Serialize(saver); }, &factory);

    CRefPtr<CFilesInspector> loaded = Load(bytes);
    EXPECT_EQ(loaded->GetEntry("before"), nullptr);
    EXPECT_NE(dynamic_cast<CFilesInspectorEntryGDB*>(loaded->GetEntry("gdb")), nullptr);
    // The saved inspector goes through the same checks as the loaded one, which shows that saving
    // did not disturb it.
    for (IFilesInspector* walked :
         {static_cast<IFilesInspector*>(inspector.Get()), static_cast<IFilesInspector*>(loaded.Get())}) {
        EXPECT_EQ(Files(walked, "maps"), Names{"maps\\multiplayer\\coast.xml"});
        EXPECT_EQ(Files(walked, "all"), (Names{"maps\\multiplayer\\coast.xml", "maps\\single\\lake.xml"}));
        // The patterns came back too.
        walked->ClearEntries();
        // The lists were just cleared, so coast.xml can come back alone only if the pattern
        // "maps\multiplayer\;.xml" was loaded too.
        walked->InspectStorage(storage);
        EXPECT_EQ(Files(walked, "maps"), Names{"maps\\multiplayer\\coast.xml"});
    }
}

TEST_F(FilesInspectorSaveTest, ASavedEntryThatIsNoEntryOrWhoseNameCameBeforeIsDropped) {
    // The factory can create this object, so the load succeeds in making it and then has to notice
    // that it is no entry.
    CRefPtr<IRefCount> notAnEntry = new CFilesInspector;
    CRefPtr<CFilesInspectorEntryCollector> first = Collector(";.xml");
    CRefPtr<CFilesInspectorEntryCollector> again = Collector(";.cvm");
    // The array holds plain pointers, and the references above keep the objects alive until they
    // are stored.
    const std::pair<std::string, IRefCount*> saved[] = {
        {"odd", notAnEntry}, {"maps", first}, {"maps", again}};
    const Bytes bytes = Save(
        [&](IStructureSaver* saver) {
            // Written by hand because AddEntry() would refuse these entries. The outer chunk 1 is
            // the list, with one inner chunk 1 per entry, which holds the name in chunk 1 and the
            // object in chunk 2.
            saver->StartChunk(1);
            for (auto [name, object] : saved) {
                saver->StartChunk(1);
                SerializeChunk(saver, 1, name);
                saver->StartChunk(2);
                saver->StoreObject(object);
                saver->FinishChunk();
                saver->FinishChunk();
            }
            saver->FinishChunk();
        },
        &factory);

    CRefPtr<CFilesInspector> loaded = Load(bytes);
    EXPECT_EQ(loaded->GetEntry("odd"), nullptr);
    loaded->InspectStorage(Archive({"a.xml", "b.cvm"}));
    // The first "maps" wins: its pattern takes a.xml, whereas the later one would have taken
    // b.cvm.
    EXPECT_EQ(Files(loaded, "maps"), Names{"a.xml"});
    EXPECT_TRUE(loaded->RemoveEntry("maps"));
    // One removal has to be enough. A second entry kept under the same name would show up here.
    EXPECT_EQ(loaded->GetEntry("maps"), nullptr);
}

}  // namespace
