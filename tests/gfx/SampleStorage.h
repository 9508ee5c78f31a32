#pragma once
// The sample data's archive, copied into a temporary folder and mounted as
// the main data storage for the object's life, so that a test reads the
// very files the program does and never touches the repository's copy.

#include <optional>

#include "kavio/IDataStorage.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/TempFolder.h"

class CSampleStorage {
public:
    CSampleStorage();

    // Null when the archive could not be mounted.
    IDataStorage* Get() const { return pStorage.Get(); }

private:
    CTempFolder oCopy;
    CRefPtr<IDataStorage> pStorage;
    std::optional<CRegistrySlot> oSlot;
};
