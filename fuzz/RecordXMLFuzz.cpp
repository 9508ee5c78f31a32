// Reads arbitrary bytes as a record file of the game database: the first
// byte chooses the record class (RecordXMLClasses), the rest is the file the
// database reads that class's record from. A database made for the run over
// a memory data storage then looks the record up as the game does: it reads
// the element, resolves the records it names against the storage's fixed
// records, validates, converts and checks it; game statistics are written
// back too, as a load writes its chapter. The file goes again after the run,
// so that no run reads another's. The database writes its cache beside the
// main storage, which for a memory storage is the working folder: the runs
// make it a temporary folder of their own while the database works, so that
// the cache does not land in the folder the fuzzer was started from.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "base/KavioBinding.h"
#include "fuzz/RecordXMLClasses.h"
#include "kavio/IDataStorage.h"
#include "kavio/ISaveLoadSystem.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingFolder.h"

namespace {

constexpr int MAIN_DATA_STORAGE = 0;

void WriteFile(IDataStorage* storage, const std::string& name, const void* data, size_t size) {
    CRefPtr<IDataStream> stream = storage->CreateStream(name.c_str(), STREAM_ACCESS_WRITE);
    stream->Write(data, static_cast<int>(size));
}

// The main data storage: "objects.xml" and the referenced records.
IDataStorage* DataStorage() {
    static CRefPtr<IDataStorage> storage = [] {
        CRefPtr<IDataStorage> made =
            GetKavioBinding().pSLS->CreateStorage("", STREAM_ACCESS_WRITE, STORAGE_TYPE_MEMORY);
        const std::string objects = RecordXMLObjects();
        WriteFile(made, "objects.xml", objects.data(), objects.size());
        for (const auto& [name, text] : ReferencedRecordFiles())
            WriteFile(made, name, text.data(), text.size());
        return made;
    }();
    static CRegistrySlot slot(MAIN_DATA_STORAGE, storage);
    return storage;
}

const std::filesystem::path& CacheFolder() {
    static const CTempFolder folder;
    return folder.Path();
}

void LookUp(IObjectsDB* database, const SRecordXMLClass& recordClass) {
    switch (recordClass.lookup) {
        case ERecordLookup::DESCRIBED:
            database->GetRPGStats(database->GetDesc(recordClass.name));
            return;
        case ERecordLookup::BY_KIND:
            database->GetRPGStatsByKind(recordClass.name, recordClass.kind);
            return;
        case ERecordLookup::GAME_STATS: {
            SBasicGameStats* record = database->GetGameStats(recordClass.name, recordClass.kind);
            // A loaded game writes its chapter back to the chapter's file.
            if (record != nullptr)
                WriteTree([&](IDataTree* tree) { record->SerializeTree(tree); });
            // A plain record is the caller's.
            if (recordClass.kind == GAME_STATS_BASIC)
                delete record;
            return;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 0x7FFFFFFF)
        return 0;
    const std::span<const SRecordXMLClass> classes = RecordXMLClasses();
    const SRecordXMLClass& recordClass = classes[data[0] % classes.size()];
    IDataStorage* storage = DataStorage();
    const std::string file = RecordXMLFile(recordClass, recordClass.name);
    WriteFile(storage, file, data + 1, size - 1);
    {
        const CWorkingFolder cacheFolder(CacheFolder());
        CRefPtr<IObjectsDB> database = CreateObjectsDB();
        database->Load();
        LookUp(database, recordClass);
    }
    storage->DestroyElement(file.c_str());
    return 0;
}
