#include "kavio/storage/ZipArchiveFile.h"

#include <memory>

#include "platform/win32/Files.h"

CFileStream* OpenZipArchive(const std::string& path) {
    auto archive = std::make_unique<CFileStream>(path.c_str(), STREAM_ACCESS_READ);
    return archive->IsOpen() ? archive.release() : nullptr;
}

CFileStream* CZipArchiveFile::Open(const std::string& path) {
    BY_HANDLE_FILE_INFORMATION found;
    if (!GetFileInformationByName(path.c_str(), &found)) {
        pFile = nullptr;
        return nullptr;
    }
    if (bKnown && found.dwVolumeSerialNumber == nVolume && found.nFileIndexHigh == nIndexHigh &&
        found.nFileIndexLow == nIndexLow)
        return pFile;
    pFile = OpenZipArchive(path);
    // Told apart by the open file itself, not by the look above: the path
    // may have changed in between. One that cannot be told apart is opened
    // anew every time.
    BY_HANDLE_FILE_INFORMATION opened;
    bKnown = pFile && pFile->GetFileInformation(&opened);
    if (bKnown) {
        nVolume = opened.dwVolumeSerialNumber;
        nIndexHigh = opened.nFileIndexHigh;
        nIndexLow = opened.nFileIndexLow;
    }
    return pFile;
}
