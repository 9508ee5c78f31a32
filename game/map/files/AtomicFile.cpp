#include "game/map/files/AtomicFile.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/RefCount.h"
#include "base/StringFormat.h"
#include "game/map/files/MapFiles.h"
#include "game/map/files/RelativeNames.h"
#include "platform/crt/Io.h"
#include "platform/win32/Files.h"
#include "platform/win32/Paths.h"

namespace {

// Beside the target, so that the rename stays on one file system and never
// has to copy. A name that a file already has may be another caller's real
// file, which the temporary would overwrite and then delete or move away;
// the counter keeps two writers of one target apart.
std::string MakeTemporaryName(const std::string& path) {
    static std::atomic<unsigned> next{0};
    std::string name;
    do
        name = path + "." + std::to_string(next++) + ".tmp";
    while (NCrt::_access(name.c_str(), 0) != -1);
    return name;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, const std::function<bool(IDataStream*)>& write) {
    const std::string temporary = MakeTemporaryName(path);
    // The temporary lies in the target's folder: where it stays inside the
    // data folder, so does the renamed file.
    if (!StaysInsideMainStorage(temporary)) {
        DebugTrace("Refused to write \"%s\": a linked folder leads out of the data folder\n", path.c_str());
        return false;
    }
    CRefPtr<IDataStream> stream = CreateFileStream(temporary, STREAM_ACCESS_WRITE);
    if (!stream)
        return false;
    bool whole = false;
    try {
        whole = write(stream.Get());
    } catch (...) {
        // A writer that gave up part way leaves a part of a file, which must
        // not take the place of a whole one nor stay behind.
    }
    // The file is closed before it is renamed, so every byte is in it.
    stream.Reset();
    if (whole) {
        // The platform's MoveFileA never replaces its target; here the
        // replacing is the point.
        std::error_code error;
        std::filesystem::rename(ToNativePath(temporary), ToNativePath(path), error);
        whole = !error;
    }
    if (!whole)
        DeleteFileA(temporary.c_str());
    return whole;
}
