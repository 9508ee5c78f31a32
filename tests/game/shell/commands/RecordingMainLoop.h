#pragma once
// A main loop that writes every call it gets as a line into the calls log,
// with a stack of silent screens and a game state of one text that its
// SerializeGame saves and loads; and a log the other doubles share, so that
// a test sees the order of calls across services.

#include <string>
#include <vector>

#include "base/RefCount.h"
#include "base/StringFormat.h"
#include "game/shell/IMainLoop.h"
#include "game/shell/mainloop/SavedGameState.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "outside/screens/IInterface.h"

inline std::vector<std::string>& CallLog() {
    static std::vector<std::string> log;
    return log;
}

inline void LogCall(const std::string& line) { CallLog().push_back(line); }

class CSilentScreen : public CTRefCount<IInterface> {
public:
    void Step(bool) override {}
    bool ProcessCommand(SMainLoopCommand&) override { return false; }
    void ProcessMessage(SInputMessage&) override {}
    bool GetCommand(SMainLoopCommand&) override { return false; }
    void AfterLoad() override {}
    void Close() override {}
    void Activate(bool) override {}
};

class CRecordingMainLoop : public CTRefCount<IMainLoop> {
public:
    // The chunk of the game state in the saved stream.
    static constexpr ChunkID CHUNK_STATE = 7;

    std::string sGameFolder;
    // What SerializeGame writes, and what it read.
    std::string sState;
    std::vector<CRefPtr<IInterface>> vScreens;

    void SetNetValues(int, int) override {}
    const char* GetGameFolder() override { return sGameFolder.c_str(); }
    bool Step(bool) override { return true; }
    void Command(int classId, const char* param) override {
        LogCall(FormatString("Command 0x%x %s", classId, param ? param : "(null)"));
    }
    void AddCommand(IInterfaceCommand*) override { LogCall("AddCommand"); }
    void ClearInterfaces() override {
        LogCall("ClearInterfaces");
        vScreens.clear();
    }
    void SetInterface(IInterface* screen) override {
        LogCall("SetInterface");
        vScreens.assign(1, screen);
    }
    void PushInterface(IInterface*) override { LogCall("PushInterface"); }
    void PopInterface() override {
        LogCall("PopInterface");
        if (!vScreens.empty())
            vScreens.pop_back();
    }
    IInterface* GetTopInterface() override { return vScreens.empty() ? nullptr : vScreens.back().Get(); }
    void Pause(bool pause, int reason) override { LogCall(FormatString("Pause %d %d", pause, reason)); }
    bool IsUserPaused() override { return false; }
    void EnableMessageProcessing(bool enable) override {
        LogCall(FormatString("EnableMessageProcessing %d", enable));
    }
    void ClearResources(bool all) override { LogCall(FormatString("ClearResources %d", all)); }
    void StoreScenarioTracker() override {}
    void RestoreScenarioTracker() override {}
    bool SerializeConfig(bool, int) override { return false; }
    int SerializeGame(IStructureSaver* saver, IProgressHook* progress) override {
        LogCall(FormatString("SerializeGame %s %s", saver->IsReading() ? "read" : "write",
                             progress ? "hook" : "none"));
        if (!saver->IsReading())
            WriteEmptyLists(saver);
        SerializeChunk(saver, CHUNK_STATE, sState);
        return 0;
    }
    // The two lists every game state holds, empty.
    static void WriteEmptyLists(IStructureSaver* saver) {
        for (const ChunkID list : {CHUNK_COMMAND_QUEUE, CHUNK_INTERFACE_STACK}) {
            saver->StartChunk(list);
            saver->FinishChunk();
        }
    }

    void PushScreens(int count) {
        for (int i = 0; i < count; ++i)
            vScreens.emplace_back(new CSilentScreen);
    }
};
