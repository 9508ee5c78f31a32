#pragma once
// What the seed programs share beside the tests' support: the seed folder
// from the command line and the writing of a seed.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/MemoryStreams.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WorkingFolder.h"

// The folder a seed program writes into, its only argument; empty (after a
// usage line) when it was not given.
inline std::string SeedFolder(int argc, char** argv) {
    if (argc == 2)
        return argv[1];
    std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
    return {};
}

inline void WriteSeed(const std::string& folder, const std::string& name, const std::string& bytes) {
    std::ofstream(folder + "/" + name, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteSeed(const std::string& folder, const std::string& name, const Bytes& bytes) {
    WriteSeed(folder, name, std::string(bytes.begin(), bytes.end()));
}

inline void WriteSeed(const std::string& folder, const std::string& name, IDataStream* stream) {
    WriteSeed(folder, name, StreamText(stream));
}

// A seed program whose game writes its files into the current folder: the
// seed folder made absolute, and a temporary current folder for the run.
// `folder` is empty (after a usage line) when no seed folder was given.
struct SSeedsInTemporaryFolder {
    SSeedsInTemporaryFolder(int argc, char** argv) {
        const std::string given = SeedFolder(argc, argv);
        if (!given.empty())
            folder = std::filesystem::absolute(given).string();
    }

    std::string folder;
    CTempFolder temporary;
    CWorkingFolder here{temporary.Path()};
};
