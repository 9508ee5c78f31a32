/*
 * Joins a resource key to its kind's file extension and opens the result for reading; storage and
 * variables are looked up on each call, so a changed extension counts from the next one.
 */
#include "base/share/ResourceFiles.h"

#include "base/KavioBinding.h"
#include "kavio/IDataStorage.h"
#include "kavio/IGlobalVars.h"

CRefPtr<IDataStream> OpenResourceFile(const std::string& key, const char* extensionVariable) {
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    if (storage == nullptr)
        return nullptr;
    std::string fileName = key;
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    if (const char* extension = vars != nullptr ? vars->GetVar(extensionVariable) : nullptr)
        fileName += extension;
    return storage->OpenStream(fileName.c_str(), STREAM_ACCESS_READ);
}
