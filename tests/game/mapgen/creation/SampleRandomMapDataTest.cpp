// The generator data set committed with the sample data is the data-set
// tool's miniature set as the tool writes it today, file for file, with no
// file the tool no longer writes left beside it. The program defines
// SAMPLE_DATA_FOLDER, the tree's data/sample.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "tests/support/FolderFiles.h"
#include "tests/support/TempFolder.h"
#include "tools/mapgen/RandomMapData.h"

namespace {

const std::filesystem::path SAMPLE_SOURCE = std::filesystem::path(SAMPLE_DATA_FOLDER) / "source";
constexpr char REMAKE[] = "run make_random_map_data data/sample/source miniature, then data/sample/make-pak";

TEST(SampleRandomMapDataTest, TheSampleHoldsTheToolsMiniatureSet) {
    CTempFolder written;
    ASSERT_TRUE(WriteRandomMapData(written.Windows(), MiniatureRandomMapShape()));
    const std::map<std::string, std::string> files = FolderFiles(written.Path());
    ASSERT_FALSE(files.empty());
    std::set<std::filesystem::path> folders;
    for (const auto& [name, bytes] : files) {
        // Whole files are too large for a readable difference.
        EXPECT_TRUE(ReadFileBytes(SAMPLE_SOURCE / name) == bytes) << name << ": " << REMAKE;
        // The root holds the sample's other data.
        if (const std::filesystem::path folder = std::filesystem::path(name).parent_path(); !folder.empty())
            folders.insert(folder);
    }
    for (const std::filesystem::path& folder : folders) {
        for (const auto& entry : std::filesystem::directory_iterator(SAMPLE_SOURCE / folder)) {
            const std::string name = (folder / entry.path().filename()).generic_string();
            EXPECT_TRUE(entry.is_directory() || files.contains(name))
                << name << ": the tool writes no such file; remove it, then run data/sample/make-pak";
        }
    }
}

}  // namespace
