#pragma once
// A manager of shared resources: a registered service holding one or more
// name-keyed tables of resources (see BasicShare.h). The main loop finds every
// registered manager by a run-time type check, saves and loads them with the
// game and clears them between missions.

#include "base/RefCount.h"

// Clearing modes every manager knows; a manager may add its own.
enum SHARED_CLEAR_MODE {
    SHARED_CLEAR_ALL = 0,
    SHARED_CLEAR_UNREFERENCED = 1,
};

// Found by a run-time type check across modules, so every module must agree
// on its type.
class __attribute__((visibility("default"))) ISharedManager : public IRefCount {
public:
    // Publishes the manager's settings as global variables, at least the file
    // extension of each table; true.
    virtual bool Init() = 0;
    // The serial mode of the manager's tables (SHARE_SERIAL_MODE).
    virtual void SetSerialMode(int mode) = 0;
    // The reload mode of the manager's tables (SHARE_RELOAD_MODE).
    virtual void SetReloadMode(int mode) = 0;
    // Drops the resources the mode names (SHARED_CLEAR_MODE); the two further
    // arguments belong to a manager's own modes (callers pass 0). Returns the
    // number of resources dropped.
    virtual int Clear(int mode, int frame, int bytes) = 0;

protected:
    ~ISharedManager() = default;
};
