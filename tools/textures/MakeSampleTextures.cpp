// Writes the sample data's textures into its source folder:
// make_sample_textures <folder> gives <folder>/textures/.../<name>_h.dds for
// each of them.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/textures/SampleTextures.h"

namespace {

// The texture's name uses backslashes, which become slashes so that the path splits into folders
// on other platforms as well.
bool WriteTexture(const std::filesystem::path& folder, const SSampleTexture& texture) {
    std::string relative = std::string(texture.name) + HIGH_QUALITY_SUFFIX;
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    const std::filesystem::path path = folder / relative;
    std::error_code error;
    // The error code is not examined: if the folder is still missing, the file fails to open and
    // the check after close() reports it.
    std::filesystem::create_directories(path.parent_path(), error);
    const std::vector<uint8_t> file = texture.make();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    // Closing before the check flushes the stream, so a failure in the last buffered bytes is
    // noticed too.
    out.close();
    if (!out) {
        std::printf("make_sample_textures: cannot write %s\n", path.string().c_str());
        return false;
    }
    std::printf("%s: %zu bytes\n", path.string().c_str(), file.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_sample_textures <folder>\n", stdout);
        return 2;
    }
    // The first failure ends the run with 1; textures written before it stay in place.
    for (const SSampleTexture& texture : SampleTextures()) {
        if (!WriteTexture(argv[1], texture))
            return 1;
    }
    return 0;
}
