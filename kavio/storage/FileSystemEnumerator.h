#pragma once
// Lists the files and folders below a folder storage's root that match a mask
// of '*' and '?' (without regard to case). The mask may hold a sub-folder
// part: maps\*.xml lists the xml files of the root's folder maps, by their
// bare names. A mask whose folder part would leave the root lists nothing.

#include <string>

#include "base/RefCount.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "platform/win32/FileFind.h"

class CFileSystemEnumerator : public CTRefCount<IStorageEnumerator> {
public:
    // `root` is absolute and ends in '\'.
    explicit CFileSystemEnumerator(const std::string& root);
    ~CFileSystemEnumerator() override;

    void Reset(const char* mask) override;
    bool Next() override;
    // All zero while no element is current.
    const SStorageElementStats* GetStats() override;

private:
    bool StartSearch();
    void CloseSearch();
    void FillStats();

    HANDLE hSearch = INVALID_HANDLE_VALUE;
    WIN32_FIND_DATAA oFindData{};
    std::string sFolder;
    std::string sMask;
    std::string sRoot;
    std::string sName;
    SStorageElementStats oStats{};
};
