/*
 * Opens the main storage's files and wraps the resulting streams in read-only XML trees or
 * structure savers, which the loader template then reads records from.
 */
#include "game/mapgen/records/RecordLoader.h"

#include "base/KavioBinding.h"
#include "kavio/IDataStorage.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/ISingleton.h"

namespace {

constexpr char RECORD_ROOT[] = "base";

}  // namespace

CRefPtr<IDataStream> OpenRMRecordStream(const std::string& fileName) {
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    // Without this check a program running without a main storage would fail here instead of
    // reporting an unopened file.
    if (storage == nullptr)
        return nullptr;
    return storage->OpenStream(fileName.c_str(), STREAM_ACCESS_READ);
}

CRefPtr<IDataTree> OpenRMRecordTree(IDataStream* stream) {
    return GetKavioBinding().pSLS->CreateDataTreeXML(stream, DTM_READ, RECORD_ROOT);
}

CRefPtr<IStructureSaver> OpenRMRecordSaver(IDataStream* stream) {
    return GetKavioBinding().pSLS->CreateStructureSaver(stream, SSM_READ, nullptr);
}
