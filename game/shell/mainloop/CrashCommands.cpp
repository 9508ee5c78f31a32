/*
 * Prepares work for the crash handler ahead of time, so that little has to be found or opened
 * while the program is dying. CreateEmergencySave sets the last save aside and opens a new stream,
 * which the command holds until Execute fills it. RegisterCrashCommand wraps a command as two
 * plain functions and a context pointer.
 */
#include "game/shell/mainloop/CrashCommands.h"

#include <exception>

#include "base/KavioBinding.h"
#include "game/multiplayer/ICommandsHistory.h"
#include "game/shell/IMainLoop.h"
#include "game/shell/mainloop/StreamByPath.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/IStructureSaver.h"
#include "platform/crash/CrashHandler.h"
#include "platform/win32/MessageBox.h"

CSaveCommandsHistoryCommand::CSaveCommandsHistoryCommand()
    : pHistory(FindSingleton<ICommandsHistory>(SINGLETON_COMMANDS_HISTORY)) {}

void CSaveCommandsHistoryCommand::Execute() {
    if (pHistory)
        pHistory->Save("");
}

CEmergencySave::CEmergencySave(IMainLoop* mainLoop, IDataStream* stream)
    : pMainLoop(mainLoop), pStream(stream) {}

void CEmergencySave::Execute() {
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    if (!pMainLoop || !pStream || sls == nullptr)
        return;
    try {
        // The saver writes the stream when its last reference goes; the
        // stream goes with it, so a second run writes nothing over the first.
        CRefPtr<IStructureSaver> saver = sls->CreateStructureSaver(pStream, SSM_WRITE, nullptr);
        pStream.Reset();
        if (saver)
            pMainLoop->SerializeGame(saver, nullptr);
    } catch (...) {
        MessageBoxA(nullptr, "Unable to execute 'emergency save' command", "ERROR", MB_OK | MB_ICONWARNING);
    }
}

bool KeepLastEmergencySave() {
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    if (sls == nullptr)
        return false;
    CRefPtr<IDataStorage> folder =
        sls->OpenStorage(EMERGENCY_SAVE_FOLDER, STREAM_ACCESS_WRITE, STORAGE_TYPE_FOLDER);
    SStorageElementStats stats = {};
    // The size is tested before anything is destroyed, so an empty save cannot replace the good
    // one kept earlier.
    if (!folder || !folder->GetStreamStats(EMERGENCY_SAVE_NAME, &stats) || stats.nSize <= 0)
        return false;
    // The old copy goes first to free the name for the rename; the result is ignored because there
    // may be no old copy.
    folder->DestroyElement(PREVIOUS_EMERGENCY_SAVE_NAME);
    return folder->RenameElement(EMERGENCY_SAVE_NAME, PREVIOUS_EMERGENCY_SAVE_NAME);
}

IBaseCommand* CreateEmergencySave(IMainLoop* mainLoop) {
    // Must come before the stream is created, which empties the file.
    KeepLastEmergencySave();
    CRefPtr<IDataStream> stream = CreateStreamByPath(EMERGENCY_SAVE_PATH);
    if (!stream)
        return nullptr;
    return new CEmergencySave(mainLoop, stream);
}

namespace {

// The context is cast back to the same type that RegisterCrashCommand passed; a pointer to another
// base or to the derived class would not survive the trip through void*.
void ExecuteCommand(void* context) { static_cast<IBaseCommand*>(context)->Execute(); }

void ReleaseCommand(void* context) {
    static_cast<IBaseCommand*>(context)->Release(REF_ORDINARY, REF_MASK_ORDINARY);
}

}  // namespace

void RegisterCrashCommand(IBaseCommand* command) {
    if (command == nullptr)
        return;
    // This reference belongs to the handler and is given back by ReleaseCommand.
    command->AddRef(REF_ORDINARY, REF_MASK_ORDINARY);
    CrashHandlerRegisterCommand(ExecuteCommand, ReleaseCommand, command);
}
