#pragma once
// The save/load system: the one object through which every deliverable
// reaches the common object factory (every loaded module's factory merged
// into one), creates storages of every kind and creates the serialisation
// objects: structure savers, XML data trees and tables, INI files and folders
// of INI files. It is a static object of Kavio, handed out by the export
// GetSLS_Hook, and is not reference counted: holders neither add nor release
// references. Created objects come back new, with count 0; the caller takes
// its own reference.

class IDataBase;
class IDataStorage;
class IDataStream;
class IDataTable;
class IDataTree;
class IGDB;
class IObjectFactory;
class IProgressHook;
class IStructureSaver;

// The storage kinds of CreateStorage.
enum STORAGE_TYPE {
    STORAGE_TYPE_MOD = 0,     // mod layers over a common storage of the name
    STORAGE_TYPE_COMMON = 1,  // zip archives and folder
    STORAGE_TYPE_FOLDER = 2,  // a folder
    STORAGE_TYPE_ZIP = 3,     // zip archives
    STORAGE_TYPE_MEMORY = 4,  // memory; the name is not used
};

class ISaveLoadSystem {
public:
    // Merges the factory's creators into the common factory, made on the first
    // call; a later creator of an identifier replaces an earlier one.
    virtual void AddFactory(IObjectFactory* factory) = 0;
    // The common factory; null until the first AddFactory.
    virtual IObjectFactory* GetFactory() = 0;
    // The game database handed to every structure saver created afterwards.
    virtual void SetGDB(IGDB* gdb) = 0;
    // `mode` 1 reads, 2 writes; the hook may be null.
    virtual IStructureSaver* CreateStructureSaver(IDataStream* stream, int mode, IProgressHook* hook) = 0;
    // `mode` 1 writes, 2 reads. The tree is returned whether or not the
    // stream could be read; it reports that itself.
    virtual IDataTree* CreateDataTreeXML(IDataStream* stream, int mode, const char* rootName) = 0;
    // A storage of the kind (STORAGE_TYPE); null for another kind. A missing
    // folder or archive gives an empty storage.
    virtual IDataStorage* CreateStorage(const char* name, int mode, int kind) = 0;
    // A folder storage whose missing folders are created first; null for any
    // kind but 2.
    virtual IDataStorage* OpenStorage(const char* name, int mode, int kind) = 0;
    // INI files of the folder of `name` as tables; the third argument is not used.
    virtual IDataBase* CreateIniDataBase(const char* name, int mode, int unused) = 0;
    // The table is returned whether or not the stream could be read.
    virtual IDataTable* CreateDataTableXML(IDataStream* stream, const char* rootName) = 0;
    // The INI text of the stream as a table; null when nothing could be read.
    virtual IDataTable* CreateIniFile(IDataStream* stream) = 0;

protected:
    virtual ~ISaveLoadSystem() = default;
};
