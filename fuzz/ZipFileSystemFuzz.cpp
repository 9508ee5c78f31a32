// Any bytes as a "*.pak" archive: the zip storage indexes it, lists it and
// opens and reads every entry, and must neither crash nor read outside what
// it was given.

#include <cstdint>
#include <string>
#include <vector>

#include "kavio/IDataStream.h"
#include "kavio/storage/ZipFileSystem.h"
#include "tests/support/TempFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A folder for this input alone: libFuzzer ends the run without running
    // destructors, so nothing may outlive an input.
    const CTempFolder folder;
    folder.Write("a.pak", std::string(reinterpret_cast<const char*>(data), size));
    CRefPtr<CZipFileSystem> storage = new CZipFileSystem(folder.Windows("*.pak").c_str(), STREAM_ACCESS_READ);
    CRefPtr<IStorageEnumerator> enumerator = storage->CreateEnumerator();
    enumerator->Reset("*.*");
    std::vector<char> buffer(4096);
    while (enumerator->Next()) {
        const std::string name = enumerator->GetStats()->pszName;
        SStorageElementStats stats{};
        storage->GetStreamStats(name.c_str(), &stats);
        CRefPtr<IDataStream> stream = storage->OpenStream(name.c_str(), STREAM_ACCESS_READ);
        while (stream && stream->Read(buffer.data(), static_cast<int>(buffer.size())) > 0) {
        }
    }
    return 0;
}
