/*
 * Turns a full path into a writable stream by opening its folder as a storage and creating the
 * file inside it.
 */
#include "game/shell/mainloop/StreamByPath.h"

#include <string>

#include "base/KavioBinding.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"

IDataStream* CreateStreamByPath(const char* path) {
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    if (sls == nullptr || path == nullptr)
        return nullptr;
    const std::string full = path;
    const size_t slash = full.rfind('\\');
    // The folder keeps its backslash: "shots\a.tga" gives "shots\" and "a.tga", while "a.tga"
    // alone gives ".\" and "a.tga".
    const std::string folder = slash == std::string::npos ? std::string(".\\") : full.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? full : full.substr(slash + 1);
    CRefPtr<IDataStorage> storage =
        sls->OpenStorage(folder.c_str(), STREAM_ACCESS_WRITE, STORAGE_TYPE_FOLDER);
    if (!storage)
        return nullptr;
    return storage->CreateStream(name.c_str(), STREAM_ACCESS_WRITE);
}
