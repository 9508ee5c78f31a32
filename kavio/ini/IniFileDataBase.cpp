/*
 * Turns table names into INI tables, from files below one folder or, when no folder was given,
 * from the main data storage. The constructor settles the folder once, and LoadTable picks its
 * source by whether that is empty.
 */
#include "kavio/ini/IniFileDataBase.h"

#include "base/File.h"
#include "base/KavioBinding.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ini/IniFile.h"
#include "kavio/storage/FileSystem.h"

namespace {

// The table of the main data storage's stream; an empty table when the
// storage or the stream is missing, null when the stream is empty.
IDataTable* LoadFromMainStorage(const char* name) {
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    // The smart pointer keeps the stream alive while the table is parsed and lets it go on return;
    // the table keeps its own copy of the text.
    CRefPtr<IDataStream> stream =
        storage != nullptr ? storage->OpenStream(name, STREAM_ACCESS_READ) : nullptr;
    return stream ? CreateIniFile(stream) : new CIniFile;
}

}  // namespace

CIniFileDataBase::CIniFileDataBase(const char* path, int /*mode*/) {
    const std::string given = path != nullptr ? path : "";
    if (given.empty())
        return;
    const size_t slash = given.rfind('\\');
    // "cfg\game.ini" gives "cfg", while "game.ini" has no folder part and falls back to ".".
    const std::string part = slash == std::string::npos ? std::string() : given.substr(0, slash);
    sFolder = NFile::GetFullFolderPath(part.empty() ? "." : part.c_str());
}

IDataTable* CIniFileDataBase::OpenTable(const char* name, int tableMode) {
    std::string path;
    // A table made without a path has nowhere to write, so a refused name never creates a file.
    if (!JoinInsideRoot(sFolder, name, &path))
        return new CIniFile;
    return CreateIniFile(path.c_str(), tableMode, false);
}

IDataTable* CIniFileDataBase::LoadTable(const char* name, int tableMode) {
    if (sFolder.empty())
        return LoadFromMainStorage(name);
    std::string path;
    if (!JoinInsideRoot(sFolder, name, &path))
        return nullptr;
    return CreateIniFile(path.c_str(), tableMode, true);
}
