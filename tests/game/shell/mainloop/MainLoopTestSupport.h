/*
 * Lets a test script what the main loop receives and read back what it did. Input, screenshot
 * results and passed-on commands are queues that the test fills, hooks run test code inside a
 * call, and recorded calls become lines of text that can be compared as a whole. CMainLoopServices
 * owns the log, while the doubles, screens and commands only refer to it, so none of them may
 * write after it is gone. A loop has to be created after the services and destroyed before them,
 * as it calls the input service at both ends of its life.
 */
#pragma once
// Recording doubles of everything the main loop calls, put in the registry
// for a test's life, with one shared log of the calls in the order made.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/multiplayer/ITransceiver.h"
#include "game/shell/IInterfaceCommand.h"
#include "game/shell/ITextManager.h"
#include "game/shell/mainloop/MainLoop.h"
#include "gfx/IFontManager.h"
#include "kavio/IDataStream.h"
#include "kavio/IGlobalVars.h"
#include "outside/image/IImage.h"
#include "outside/image/IImageProcessor.h"
#include "outside/screens/IInterface.h"
#include "tests/game/shell/timers/TimerTestSupport.h"
#include "tests/support/NullModules.h"
#include "tests/support/RegistrySlot.h"

// Named apart from the other shell tests' doubles: they share one test program.
namespace NMainLoopTest {

using CCallLog = std::vector<std::string>;

// The screen size and screenshot calls leave no line in the log; a test sees their effect through
// the image created and the files written.
class CRecordingGFX : public CNullGFX {
public:
    explicit CRecordingGFX(CCallLog& log) : oLog(log) {}
    void ClearCache() override { oLog.push_back("gfx.ClearCache"); }
    // A small fixed screen. Its 4x3 returns in the "images.CreateImage" line and in the text of
    // the saved files.
    RECT* GetScreenRect(RECT* rect) override {
        *rect = {0, 0, 4, 3};
        return rect;
    }
    bool SetFont(IGFXFont* font) override {
        oLog.push_back(font != nullptr ? "gfx.SetFont" : "gfx.SetFont null");
        return true;
    }
    // The front answer is read before it is removed, and an empty queue is never popped. The image
    // is left as it was, so only the success of a capture can be tested, not its contents.
    bool TakeScreenshot(IImage*) override {
        const bool taken = vScreenshots.empty() || vScreenshots.front();
        if (!vScreenshots.empty())
            vScreenshots.pop_front();
        return taken;
    }

    // Answers of the next TakeScreenshot calls; true once they run out.
    std::deque<bool> vScreenshots;

private:
    CCallLog& oLog;
};

// Input flows one way: the loop drains the two queues, while what it posts or registers goes to
// the log only.
class CRecordingInput : public CNullInput {
public:
    explicit CRecordingInput(CCallLog& log) : oLog(log) {}
    // Nothing is put into vMessages, so a message the loop posts does not come back to it as input
    // in the same frame.
    void PostMessage(int code, int param) override {
        oLog.push_back("input.PostMessage " + std::to_string(code) + " " + std::to_string(param));
    }
    // Hands out commands in the order queued and leaves the argument unchanged when there are
    // none. Reading is not logged, so polling an empty queue does not disturb an expected list.
    bool GetCommand(SMainLoopCommand& command) override {
        if (vCommands.empty())
            return false;
        command = vCommands.front();
        vCommands.pop_front();
        return true;
    }
    bool GetMessage(SInputMessage& message) override {
        if (vMessages.empty())
            return false;
        message = vMessages.front();
        vMessages.pop_front();
        return true;
    }
    // The code is written in decimal, also where a table gives it in hexadecimal.
    void RegisterCommandName(const char* name, int code) override {
        oLog.push_back(std::string("input.Register ") + name + " " + std::to_string(code));
    }
    void UnregisterCommandName(const char* name) override {
        oLog.push_back(std::string("input.Unregister ") + name);
    }

    std::deque<SMainLoopCommand> vCommands;
    std::deque<SInputMessage> vMessages;

private:
    CCallLog& oLog;
};

class CRecordingScene : public CNullScene {
public:
    explicit CRecordingScene(CCallLog& log) : oLog(log) {}
    void OnInterfacesCleared() override { oLog.push_back("scene.OnInterfacesCleared"); }

private:
    CCallLog& oLog;
};

class CRecordingCursor : public CNullCursor {
public:
    explicit CRecordingCursor(CCallLog& log) : oLog(log) {}
    void OnInterfacesCleared() override { oLog.push_back("cursor.OnInterfacesCleared"); }
    void SetCursorCode(int code) override { oLog.push_back("cursor.SetCursorCode " + std::to_string(code)); }
    void SetInputDisabled(bool disabled) override {
        oLog.push_back(std::string("cursor.SetInputDisabled ") + (disabled ? "1" : "0"));
    }

private:
    CCallLog& oLog;
};

// Keeps no pause state: each call is written down and answered with the value it was given, so the
// log shows what the loop asked for, even if nothing changed.
class CRecordingSFX : public CNullSFX {
public:
    explicit CRecordingSFX(CCallLog& log) : oLog(log) {}
    bool PauseAll(bool pause) override {
        oLog.push_back(std::string("sfx.PauseAll ") + (pause ? "1" : "0"));
        return pause;
    }
    bool PauseStream(bool pause) override {
        oLog.push_back(std::string("sfx.PauseStream ") + (pause ? "1" : "0"));
        return pause;
    }

private:
    CCallLog& oLog;
};

// A real timer with a recorder in front, so game time and pause reasons behave as in the game and
// tests can query them.
class CRecordingGameTimer : public CGameTimer {
public:
    explicit CRecordingGameTimer(CCallLog& log) : oLog(log) {}
    void Update(const Milliseconds& clock) override {
        // The line carries no clock value; the values go to vClocks. Expected logs thus stay the
        // same whatever the clock of a test says.
        oLog.push_back("timer.Update");
        vClocks.push_back(clock);
        CGameTimer::Update(clock);
    }

    std::vector<Milliseconds> vClocks;

private:
    CCallLog& oLog;
};

class CRecordingTransceiver : public CNullTransceiver {
public:
    explicit CRecordingTransceiver(CCallLog& log) : oLog(log) {}
    // Shows where in a frame the network gets its turn: after the timer and before the input.
    void Segment() override { oLog.push_back("transceiver.Segment"); }

private:
    CCallLog& oLog;
};

// A manager that logs its clearing under a name.
template <class I>
class CTRecordingManager : public CTRefCount<I> {
public:
    // Several managers may share this one type, so the name is what tells their lines apart.
    CTRecordingManager(CCallLog& log, std::string name) : oLog(log), sName(std::move(name)) {}
    bool Init() override { return true; }
    void SetSerialMode(int) override {}
    void SetReloadMode(int) override {}
    // Only the mode reaches the log. The other two arguments are dropped, so a test cannot notice
    // a change in them.
    int Clear(int mode, int, int) override {
        oLog.push_back(sName + ".Clear " + std::to_string(mode));
        return 0;
    }

protected:
    // Protected, because derived managers write lines of their own.
    CCallLog& oLog;
    std::string sName;
};

class CRecordingFontManager : public CTRecordingManager<IFontManager> {
public:
    using CTRecordingManager::CTRecordingManager;
    // The request is logged, but there is no font to give. A caller that passes the answer on
    // produces "gfx.SetFont null".
    IGFXFont* GetFont(const char* name) override {
        oLog.push_back(std::string("fonts.GetFont ") + name);
        return nullptr;
    }
};

// Finds no text and logs nothing but its clearing; the lookups exist to satisfy the interface.
class CRecordingTextManager : public CTRecordingManager<ITextManager> {
public:
    using CTRecordingManager::CTRecordingManager;
    bool LoadTextTable(const char*) override { return false; }
    IText* GetString(const char*) override { return nullptr; }
    IText* GetText(const char*) override { return nullptr; }
    const char* GetTextName(IText*) override { return ""; }
};

// An image of a size; the main loop never touches its pixels.
class CSizedImage : public CTRefCount<IImage> {
public:
    CSizedImage(int width, int height) : nWidth(width), nHeight(height) {}
    int GetWidth() override { return nWidth; }
    int GetHeight() override { return nHeight; }
    void Fill(uint32_t) override {}
    // There is no pixel memory behind the image, so code that reads pixels cannot be tested with
    // it.
    uint32_t* GetPixels() override { return nullptr; }
    IImage* Duplicate() override { return new CSizedImage(nWidth, nHeight); }
    bool CopyFrom(IImage*, int, int, int) override { return false; }

private:
    int nWidth;
    int nHeight;
};

// Writes "TGA WxH" for an image, so a test sees which image reached the file.
class CRecordingImageProcessor : public CTRefCount<IImageProcessor> {
public:
    explicit CRecordingImageProcessor(CCallLog& log) : oLog(log) {}
    IImage* LoadTGA(IDataStream*) override { return nullptr; }
    IMultiLevelImage* LoadTexture(IDataStream*) override { return nullptr; }
    // For a 4 by 3 image this writes the seven characters "TGA 4x3" without a terminator. It
    // reports success only if the stream took all of them, so a short write counts as a failed
    // save.
    bool SaveTGA(IDataStream* stream, IImage* image) override {
        const std::string text =
            "TGA " + std::to_string(image->GetWidth()) + "x" + std::to_string(image->GetHeight());
        return stream->Write(text.data(), static_cast<int>(text.size())) == static_cast<int>(text.size());
    }
    bool SaveDDS(IDataStream*, IImage*) override { return false; }
    // Logged so that a test can count how often an image is created instead of reused.
    IImage* CreateImage(int width, int height) override {
        oLog.push_back("images.CreateImage " + std::to_string(width) + "x" + std::to_string(height));
        return new CSizedImage(width, height);
    }
    IImage* ScaleImage(IImage*, int, int, int) override { return nullptr; }
    IImage* CorrectColors(IImage*, float, float, float) override { return nullptr; }
    IImage* ConvertImage(IImage*, int) override { return nullptr; }
    IImage* CreateImageWithFormat(int, int, int) override { return nullptr; }

private:
    CCallLog& oLog;
};

// A screen that logs every call under its name. Commands queued in
// vPassedOn come back from GetCommand; hooks let a test act inside a call.
class CRecordingScreen : public CTRefCount<IInterface> {
public:
    CRecordingScreen(CCallLog& log, std::string name) : oLog(log), sName(std::move(name)) {}
    void Step(bool active) override { oLog.push_back(sName + ".Step " + (active ? "1" : "0")); }
    // The line is written before the hook runs, so whatever the hook causes follows it in the log.
    // Without a hook the command counts as not handled. The hook receives the caller's command by
    // reference and may change it.
    bool ProcessCommand(SMainLoopCommand& command) override {
        oLog.push_back(sName + ".ProcessCommand " + std::to_string(command.id));
        return pfnOnCommand ? pfnOnCommand(command) : false;
    }
    void ProcessMessage(SInputMessage& message) override {
        oLog.push_back(sName + ".ProcessMessage " + std::to_string(message.code));
        // Calling an empty std::function throws, so a screen without a hook skips the call.
        if (pfnOnMessage)
            pfnOnMessage(message);
    }
    // Logs only when it hands out a command. The loop may ask until the queue is empty without
    // leaving a line for the last, failed request.
    bool GetCommand(SMainLoopCommand& command) override {
        if (vPassedOn.empty())
            return false;
        command = vPassedOn.front();
        vPassedOn.pop_front();
        oLog.push_back(sName + ".GetCommand " + std::to_string(command.id));
        return true;
    }
    void AfterLoad() override { oLog.push_back(sName + ".AfterLoad"); }
    void Close() override { oLog.push_back(sName + ".Close"); }
    void Activate(bool active) override { oLog.push_back(sName + ".Activate " + (active ? "1" : "0")); }

    const std::string& Name() const { return sName; }
    void SetName(const std::string& name) { sName = name; }

    // Given out first in, first out, each command once; a test that needs more frames has to
    // refill it.
    std::deque<SMainLoopCommand> vPassedOn;
    std::function<bool(SMainLoopCommand&)> pfnOnCommand;
    std::function<void(SInputMessage&)> pfnOnMessage;

private:
    CCallLog& oLog;
    std::string sName;
};

// A command that logs its run and may act on the main loop.
class CRecordingCommand : public CTRefCount<IInterfaceCommand> {
public:
    // Leaves the command without a log or a name, for creation by a factory or for use as a plain
    // registry object.
    CRecordingCommand() = default;
    CRecordingCommand(CCallLog* log, std::string name, uint32_t time)
        : pLog(log), sName(std::move(name)), nTime(time) {}
    // Logs first, then calls the hook, so lines caused by the hook come after the command's own.
    // The hook may queue further commands on the loop that is running this one.
    void Exec(IMainLoop* mainLoop) override {
        if (pLog != nullptr)
            pLog->push_back("exec " + sName);
        if (pfnOnExec)
            pfnOnExec(mainLoop);
    }
    // The parameter becomes the name, so "exec configured" proves that the text reached the
    // command. A std::string must not be assigned a null pointer, so null gets a readable name
    // instead.
    void Configure(const char* param) override { sName = param != nullptr ? param : "(null)"; }
    void SetTime(const uint32_t& time) override { nTime = time; }
    uint32_t GetTime() override { return nTime; }
    // Reports 0 once the test sets the flag; otherwise the base class decides, so an ordinary
    // command behaves like any other object.
    int IsValid() const override { return bInvalid ? 0 : CTRefCount<IInterfaceCommand>::IsValid(); }

    CCallLog* pLog = nullptr;
    std::string sName;
    uint32_t nTime = 0;
    bool bInvalid = false;
    std::function<void(IMainLoop*)> pfnOnExec;
};

// The main loop with a clock the test sets.
class CClockedMainLoop : public CMainLoop {
public:
    // Starts above zero, so a command with time 0 is already due. It changes only when a test
    // assigns it, and time stands still between two Steps otherwise.
    DWORD nNow = 1000;

protected:
    DWORD ReadClock() override { return nNow; }
};

// A global variable set for the object's life.
class CGlobalVarSlot {
public:
    CGlobalVarSlot(const char* name, const char* value) : sName(name) { Vars()->SetVar(name, value); }
    // Removes the variable and does not bring back an earlier value. Two slots of the same name
    // must not overlap: when the inner one ends, the outer one's value is gone too.
    ~CGlobalVarSlot() { Vars()->RemoveVar(sName.c_str()); }
    CGlobalVarSlot(const CGlobalVarSlot&) = delete;
    CGlobalVarSlot& operator=(const CGlobalVarSlot&) = delete;

    static IGlobalVars* Vars() { return FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS); }

private:
    std::string sName;
};

// Every service the main loop calls, recording into one log and registered
// for the fixture's life.
class CMainLoopServices {
public:
    // Members are initialised in the order they are declared, not in the order listed here: the
    // log, then the doubles that refer to it, then the slots that register them. The body runs
    // last, when all services can be found in the registry.
    CMainLoopServices()
        : pGFX(new CRecordingGFX(vLog)),
          pInput(new CRecordingInput(vLog)),
          pScene(new CRecordingScene(vLog)),
          pCursor(new CRecordingCursor(vLog)),
          pSFX(new CRecordingSFX(vLog)),
          pTimer(new CRecordingGameTimer(vLog)),
          pTransceiver(new CRecordingTransceiver(vLog)),
          pImages(new CRecordingImageProcessor(vLog)),
          oGFXSlot(SINGLETON_GFX, pGFX),
          oInputSlot(SINGLETON_INPUT, pInput),
          oSceneSlot(SINGLETON_SCENE, pScene),
          oCursorSlot(SINGLETON_CURSOR, pCursor),
          oSFXSlot(SINGLETON_SFX, pSFX),
          oTimerSlot(SINGLETON_GAME_TIMER, pTimer),
          oTransceiverSlot(SINGLETON_TRANSCEIVER, pTransceiver),
          oImagesSlot(SINGLETON_IMAGE_PROCESSOR, pImages) {
        CommonFactoryWithTimers();
        pTimer->Init();
    }

    // Must stay the first member. The doubles take a reference to it in their constructors, and as
    // members are destroyed in reverse order it also goes last.
    CCallLog vLog;
    CRefPtr<CRecordingGFX> pGFX;
    // Typed as the recording class rather than the interface, so tests can fill queues and read
    // recorded values directly.
    CRefPtr<CRecordingInput> pInput;
    CRefPtr<CRecordingScene> pScene;
    CRefPtr<CRecordingCursor> pCursor;
    CRefPtr<CRecordingSFX> pSFX;
    CRefPtr<CRecordingGameTimer> pTimer;
    CRefPtr<CRecordingTransceiver> pTransceiver;
    CRefPtr<CRecordingImageProcessor> pImages;

private:
    // The slots come after the doubles, so on destruction the registry entries end before the
    // fixture lets go of the objects behind them.
    CRegistrySlot oGFXSlot;
    CRegistrySlot oInputSlot;
    CRegistrySlot oSceneSlot;
    CRegistrySlot oCursorSlot;
    CRegistrySlot oSFXSlot;
    CRegistrySlot oTimerSlot;
    CRegistrySlot oTransceiverSlot;
    CRegistrySlot oImagesSlot;
};

}  // namespace NMainLoopTest
