/*
 * Creates the savers, trees, storages and tables that callers then use through interfaces alone.
 * The object keeps little itself: the object factories added so far, gathered in one, and the game
 * database, both of which it passes to each structure saver.
 */
#include "kavio/SaveLoadSystem.h"

#include "kavio/CommonFileSystem.h"
#include "kavio/DataTableXML.h"
#include "kavio/DataTreeXML.h"
#include "kavio/FileSystem.h"
#include "kavio/IniFile.h"
#include "kavio/IniFileDataBase.h"
#include "kavio/MemFileSystem.h"
#include "kavio/ModFileSystem.h"
#include "kavio/StructureSaver2.h"
#include "kavio/ZipFileSystem.h"

void CSaveLoadSystem::AddFactory(IObjectFactory* factory) {
    // The collecting factory is made on first use, so a saver created before any AddFactory gets a
    // null factory.
    if (!pFactory)
        pFactory = std::make_unique<CBasicObjectFactory>();
    pFactory->RegisterFactory(factory);
}

IStructureSaver* CSaveLoadSystem::CreateStructureSaver(IDataStream* stream, int mode, IProgressHook* hook) {
    return new CStructureSaver2(stream, mode, hook, pFactory.get(), pGDB);
}

IDataTree* CSaveLoadSystem::CreateDataTreeXML(IDataStream* stream, int mode, const char* rootName) {
    // The leading :: selects the free function; without it the method would call itself without
    // end.
    return ::CreateDataTreeXML(stream, mode, rootName);
}

IDataStorage* CSaveLoadSystem::CreateStorage(const char* name, int mode, int kind) {
    switch (kind) {
        case STORAGE_TYPE_MOD:
            return new CModFileSystem(name, mode);
        case STORAGE_TYPE_COMMON:
            return new CCommonFileSystem(name, mode);
        case STORAGE_TYPE_FOLDER:
            return new CFileSystem(name, mode, false);
        case STORAGE_TYPE_ZIP:
            return new CZipFileSystem(name, mode);
        case STORAGE_TYPE_MEMORY:
            return new CMemFileSystem(mode);
        // An unknown kind gives null, so callers must check before use.
        default:
            return nullptr;
    }
}

IDataStorage* CSaveLoadSystem::OpenStorage(const char* name, int mode, int kind) {
    // Only folders can be opened this way; the last argument is the one difference from the folder
    // case of CreateStorage.
    return kind == STORAGE_TYPE_FOLDER ? new CFileSystem(name, mode, true) : nullptr;
}

IDataBase* CSaveLoadSystem::CreateIniDataBase(const char* name, int mode, int /*unused*/) {
    return new CIniFileDataBase(name, mode);
}

IDataTable* CSaveLoadSystem::CreateDataTableXML(IDataStream* stream, const char* rootName) {
    return ::CreateDataTableXML(stream, rootName);
}

IDataTable* CSaveLoadSystem::CreateIniFile(IDataStream* stream) { return ::CreateIniFile(stream); }
