// Mounting a data folder of a few thousand loose files and two archives
// through the common storage, and then opening every name it lists and
// reading each stream whole: what the game waits for at start. Beside each,
// the same work done by the libraries underneath in the same run: a walk of
// the folder with readdir and stat, plain open and read of every file, and
// zlib alone inflating the archives' entries from the bytes read.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/RatioReporter.h"
#include "bench/ZipFixture.h"
#include "kavio/IDataStream.h"
#include "kavio/storage/CommonFileSystem.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int LOOSE_FILES = 3000;
constexpr int LOOSE_FOLDERS = 30;
constexpr int ARCHIVE_ENTRIES = 1500;

// data\ holds textes\partN\ folders of loose files, and units.pak and
// buildings.pak whose entries no loose file shadows.
struct SDataFolder {
    SDataFolder()
        : archives{MakeBenchArchive("units", 0, ARCHIVE_ENTRIES),
                   MakeBenchArchive("buildings", ARCHIVE_ENTRIES, ARCHIVE_ENTRIES)} {
        for (int i = 0; i < LOOSE_FILES; ++i) {
            std::string text;
            for (int line = 0; text.size() < 256u + (i * 131) % 3840; ++line)
                text += "text" + std::to_string(i) + "_" + std::to_string(line) + " = \"a line of text\"\n";
            folder.Write(
                "data/textes/part" + std::to_string(i % LOOSE_FOLDERS) + "/text" + std::to_string(i) + ".txt",
                text);
        }
        const char* files[] = {"data/units.pak", "data/buildings.pak"};
        for (int i = 0; i < 2; ++i)
            folder.Write(files[i], std::string(archives[i].bytes.begin(), archives[i].bytes.end()));
    }

    // Loose files, the archives among them, and the archives' entries.
    int NameCount() const { return LOOSE_FILES + 2 + 2 * ARCHIVE_ENTRIES; }
    const SBenchArchive* ArchiveAt(const std::string& path) const {
        if (path.ends_with("units.pak"))
            return &archives[0];
        return path.ends_with("buildings.pak") ? &archives[1] : nullptr;
    }

    CTempFolder folder;
    SBenchArchive archives[2];
};

const SDataFolder& DataFolder() {
    static const SDataFolder data;
    return data;
}

CRefPtr<IDataStorage> Mount(const SDataFolder& data) {
    return new CCommonFileSystem(data.folder.Windows("data\\*.pak").c_str(), STREAM_ACCESS_READ);
}

// Every file below `folder`, each examined once, as a plain program lists a
// data folder; folders are walked depth first.
void ListFiles(const std::string& folder, std::vector<std::string>& files) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string name = entry->d_name;
        struct stat status;
        if (name == "." || name == ".." || ::fstatat(::dirfd(dir.get()), name.c_str(), &status, 0) != 0)
            continue;
        if (S_ISDIR(status.st_mode))
            ListFiles(folder + "/" + name, files);
        else
            files.push_back(folder + "/" + name);
    }
}

// The whole file through open and read; false when it cannot be read.
bool ReadWhole(const std::string& path, std::vector<uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status;
    if (fd < 0 || ::fstat(fd, &status) != 0) {
        ::close(fd);
        return false;
    }
    bytes.resize(static_cast<size_t>(status.st_size));
    const bool whole = ::read(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    ::close(fd);
    return whole;
}

// The central directory of an archive file: its end record and the bytes
// before it that the record counts.
bool ReadDirectory(const std::string& path, std::vector<uint8_t>& bytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status;
    uint8_t end[22];
    bool read = fd >= 0 && ::fstat(fd, &status) == 0 && status.st_size >= 22 &&
                ::pread(fd, end, sizeof(end), status.st_size - 22) == 22;
    if (read) {
        bytes.resize(end[12] | end[13] << 8 | end[14] << 16 | static_cast<uint32_t>(end[15]) << 24);
        read =
            ::pread(fd, bytes.data(), bytes.size(), status.st_size - 22 - static_cast<off_t>(bytes.size())) ==
            static_cast<ssize_t>(bytes.size());
    }
    ::close(fd);
    return read;
}

void BM_CommonStorageMounts(benchmark::State& state) {
    const SDataFolder& data = DataFolder();
    for (auto _ : state) {
        CRefPtr<IDataStorage> storage = Mount(data);
        if (!storage->IsExist("units\\unit0.xml"))
            state.SkipWithError("the data did not mount");
    }
}
BENCHMARK(BM_CommonStorageMounts)->Unit(benchmark::kMillisecond);

void BM_PosixListsTheFolderAndArchives(benchmark::State& state) {
    const SDataFolder& data = DataFolder();
    const std::string root = (data.folder.Path() / "data").string();
    std::vector<std::string> files;
    std::vector<uint8_t> directory;
    for (auto _ : state) {
        files.clear();
        ListFiles(root, files);
        for (const std::string& file : files)
            if (data.ArchiveAt(file) && !ReadDirectory(file, directory))
                state.SkipWithError("an archive did not read");
    }
}
BENCHMARK(BM_PosixListsTheFolderAndArchives)->Unit(benchmark::kMillisecond);

void BM_CommonStorageMountsAndReadsEveryName(benchmark::State& state) {
    const SDataFolder& data = DataFolder();
    std::vector<char> bytes;
    for (auto _ : state) {
        CRefPtr<IDataStorage> storage = Mount(data);
        CRefPtr<IStorageEnumerator> names = storage->CreateEnumerator();
        names->Reset("*.*");
        int opened = 0;
        while (names->Next()) {
            CRefPtr<IDataStream> stream = storage->OpenStream(names->GetStats()->pszName, STREAM_ACCESS_READ);
            if (!stream)
                break;
            bytes.resize(static_cast<size_t>(stream->GetSize()));
            if (stream->Read(bytes.data(), static_cast<int>(bytes.size())) != static_cast<int>(bytes.size()))
                break;
            ++opened;
        }
        if (opened != data.NameCount())
            state.SkipWithError("a name did not read whole");
    }
    state.SetItemsProcessed(state.iterations() * data.NameCount());
}
BENCHMARK(BM_CommonStorageMountsAndReadsEveryName)->Unit(benchmark::kMillisecond);

void BM_PosixAndZlibReadEveryName(benchmark::State& state) {
    const SDataFolder& data = DataFolder();
    const std::string root = (data.folder.Path() / "data").string();
    std::vector<std::string> files;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> inflated;
    for (auto _ : state) {
        files.clear();
        ListFiles(root, files);
        for (const std::string& file : files) {
            const SBenchArchive* archive = data.ArchiveAt(file);
            if (!ReadWhole(file, bytes) ||
                (archive && !InflateWithZlibAlone(*archive, bytes.data(), inflated)))
                state.SkipWithError("a file did not read whole");
        }
        benchmark::DoNotOptimize(inflated.data());
    }
    state.SetItemsProcessed(state.iterations() * data.NameCount());
}
BENCHMARK(BM_PosixAndZlibReadEveryName)->Unit(benchmark::kMillisecond);

constexpr SBenchRatio RATIOS[] = {
    {"mounting, times the plain listing", "BM_CommonStorageMounts", "BM_PosixListsTheFolderAndArchives",
     ERatioOf::CPU_TIME},
    {"mounting and reading every name, times the plain calls", "BM_CommonStorageMountsAndReadsEveryName",
     "BM_PosixAndZlibReadEveryName", ERatioOf::CPU_TIME},
};

}  // namespace

int main(int argc, char** argv) { return RunRatioBenchmarks(argc, argv, RATIOS); }
