#pragma once
// The main loop: one object, created at start-up and registered as the
// singleton 0x10010001, stepped once per frame by the program until a step
// answers false. A frame runs the delayed interface commands that are due,
// advances game time, lets the transceiver run its segments, hands the
// frame's input messages and commands to the top screen (commands the screen
// passes on go to the main-loop command handler), steps every screen and,
// when "MovieDir" is set, captures the frame to a numbered TGA file.
//
// The loop holds the module services it calls (graphics, input, scene, the
// scene object 0x10060003, cursor, AI logic) from its construction on, so
// every one of them must be registered before it is created. The stack of
// screens and the queue of commands hold a reference on each entry.
//
// SerializeGame writes and reads the state of a whole game (MainLoopSave.cpp).

#include <list>
#include <string>
#include <vector>

#include "base/RefCount.h"
#include "game/shell/IMainLoop.h"
#include "outside/input/IInput.h"
#include "platform/win32/Types.h"

class IAILogic;
class ICursor;
class IGFX;
class IImage;
class IInterface;
class IInterfaceCommand;
class IScene;
class ISharedManager;

// The names under which key bindings refer to the main loop's commands,
// ending with a null name.
struct SCommandName {
    const char* name;
    int code;
};
extern const SCommandName MAIN_LOOP_COMMAND_NAMES[];

class CMainLoop : public CTRefCount<IMainLoop> {
public:
    CMainLoop();
    ~CMainLoop() override;
    CMainLoop(const CMainLoop&) = delete;
    CMainLoop& operator=(const CMainLoop&) = delete;

    void SetNetValues(int a, int b) override;
    const char* GetGameFolder() override;
    bool Step(bool active) override;
    void Command(int classId, const char* param) override;
    void AddCommand(IInterfaceCommand* command) override;
    void ClearInterfaces() override;
    void SetInterface(IInterface* screen) override;
    void PushInterface(IInterface* screen) override;
    void PopInterface() override;
    IInterface* GetTopInterface() override;
    void Pause(bool pause, int reason) override;
    bool IsUserPaused() override;
    void EnableMessageProcessing(bool enable) override;
    void ClearResources(bool all) override;
    void StoreScenarioTracker() override;
    void RestoreScenarioTracker() override;
    bool SerializeConfig(bool load, int reserved) override;
    int SerializeGame(IStructureSaver* saver, IProgressHook* progress) override;

protected:
    // The multimedia-timer clock that decides which delayed commands are due.
    virtual DWORD ReadClock();

private:
    using CCommandQueue = std::list<CRefPtr<IInterfaceCommand>>;
    using CInterfaceStack = std::list<CRefPtr<IInterface>>;

    // Deactivates, closes and removes the top screen; the stack is not empty.
    void CloseTop();
    // Runs the commands due at `now`; false when a null or invalid command
    // ends the run.
    bool RunDelayedCommands(DWORD now);
    void UpdateGameTime();
    void RunTransceiverSegment();
    void DropInput();
    void DispatchInput();
    // Hands every command the top screen passes on to the command handler.
    void DrainUnhandledCommands(SMainLoopCommand& command);
    void StepInterfaces(bool active);
    void CaptureMovieFrame();

    // The main loop's own commands, which no screen handled
    // (MainLoopCommands.cpp); other codes are dropped.
    void HandleCommand(const SMainLoopCommand& command);
    // Whether the command of that code writes files (a quick save, a
    // screenshot, the crash-time saves).
    static bool IsFileWritingCommand(int code);
    // The main loop's console commands, once a frame (ConsoleCommands.h).
    void ProcessConsoleCommands();

    void RegisterCommandNames();
    void UnregisterCommandNames();
    void CollectSharedManagers();

    // Save and load of a game, by chunk (MainLoopSave.cpp).
    void SerializeCommandQueue(IStructureSaver* saver);
    void SerializeInterfaceStack(IStructureSaver* saver);
    void SerializeChapterMissions(IStructureSaver* saver);

    CRefPtr<IGFX> pGFX;
    CRefPtr<IInput> pInput;
    CRefPtr<IScene> pScene;
    CRefPtr<IRefCount> pSceneObject3;
    CRefPtr<ICursor> pCursor;
    CRefPtr<IAILogic> pAILogic;
    CCommandQueue vCommands;
    CInterfaceStack vInterfaces;
    std::vector<CRefPtr<ISharedManager>> vSharedManagers;
    bool bWireframe = false;
    bool bUserPaused = false;
    bool bMessageProcessingDisabled = false;
    std::string sGameFolder;
    int nAutosavePeriod = 0;
    int nAutosaveCounter = 0;
    int nFixedFrameTime = -1;
    int nFixedGameTime = 0;
    int nNetValueA = -1;
    int nNetValueB = 8889;
    CRefPtr<IImage> pMovieImage;
    CRefPtr<IRefCount> pHeldScenarioTracker;
    // The command-name table registered with the input module, and the input
    // module it was registered with.
    const SCommandName* pCommandNames = nullptr;
    CRefPtr<IInput> pCommandNamesInput;
};
