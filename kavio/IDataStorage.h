#pragma once
// Storages: named collections of streams. Data files are never opened by path
// directly; a storage is asked for a stream by name. A name is a narrow string
// that may hold sub-folders separated by '\' (units\tank.xml). The storages:
// a folder on disk, zip archives, archives and folder joined, mod layers over
// the main data, and memory. Streams and enumerators come back as new objects
// with count 0 (the memory storage hands out streams it keeps itself); the
// caller takes its own reference. Failures show only in results: null, false.

#include "base/RefCount.h"

class IDataStream;
struct SStorageElementStats;

class IStorageEnumerator : public IRefCount {
public:
    // Restarts the walk. The folder storage lists the matches of the mask
    // (which may hold a sub-folder part, maps\*.xml); the others ignore it
    // and list everything.
    virtual void Reset(const char* mask) = 0;
    // Moves to the next element; false at the end.
    virtual bool Next() = 0;
    // The current element's record, owned by the enumerator and overwritten
    // by the next Next().
    virtual const SStorageElementStats* GetStats() = 0;

protected:
    ~IStorageEnumerator() = default;
};

class IDataStorage : public IRefCount {
public:
    // True when a stream of that name exists.
    virtual bool IsExist(const char* name) = 0;
    // `mode` is a set of STREAM_ACCESS bits. Null when not supported or failed.
    virtual IDataStream* CreateStream(const char* name, int mode) = 0;
    // Null when the stream cannot be opened.
    virtual IDataStream* OpenStream(const char* name, int mode) = 0;
    // Fills `stats` with the name field null; false when there is no such stream.
    virtual bool GetStreamStats(const char* name, SStorageElementStats* stats) = 0;
    virtual bool DestroyElement(const char* name) = 0;
    virtual bool RenameElement(const char* oldName, const char* newName) = 0;
    // Null where the storage cannot list its elements.
    virtual IStorageEnumerator* CreateEnumerator() = 0;
    // Zero-terminated, owned by the storage. A disk storage's name is its
    // folder in lower case: a name to compare, never a path to open (on a
    // case-sensitive disk it may name another folder).
    virtual const char* GetName() = 0;
    // Layers of the mod storage; every other storage answers false.
    virtual bool AddStorage(IDataStorage* storage, const char* name) = 0;
    virtual bool RemoveStorage(const char* name) = 0;

protected:
    ~IDataStorage() = default;
};
