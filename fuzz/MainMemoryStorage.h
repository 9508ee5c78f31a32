#pragma once
// A memory storage registered as the main data storage, for the targets and
// seed programs whose readers open their files by name from it. A target keeps
// one for its whole run, since the registry's entry and the storage would
// otherwise be made again for every input.

#include <cstddef>
#include <cstdint>

#include "base/KavioBinding.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "tests/support/RegistrySlot.h"

struct SMainMemoryStorage {
    // Stores the bytes as the file of that name, replacing the one stored
    // there. False for bytes too many for a stream.
    bool Store(const char* fileName, const void* data, size_t size) {
        if (size > 0x7FFFFFFF)
            return false;
        CRefPtr<IDataStream> file = pStorage->CreateStream(fileName, STREAM_ACCESS_WRITE);
        return file && file->Write(data, static_cast<int>(size)) == static_cast<int>(size);
    }

    CRefPtr<IDataStorage> pStorage =
        GetKavioBinding().pSLS->CreateStorage("", STREAM_ACCESS_READ, STORAGE_TYPE_MEMORY);
    CRegistrySlot oSlot{SINGLETON_MAIN_STORAGE, pStorage.Get()};
};
