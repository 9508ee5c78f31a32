/*
 * Copies the sample archive to a temporary folder, opens the copy for reading through a file
 * pattern and registers it as the main storage; if opening fails, nothing is registered.
 */
#include "tests/gfx/SampleStorage.h"

#include <filesystem>

#include "base/KavioBinding.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"

CSampleStorage::CSampleStorage() {
    const std::filesystem::path sample = SAMPLE_DATA_FOLDER;
    std::filesystem::create_directories(oCopy.Path() / "data");
    std::filesystem::copy_file(sample / "data" / "sample.pak", oCopy.Path() / "data" / "sample.pak");
    pStorage = GetKavioBinding().pSLS->CreateStorage(oCopy.Windows("data\\*.pak").c_str(), STREAM_ACCESS_READ,
                                                     STORAGE_TYPE_MOD);
    if (pStorage)
        oSlot.emplace(SINGLETON_MAIN_STORAGE, pStorage.Get());
}
