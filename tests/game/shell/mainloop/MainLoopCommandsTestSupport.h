#pragma once
// The main loop's services with the calls its own commands make recorded
// too, put in the registry over the plain recording ones for a test's life;
// with a scenario tracker of named players, a text manager of set texts and
// a console of its own.

#include <map>
#include <string>

#include "base/StringFormat.h"
#include "base/WideText.h"
#include "game/scenario/IScenarioTracker.h"
#include "game/scenario/PlayerScenarioInfo.h"
#include "game/shell/text/TextString.h"
#include "kavio/services/ConsoleBuffer.h"
#include "tests/game/scenario/NullScenarioTracker.h"
#include "tests/game/shell/mainloop/MainLoopTestSupport.h"

namespace NMainLoopTest {

class CCommandGFX : public CRecordingGFX {
public:
    explicit CCommandGFX(CCallLog& log) : CRecordingGFX(log), oLog(log) {}
    bool SetWireframe(bool on) override {
        // The flag is written as a digit, so switching on logs "gfx.SetWireframe 1".
        oLog.push_back(std::string("gfx.SetWireframe ") + (on ? "1" : "0"));
        // The caller is told that the switch succeeded, whichever way it was asked to go.
        return true;
    }

private:
    // A reference to the log that the base class is given too, so these lines fall in sequence
    // with the base's own. The log must outlive this object.
    CCallLog& oLog;
};

class CCommandInput : public CRecordingInput {
public:
    explicit CCommandInput(CCallLog& log) : CRecordingInput(log), oLog(log) {}
    void SetDeviceMode(int device, bool enabled) override {
        oLog.push_back(FormatString("input.SetDeviceMode %d %d", device, enabled ? 1 : 0));
    }

private:
    CCallLog& oLog;
};

class CCommandScene : public CRecordingScene {
public:
    explicit CCommandScene(CCallLog& log) : CRecordingScene(log), oLog(log) {}
    void PlaySound(const char* name, const CVec3& position, int setting1, int setting2, int setting3,
                   int setting4, int setting5, int setting6) override {
        // %g drops trailing zeros: "hit" at (1, 2.5, 0) with settings 1 to 6 gives
        // "scene.PlaySound hit at 1 2.5 0, 1 2 3 4 5 6". Expected lines in tests must follow that
        // form.
        oLog.push_back(FormatString("scene.PlaySound %s at %g %g %g, %d %d %d %d %d %d", name, position.x,
                                    position.y, position.z, setting1, setting2, setting3, setting4, setting5,
                                    setting6));
    }
    void OnScreenChanged() override { oLog.push_back("scene.OnScreenChanged"); }

private:
    CCallLog& oLog;
};

class CCommandCursor : public CRecordingCursor {
public:
    explicit CCommandCursor(CCallLog& log) : CRecordingCursor(log), oLog(log) {}
    void SetCursorMode(int mode) override { oLog.push_back(FormatString("cursor.SetCursorMode %d", mode)); }
    void SetScreenRect(int left, int top, int right, int bottom) override {
        oLog.push_back(FormatString("cursor.SetScreenRect %d %d %d %d", left, top, right, bottom));
    }

private:
    CCallLog& oLog;
};

class CCommandTransceiver : public CRecordingTransceiver {
public:
    explicit CCommandTransceiver(CCallLog& log) : CRecordingTransceiver(log), oLog(log) {}
    void TogglePause() override { oLog.push_back("transceiver.TogglePause"); }
    void DropPlayerByName(const wchar_t* name) override {
        std::string narrow;
        // The log holds narrow strings, so the wide name is converted before it is joined to the
        // line.
        ToMBCS(narrow, name);
        oLog.push_back("transceiver.DropPlayerByName " + narrow);
    }

private:
    CCallLog& oLog;
};

// Texts set by key or name; every other one is missing.
class CSetTextManager : public CRecordingTextManager {
public:
    explicit CSetTextManager(CCallLog& log) : CRecordingTextManager(log, "texts") {}
    // Keys and names live in separate maps: a text set with SetString is not found by GetText, nor
    // the reverse. Neither lookup adds a line to the log.
    IText* GetString(const char* key) override { return Find(mStrings, key); }
    IText* GetText(const char* name) override { return Find(mTexts, name); }

    void SetString(const std::string& key, const wchar_t* text) { mStrings[key] = Make(text); }
    void SetText(const std::string& name, const wchar_t* text) { mTexts[name] = Make(text); }

private:
    using CTexts = std::map<std::string, CRefPtr<CTextString>>;

    // Makes a new object on each call, so setting a key again replaces its entry rather than
    // changing the earlier text object.
    static CRefPtr<CTextString> Make(const wchar_t* text) {
        CRefPtr<CTextString> made = new CTextString;
        made->SetText(text);
        return made;
    }
    // The key becomes a std::string for the search, so it must not be null. The result is a plain
    // pointer to an object the map keeps a reference to.
    static IText* Find(const CTexts& texts, const char* key) {
        const auto found = texts.find(key);
        return found != texts.end() ? found->second.Get() : nullptr;
    }

    CTexts mStrings;
    CTexts mTexts;
};

class CPlayersTracker : public CNullScenarioTracker {
public:
    // A number that was not added gives null, which lets a test play out the case of an absent
    // player.
    IPlayerScenarioInfo* GetPlayer(int player) override {
        const auto found = mPlayers.find(player);
        return found != mPlayers.end() ? found->second.Get() : nullptr;
    }

    // Adding the same number again replaces the earlier player.
    void AddNamedPlayer(int player, const wchar_t* name) { mPlayers[player] = new CPlayerScenarioInfo(name); }

private:
    std::map<int, CRefPtr<CPlayerScenarioInfo>> mPlayers;
};

class CMainLoopCommandServices : public CMainLoopServices {
public:
    // The doubles take a reference to vLog, which belongs to the base class and so exists before
    // they are made.
    CMainLoopCommandServices()
        : pCommandGFX(new CCommandGFX(vLog)),
          pCommandInput(new CCommandInput(vLog)),
          pCommandScene(new CCommandScene(vLog)),
          pCommandCursor(new CCommandCursor(vLog)),
          pCommandTransceiver(new CCommandTransceiver(vLog)),
          pTexts(new CSetTextManager(vLog)),
          pTracker(new CPlayersTracker),
          pConsole(new CConsoleBuffer),
          oGFXSlot(SINGLETON_GFX, pCommandGFX),
          oInputSlot(SINGLETON_INPUT, pCommandInput),
          oSceneSlot(SINGLETON_SCENE, pCommandScene),
          oCursorSlot(SINGLETON_CURSOR, pCommandCursor),
          oTransceiverSlot(SINGLETON_TRANSCEIVER, pCommandTransceiver),
          oTextsSlot(SINGLETON_TEXT_MANAGER, pTexts),
          oTrackerSlot(SINGLETON_SCENARIO_TRACKER, pTracker),
          oConsoleSlot(SINGLETON_CONSOLE_BUFFER, pConsole) {}

    // Takes every line of the channel, as "text" or, with colours, as
    // "text #AARRGGBB".
    std::vector<std::string> ConsoleLines(int channel, bool withColors = false) {
        std::vector<std::string> lines;
        uint32_t color = 0;
        // Reading consumes the channel until it returns null, so a second call gives just the
        // lines written since the first.
        while (const wchar_t* line = pConsole->ReadW(channel, &color)) {
            std::string narrow;
            ToMBCS(narrow, line);
            // The colour is padded to eight hex digits: 0x0000FF00 on the line "hi" gives "hi
            // #0000FF00".
            lines.push_back(withColors ? narrow + FormatString(" #%08X", color) : narrow);
        }
        return lines;
    }

    // These pointers must stay declared above the slots. Members are initialised in order of
    // declaration, and each slot's initialiser reads one of them.
    CRefPtr<CCommandGFX> pCommandGFX;
    CRefPtr<CCommandInput> pCommandInput;
    CRefPtr<CCommandScene> pCommandScene;
    CRefPtr<CCommandCursor> pCommandCursor;
    CRefPtr<CCommandTransceiver> pCommandTransceiver;
    CRefPtr<CSetTextManager> pTexts;
    CRefPtr<CPlayersTracker> pTracker;
    CRefPtr<CConsoleBuffer> pConsole;

private:
    // Being declared last, the slots are destroyed first, while the objects they were given are
    // still held by the pointers above.
    CRegistrySlot oGFXSlot;
    CRegistrySlot oInputSlot;
    CRegistrySlot oSceneSlot;
    CRegistrySlot oCursorSlot;
    CRegistrySlot oTransceiverSlot;
    CRegistrySlot oTextsSlot;
    CRegistrySlot oTrackerSlot;
    CRegistrySlot oConsoleSlot;
};

}  // namespace NMainLoopTest
