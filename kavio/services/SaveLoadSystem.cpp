/*
 * Turns requests for savers, trees, tables and storages into new objects of concrete classes,
 * returned through their interfaces. Structure savers alone depend on earlier calls: they receive
 * the combined factory and the database pointer as these stand at that moment.
 */
#include "kavio/services/SaveLoadSystem.h"

#include "kavio/ini/IniFile.h"
#include "kavio/ini/IniFileDataBase.h"
#include "kavio/serial/StructureSaver2.h"
#include "kavio/storage/CommonFileSystem.h"
#include "kavio/storage/FileSystem.h"
#include "kavio/storage/MemFileSystem.h"
#include "kavio/storage/ModFileSystem.h"
#include "kavio/storage/ZipFileSystem.h"
#include "kavio/xml/DataTableXML.h"
#include "kavio/xml/DataTreeXML.h"

void CSaveLoadSystem::AddFactory(IObjectFactory* factory) {
    // The combined factory is made on the first registration; until then GetFactory returns null
    // and savers get a null factory.
    if (!pFactory)
        pFactory = std::make_unique<CBasicObjectFactory>();
    pFactory->RegisterFactory(factory);
}

IStructureSaver* CSaveLoadSystem::CreateStructureSaver(IDataStream* stream, int mode, IProgressHook* hook) {
    return new CStructureSaver2(stream, mode, hook, pFactory.get(), pGDB);
}

IDataTree* CSaveLoadSystem::CreateDataTreeXML(IDataStream* stream, int mode, const char* rootName) {
    // The leading :: picks the free function; without it the member would call itself without end.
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
        default:
            return nullptr;
    }
}

IDataStorage* CSaveLoadSystem::OpenStorage(const char* name, int mode, int kind) {
    // Passing true, where CreateStorage passes false, has CFileSystem make the missing folders of
    // the path: for "C:\save\slot\" both C:\save and C:\save\slot. Other kinds give null.
    return kind == STORAGE_TYPE_FOLDER ? new CFileSystem(name, mode, true) : nullptr;
}

IDataBase* CSaveLoadSystem::CreateIniDataBase(const char* name, int mode, int /*unused*/) {
    return new CIniFileDataBase(name, mode);
}

IDataTable* CSaveLoadSystem::CreateDataTableXML(IDataStream* stream, const char* rootName) {
    return ::CreateDataTableXML(stream, rootName);
}

IDataTable* CSaveLoadSystem::CreateIniFile(IDataStream* stream) { return ::CreateIniFile(stream); }
