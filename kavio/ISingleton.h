#pragma once
// The singleton registry: every deliverable publishes its long-lived services
// here under a 32-bit identifier and finds the others' services by theirs.
// It is one static object of Kavio, reached through GetSingletonGlobal_Hook,
// and is not reference counted itself. Each entry holds one ordinary
// reference on its object; Get hands out pointers without one.

class IRefCount;

// Kavio's own services, created with the registry.
constexpr int SINGLETON_GLOBAL_VARS = -1;
constexpr int SINGLETON_CONSOLE_BUFFER = -2;
constexpr int SINGLETON_RANDOM_GEN = -3;
constexpr int SINGLETON_OPTION_SYSTEM = -4;
// The main data storage, which the program publishes at start-up: every
// data file is read from it.
constexpr int SINGLETON_MAIN_STORAGE = 0;

class ISingleton {
public:
    // References the new object (null allowed) before releasing the one it
    // replaces, so registering the held object again changes nothing. True.
    virtual bool Register(int id, IRefCount* object) = 0;
    // Removes the first entry, in the registry's own order, that holds the
    // object, and releases it; false when no entry does.
    virtual bool RemoveObject(IRefCount* object) = 0;
    // Removes and releases the identifier's entry; true even when there is none.
    virtual bool Remove(int id) = 0;
    // Null when nothing is registered under the identifier.
    virtual IRefCount* Get(int id) = 0;
    // Points `objects` at every held object (no references taken), written
    // into temporary buffer 0 and valid until its next use; sets and returns
    // the count.
    virtual int GetAll(IRefCount*** objects, int* count) = 0;
    // Releases every object and removes every entry.
    virtual void Clear() = 0;

protected:
    ~ISingleton() = default;
};
