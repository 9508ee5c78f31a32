/*
 * Joins paths, opens files for writing and turns a failure to do so into a message and a false or
 * null result.
 */
#include "tools/mapgen/RecordFiles.h"

#include <cstdio>

#include "base/KavioBinding.h"
#include "game/map/files/MapFiles.h"
#include "kavio/ISaveLoadSystem.h"

namespace {

constexpr const char* RECORD_ROOT = "base";

}  // namespace

std::string DataPath(const std::string& folder, const std::string& name) {
    // No second backslash after one already there, and none before a name with no folder, which
    // stays relative.
    if (folder.empty() || folder.back() == '\\')
        return folder + name;
    return folder + '\\' + name;
}

bool ReportUnwritable(const std::string& path) {
    std::fprintf(stderr, "make_random_map_data: cannot write %s\n", path.c_str());
    return false;
}

// The stream is handed out so that the caller holds it for as long as the tree writes to it.
CRefPtr<IDataTree> CreateRecordTree(const std::string& path, CRefPtr<IDataStream>& stream) {
    stream = CreateFileStream(path, STREAM_ACCESS_WRITE);
    CRefPtr<IDataTree> tree =
        stream ? GetKavioBinding().pSLS->CreateDataTreeXML(stream, DTM_WRITE, RECORD_ROOT) : nullptr;
    if (!tree)
        ReportUnwritable(path);
    return tree;
}

bool WriteBytesFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    CRefPtr<IDataStream> stream = CreateFileStream(path, STREAM_ACCESS_WRITE);
    const int size = static_cast<int>(bytes.size());
    // A short write counts as a failure too.
    if (!stream || stream->Write(bytes.data(), size) != size)
        return ReportUnwritable(path);
    return true;
}
