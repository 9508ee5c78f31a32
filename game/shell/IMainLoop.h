#pragma once
// The per-frame heart of the program (singleton 0x10010001): it owns the
// stack of interface screens and the queue of delayed interface commands, and
// one Step advances game time, the command transceiver, input and the screens
// in a fixed order. Everything else reaches it through the singleton registry.

#include "base/RefCount.h"

class IInterface;
class IInterfaceCommand;
class IProgressHook;
class IStructureSaver;

constexpr int SINGLETON_MAIN_LOOP = 0x10010001;

class IMainLoop : public IRefCount {
public:
    // Kept for whoever sets them; nothing in the main loop reads them.
    virtual void SetNetValues(int a, int b) = 0;
    // The game folder, always ending in a backslash.
    virtual const char* GetGameFolder() = 0;
    // One frame; false ends the program.
    virtual bool Step(bool active) = 0;
    // Creates the command of the class through the common factory, configures
    // it with `param` and queues it. -1 queues a null command, which ends the
    // run at the next frame; an unknown class queues nothing.
    virtual void Command(int classId, const char* param) = 0;
    virtual void AddCommand(IInterfaceCommand* command) = 0;
    virtual void ClearInterfaces() = 0;
    virtual void SetInterface(IInterface* screen) = 0;
    virtual void PushInterface(IInterface* screen) = 0;
    virtual void PopInterface() = 0;
    // The top screen, without a reference; null when the stack is empty.
    virtual IInterface* GetTopInterface() = 0;
    virtual void Pause(bool pause, int reason) = 0;
    virtual bool IsUserPaused() = 0;
    virtual void EnableMessageProcessing(bool enable) = 0;
    // With `all`, every resource; otherwise only those nobody holds.
    virtual void ClearResources(bool all) = 0;
    virtual void StoreScenarioTracker() = 0;
    virtual void RestoreScenarioTracker() = 0;
    // Passed on to the configuration loader (load true) or saver.
    virtual bool SerializeConfig(bool load, int reserved) = 0;
    virtual int SerializeGame(IStructureSaver* saver, IProgressHook* progress) = 0;

protected:
    ~IMainLoop() = default;
};
