/*
 * Merges an archive storage and a folder storage into one set of names. The constructor walks both
 * and records for each lower-case name the storage that serves it; nothing changes the index after
 * that. Lookups try the index first and pass a name it lacks to the folder. The storage found then
 * does the actual work, under its own spelling of an indexed name.
 */
#include "kavio/storage/CommonFileSystem.h"

#include "base/GlobalVar.h"
#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "base/VisitedFolders.h"
#include "kavio/IConsoleBuffer.h"
#include "kavio/IDataStream.h"
#include "kavio/storage/FileSystem.h"
#include "kavio/storage/NameMapEnumerator.h"
#include "kavio/storage/StorageKey.h"
#include "kavio/storage/ZipFileSystem.h"

namespace {

constexpr int REPORT_CHANNEL = 2;  // "Console Feedbacks"
constexpr uint32_t REPORT_COLOR = 0xFFFF0000;

// Tells the console which stream could not be opened, when the global
// variable "report" reads as 1.
void ReportFailedOpen(const char* name, int mode) {
    if (GetGlobalVarInt("report", 0) != 1)
        return;
    if (auto* console = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER))
        console->Write(REPORT_CHANNEL,
                       FormatString("Can't open stream \"%s\" with access mode 0x%.8x", name,
                                    static_cast<unsigned>(mode))
                           .c_str(),
                       REPORT_COLOR, true);
}

// An index entry as an enumerator lists it: a stream of unknown size.
SStorageElementStats IndexRecord(const std::string& name, const CCommonFileSystem::SIndexEntry& entry) {
    return {name.c_str(), SET_STREAM, -1, entry.nStamp, entry.nStamp, entry.nStamp};
}

}  // namespace

CCommonFileSystem::CCommonFileSystem(const char* path, int mode) : mIndex(STORAGE_INDEX_BUCKETS) {
    // The write and keep flags are dropped for creating the two inner storages; OpenStream still
    // passes on its caller's own mode.
    const int readMode = mode & ~(STREAM_ACCESS_WRITE | STREAM_ACCESS_KEEP);
    const std::string text = WithBackslashes(path ? path : "");
    const size_t slash = text.rfind('\\');
    const std::string folder = slash == std::string::npos ? ".\\" : text.substr(0, slash + 1);
    // Archives first: a loose file then replaces a packed one only when it
    // is strictly newer.
    CVisitedFolders visited;
    pZip = new CZipFileSystem(text.c_str(), readMode);
    Index(pZip, "", "", visited);
    pFolder = new CFileSystem(folder.c_str(), readMode, false);
    sName = pFolder->GetName();
    // The root is entered before the walk so that a link leading back to it is not indexed as a
    // new folder.
    visited.Enter(pFolder->GetRoot());
    Index(pFolder, pFolder->GetRoot(), "", visited);
}

void CCommonFileSystem::Index(IDataStorage* storage, const std::string& root, const std::string& prefix,
                              CVisitedFolders& visited) {
    CRefPtr<IStorageEnumerator> enumerator = storage->CreateEnumerator();
    if (!enumerator)
        return;
    enumerator->Reset((prefix + "*.*").c_str());
    while (enumerator->Next()) {
        const SStorageElementStats* element = enumerator->GetStats();
        const std::string name = prefix + element->pszName;
        // A folder reached again through a symbolic link is not indexed twice;
        // its names under the second path still open through the folder.
        if (element->nType == SET_FOLDER) {
            if (visited.Enter(root + name))
                Index(storage, root, name + "\\", visited);
            continue;
        }
        // A new key starts with a null storage and so takes the first copy found. After an archive
        // copy stamped 100, a loose one stamped 100 is passed over and one stamped 101 replaces
        // it.
        SIndexEntry& entry = mIndex[MakeStorageKey(name)];
        if (!entry.pStorage || entry.nStamp < element->mtime)
            entry = {element->mtime, storage, name};
    }
}

const CCommonFileSystem::SIndexEntry* CCommonFileSystem::Find(const char* name) const {
    const auto place = mIndex.find(MakeStorageKey(name));
    return place == mIndex.end() ? nullptr : &place->second;
}

// An indexed name counts as present even if its file has since been deleted from the disk.
bool CCommonFileSystem::IsExist(const char* name) { return name && (Find(name) || pFolder->IsExist(name)); }

IDataStream* CCommonFileSystem::OpenStream(const char* name, int mode) {
    if (!name)
        return nullptr;
    const SIndexEntry* entry = Find(name);
    // When the storage the index names fails to open the stream, the other one is not tried.
    IDataStream* stream =
        entry ? entry->pStorage->OpenStream(entry->sName.c_str(), mode) : pFolder->OpenStream(name, mode);
    if (!stream)
        ReportFailedOpen(name, mode);
    return stream;
}

bool CCommonFileSystem::GetStreamStats(const char* name, SStorageElementStats* stats) {
    if (!IsExist(name))
        return false;
    // IsExist has already turned away a null name, and a name without an entry here is one the
    // folder has.
    const SIndexEntry* entry = Find(name);
    return entry ? entry->pStorage->GetStreamStats(entry->sName.c_str(), stats)
                 : pFolder->GetStreamStats(name, stats);
}

IStorageEnumerator* CCommonFileSystem::CreateEnumerator() {
    // Files added since creation can be opened by name but are not listed.
    return new CTNameMapEnumerator<CIndex>(mIndex, this, IndexRecord);
}
