/*
 * Swaps a new file in for an old one by renaming, so that the copying touches only the temporary
 * file. If the final rename fails, the old file is renamed back before false is returned.
 */
#include "base/FileReplacement.h"

#include "base/RefCount.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"

namespace {

constexpr char TEMPORARY_SUFFIX[] = ".tmp";
constexpr char PREVIOUS_SUFFIX[] = ".old";

// The bytes as the file `name`; false, with no file left, when the disk took
// less than all of them.
bool WriteWhole(IDataStorage* folder, const std::string& name, IDataStream* bytes) {
    bool written = false;
    {
        // The inner scope drops this reference before the file is destroyed below or renamed by
        // ReplaceFileWhole.
        CRefPtr<IDataStream> file = folder->CreateStream(name.c_str(), STREAM_ACCESS_WRITE);
        if (file == nullptr)
            return false;
        const int size = bytes->GetSize();
        bytes->Seek(0, SEEK_ORIGIN_BASE);
        // The copied count and the resulting file size must both match, so a short write counts as
        // a failure.
        written = bytes->CopyTo(file, size) == size && file->GetSize() == size;
        file->Flush();
    }
    if (!written)
        folder->DestroyElement(name.c_str());
    return written;
}

}  // namespace

bool ReplaceFileWhole(IDataStorage* folder, const std::string& name, IDataStream* bytes) {
    const std::string temporary = name + TEMPORARY_SUFFIX;
    const std::string previous = name + PREVIOUS_SUFFIX;
    if (folder == nullptr || bytes == nullptr || !WriteWhole(folder, temporary, bytes))
        return false;
    const bool hadOld = folder->IsExist(name.c_str());
    if (hadOld) {
        // A previous copy left by an interrupted run is removed first, so that its name is free
        // for the rename.
        folder->DestroyElement(previous.c_str());
        if (!folder->RenameElement(name.c_str(), previous.c_str())) {
            folder->DestroyElement(temporary.c_str());
            return false;
        }
    }
    if (!folder->RenameElement(temporary.c_str(), name.c_str())) {
        if (hadOld)
            folder->RenameElement(previous.c_str(), name.c_str());
        folder->DestroyElement(temporary.c_str());
        return false;
    }
    if (hadOld)
        folder->DestroyElement(previous.c_str());
    return true;
}
