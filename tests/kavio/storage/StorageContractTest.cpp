// What every storage kind answers alike: operations it does not support are
// refused and change nothing, null names find and change nothing, and a name
// that tries to leave the storage's root never reaches what lies outside it.
// One table of kinds runs every case.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "base/Strings.h"
#include "kavio/IDataStream.h"
#include "kavio/storage/CommonFileSystem.h"
#include "kavio/storage/FileSystem.h"
#include "kavio/storage/MemFileSystem.h"
#include "kavio/storage/ModFileSystem.h"
#include "kavio/storage/ZipFileSystem.h"
#include "tests/support/StorageFixtures.h"

namespace {

// The root folder "data" of the fixture folder, in the Windows spelling, as
// a folder storage names it.
std::string DataRoot(const CTempFolder& folder) { return folder.Windows("data\\"); }

// A storage kind over a fixture folder that holds "secret.txt" beside the
// storage's root "data"; each storage serves one stream, "a.txt" holding "a".
struct SStorageKind {
    const char* name;
    std::function<CRefPtr<IDataStorage>(const CTempFolder&)> make;
    std::function<std::string(const CTempFolder&)> expectedName;
    bool creates;      // CreateStream makes streams
    bool changes;      // DestroyElement and RenameElement change what it serves
    bool lists;        // CreateEnumerator gives an enumerator
    bool hasLayers;    // AddStorage and RemoveStorage
    bool reachesDisk;  // names are joined to a folder on disk
};

// Failures name the kind.
void PrintTo(const SStorageKind& kind, std::ostream* out) { *out << kind.name; }

void WriteDataArchive(const CTempFolder& folder) {
    WriteArchive(folder, "data/data.pak", {{"a.txt", "a"}}, OLD);
}

const SStorageKind KINDS[] = {
    {"Folder",
     [](const CTempFolder& folder) -> CRefPtr<IDataStorage> {
         folder.Write("data/a.txt", "a");
         return new CFileSystem(folder.Windows("data\\").c_str(), STREAM_ACCESS_READ | STREAM_ACCESS_WRITE,
                                false);
     },
     DataRoot, true, true, true, false, true},
    {"Zip",
     [](const CTempFolder& folder) -> CRefPtr<IDataStorage> {
         WriteDataArchive(folder);
         return new CZipFileSystem(folder.Windows("data\\*.pak").c_str(), STREAM_ACCESS_READ);
     },
     [](const CTempFolder&) { return std::string(); }, false, true, true, false, false},
    {"Common",
     [](const CTempFolder& folder) -> CRefPtr<IDataStorage> {
         WriteDataArchive(folder);
         return new CCommonFileSystem(folder.Windows("data\\*.pak").c_str(), STREAM_ACCESS_READ);
     },
     DataRoot, false, false, true, false, true},
    {"Mod",
     [](const CTempFolder& folder) -> CRefPtr<IDataStorage> {
         WriteDataArchive(folder);
         return new CModFileSystem(folder.Windows("data\\*.pak").c_str(), STREAM_ACCESS_READ);
     },
     DataRoot, false, false, true, true, true},
    {"Memory",
     [](const CTempFolder&) -> CRefPtr<IDataStorage> {
         CRefPtr<IDataStorage> storage = new CMemFileSystem(STREAM_ACCESS_READ | STREAM_ACCESS_WRITE);
         storage->CreateStream("a.txt", STREAM_ACCESS_WRITE)->Write("a", 1);
         return storage;
     },
     [](const CTempFolder&) { return std::string(); }, true, true, false, false, false},
};

// Whether a stream came back; one that did is released.
bool Answered(IDataStream* stream) {
    const CRefPtr<IDataStream> held = stream;
    return held != nullptr;
}

// Every entry below the folder, files and folders, in sorted order.
std::vector<std::string> Entries(const CTempFolder& folder) {
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.Path()))
        entries.push_back(std::filesystem::relative(entry.path(), folder.Path()).string());
    std::sort(entries.begin(), entries.end());
    return entries;
}

class StorageContractTest : public ::testing::TestWithParam<SStorageKind> {
protected:
    void SetUp() override {
        folder.Write("secret.txt", "secret");
        storage = GetParam().make(folder);
        ASSERT_NE(storage.Get(), nullptr);
        ASSERT_EQ(OpenText(storage, "a.txt"), "a");
        vEntries = Entries(folder);
    }

    // The storage serves what it served before, and nothing on disk changed.
    void ExpectUnchanged() {
        EXPECT_EQ(OpenText(storage, "a.txt"), "a");
        EXPECT_EQ(Entries(folder), vEntries);
        EXPECT_EQ(folder.Read("secret.txt"), "secret");
    }

    CTempFolder folder;
    CRefPtr<IDataStorage> storage;
    std::vector<std::string> vEntries;
};

TEST_P(StorageContractTest, UnsupportedOperationsAreRefusedAndChangeNothing) {
    const SStorageKind& kind = GetParam();
    EXPECT_EQ(storage->GetName(), kind.expectedName(folder));
    if (!kind.creates) {
        EXPECT_FALSE(Answered(storage->CreateStream("new.txt", STREAM_ACCESS_WRITE)));
        EXPECT_FALSE(storage->IsExist("new.txt"));
    }
    if (!kind.changes) {
        EXPECT_FALSE(storage->DestroyElement("a.txt"));
        EXPECT_FALSE(storage->RenameElement("a.txt", "b.txt"));
        EXPECT_FALSE(storage->IsExist("b.txt"));
    }
    if (!kind.lists) {
        EXPECT_EQ(CRefPtr<IStorageEnumerator>(storage->CreateEnumerator()).Get(), nullptr);
    }
    if (!kind.hasLayers) {
        CRefPtr<IDataStorage> layer = new CMemFileSystem(STREAM_ACCESS_READ);
        layer->CreateStream("layer.txt", STREAM_ACCESS_WRITE);
        EXPECT_FALSE(storage->AddStorage(layer, "layer"));
        EXPECT_FALSE(storage->IsExist("layer.txt"));
        EXPECT_FALSE(storage->RemoveStorage("layer"));
        EXPECT_FALSE(storage->RemoveStorage(MAIN_BASE_STORAGE));
    }
    ExpectUnchanged();
}

TEST_P(StorageContractTest, NullNamesFindNothingAndChangeNothing) {
    SStorageElementStats stats{};
    EXPECT_FALSE(storage->IsExist(nullptr));
    EXPECT_FALSE(Answered(storage->OpenStream(nullptr, STREAM_ACCESS_READ)));
    EXPECT_FALSE(Answered(storage->OpenStream(nullptr, STREAM_ACCESS_WRITE)));
    EXPECT_FALSE(Answered(storage->CreateStream(nullptr, STREAM_ACCESS_WRITE)));
    EXPECT_FALSE(storage->GetStreamStats(nullptr, &stats));
    EXPECT_FALSE(storage->GetStreamStats("a.txt", nullptr));
    // Some kinds answer true here whether or not anything changed; what
    // counts is that nothing did.
    storage->DestroyElement(nullptr);
    storage->RenameElement(nullptr, "b.txt");
    storage->RenameElement("a.txt", nullptr);
    EXPECT_FALSE(storage->IsExist("b.txt"));
    EXPECT_FALSE(storage->AddStorage(nullptr, "layer"));
    EXPECT_FALSE(storage->RemoveStorage(nullptr));
    if (CRefPtr<IStorageEnumerator> enumerator = storage->CreateEnumerator()) {
        enumerator->Reset(nullptr);
        while (enumerator->Next())
            EXPECT_NE(enumerator->GetStats()->pszName, nullptr);
    }
    ExpectUnchanged();
}

TEST_P(StorageContractTest, NamesThatTryToLeaveTheRootFailAsMissingStreams) {
    const SStorageKind& kind = GetParam();
    const std::string names[] = {
        "..\\secret.txt",
        "units\\..\\..\\secret.txt",
        "../secret.txt",
        "..\\data\\a.txt",
        "units\\..\\a.txt",
        folder.Windows("secret.txt"),
        (folder.Path() / "secret.txt").string(),
        "c:secret.txt",
        "..",
    };
    for (const std::string& text : names) {
        SCOPED_TRACE(text);
        const char* name = text.c_str();
        SStorageElementStats stats{};
        EXPECT_FALSE(storage->IsExist(name));
        EXPECT_FALSE(Answered(storage->OpenStream(name, STREAM_ACCESS_READ)));
        EXPECT_FALSE(storage->GetStreamStats(name, &stats));
        // A storage on disk refuses to write through such a name; the
        // others keep it as a name of their own, away from the disk.
        const bool created = Answered(storage->CreateStream(name, STREAM_ACCESS_WRITE | STREAM_ACCESS_KEEP));
        const bool opened = Answered(storage->OpenStream(name, STREAM_ACCESS_WRITE | STREAM_ACCESS_KEEP));
        const bool destroyed = storage->DestroyElement(name);
        const bool renamed = storage->RenameElement(name, "stolen.txt");
        EXPECT_NE(OpenText(storage, "stolen.txt"), "secret");
        if (kind.reachesDisk) {
            EXPECT_FALSE(created);
            EXPECT_FALSE(opened);
            EXPECT_FALSE(destroyed);
            EXPECT_FALSE(renamed);
            EXPECT_FALSE(storage->RenameElement("a.txt", name));
        }
    }
    if (CRefPtr<IStorageEnumerator> enumerator = storage->CreateEnumerator()) {
        for (const char* mask :
             {"..\\*.*", "units\\..\\..\\*.*", "../*", "units/../../*", "units\\../../*", ".."}) {
            enumerator->Reset(mask);
            while (enumerator->Next()) {
                const std::string listed = enumerator->GetStats()->pszName;
                EXPECT_NE(listed, "secret.txt") << mask;
                EXPECT_NE(listed, "data") << mask;
            }
        }
    }
    ExpectUnchanged();
}

INSTANTIATE_TEST_SUITE_P(Kinds, StorageContractTest, ::testing::ValuesIn(KINDS),
                         [](const ::testing::TestParamInfo<SStorageKind>& info) { return info.param.name; });

}  // namespace
