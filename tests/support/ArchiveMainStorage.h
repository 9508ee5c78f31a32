#pragma once
// A data folder of one archive, "data.pak", as the main storage (singleton 0)
// for the object's life, for the tests of what reads the data folder's files
// from an archive.

#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/ISingleton.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TempFolder.h"

class CArchiveMainStorage {
public:
    explicit CArchiveMainStorage(const std::vector<uint8_t>& archive)
        : oSlot(GetSingletonGlobal_Hook(), SINGLETON_MAIN_STORAGE) {
        oFolder.Write("data.pak", std::string(archive.begin(), archive.end()));
        oSlot.Set(GetKavioBinding().pSLS->CreateStorage(oFolder.Windows("*.pak").c_str(), STREAM_ACCESS_READ,
                                                        STORAGE_TYPE_ZIP));
    }

private:
    CTempFolder oFolder;
    CRegistrySlot oSlot;
};
