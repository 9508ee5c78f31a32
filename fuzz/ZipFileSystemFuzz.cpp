// Any bytes as a "*.pak" archive: the zip storage indexes it, lists it and
// opens and reads every entry, and must neither crash nor read outside what
// it was given.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "kavio/IDataStream.h"
#include "kavio/ZipFileSystem.h"

namespace {

// A folder holding the archive under test, for one input: libFuzzer ends the
// run without running destructors, so nothing may outlive an input.
class CTempArchiveFolder {
public:
    CTempArchiveFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zipfuzz-XXXXXX").string();
        sPath = ::mkdtemp(pattern.data());
    }
    ~CTempArchiveFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(sPath, ignored);
    }
    const std::string& Path() const { return sPath; }

private:
    std::string sPath;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CTempArchiveFolder folder;
    const std::string archive = folder.Path() + "/a.pak";
    if (FILE* file = std::fopen(archive.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    CRefPtr<CZipFileSystem> storage =
        new CZipFileSystem((folder.Path() + "\\*.pak").c_str(), STREAM_ACCESS_READ);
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
