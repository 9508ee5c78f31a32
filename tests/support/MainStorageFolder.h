#pragma once
// A temporary folder mounted as the main data storage (singleton 0) while the
// object lives. The storage is the folder "data" inside it, so that a file
// can also lie just outside the storage's root.

#include <string>

#include "base/KavioBinding.h"
#include "kavio/IDataStorage.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/ISingleton.h"
#include "tests/support/MemoryStreams.h"
#include "tests/support/TempFolder.h"

class CMainStorageFolder {
public:
    CMainStorageFolder() {
        oFolder.Write("data/.keep", "");
        CRefPtr<IDataStorage> storage = GetKavioBinding().pSLS->CreateStorage(
            (oFolder.Windows("data") + "\\").c_str(), STREAM_ACCESS_READ, STORAGE_TYPE_FOLDER);
        GetKavioBinding().pSingleton->Register(SINGLETON_MAIN_STORAGE, storage);
    }
    ~CMainStorageFolder() { GetKavioBinding().pSingleton->Remove(SINGLETON_MAIN_STORAGE); }
    CMainStorageFolder(const CMainStorageFolder&) = delete;
    CMainStorageFolder& operator=(const CMainStorageFolder&) = delete;

    // `relative` below the temporary folder; the storage sees "data/...".
    void Write(const std::string& relative, const std::string& contents) const {
        oFolder.Write(relative, contents);
    }
    void Write(const std::string& relative, const Bytes& contents) const {
        oFolder.Write(relative, std::string(contents.begin(), contents.end()));
    }

private:
    CTempFolder oFolder;
};
