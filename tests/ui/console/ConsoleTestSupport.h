#pragma once
// A console whose fields a test may read and set, held as the program holds
// it (through its bridge), with a console buffer and a game timer of the
// test's own in the registry; the chat channel of that buffer, and the
// strings a recording graphics engine was given.

#include <string>
#include <vector>

#include "kavio/services/ConsoleBuffer.h"
#include "tests/support/RecordingGFX.h"
#include "tests/support/RegistrySlot.h"
#include "tests/ui/window/WindowTestSupport.h"
#include "ui/IUIConsole.h"
#include "ui/bridges/ConsoleBridge.h"
#include "ui/console/UIConsole.h"

// The console buffer's channel that the other players' chat lines arrive on.
constexpr int CHAT_CHANNEL = 4;

using CStrings = std::vector<CRecordingGFX::SString>;

class CExposedConsole : public CUIConsole {
public:
    using CUIConsole::bAnimating;
    using CUIConsole::bBoundFlag;
    using CUIConsole::bShowCursor;
    using CUIConsole::mKnownCommands;
    using CUIConsole::nBeginCommand;
    using CUIConsole::nBeginString;
    using CUIConsole::nCursorPosition;
    using CUIConsole::nElementID;
    using CUIConsole::nHideTime;
    using CUIConsole::nLastAnim;
    using CUIConsole::nShowTime;
    using CUIConsole::nTextColor;
    using CUIConsole::nVisibleFlag;
    using CUIConsole::oBoundRect;
    using CUIConsole::oScreenRect;
    using CUIConsole::oTextPos;
    using CUIConsole::pScript;
    using CUIConsole::RunCommand;
    using CUIConsole::sInput;
    using CUIConsole::vConsoleCommands;
    using CUIConsole::vConsoleStrings;
    using CUIConsole::vListeners;
};

class CTestConsoleBridge : public CTUIConsoleBridge<CExposedConsole> {};

class CConsoleFixture : public CWindowFixture {
protected:
    // The lines waiting on a channel, taken off it, as narrow text.
    std::vector<std::string> Taken(int channel) {
        std::vector<std::string> lines;
        uint32_t color = 0;
        while (const char* line = pBuffer->Read(channel, &color))
            lines.emplace_back(line);
        return lines;
    }

    CRefPtr<CConsoleBuffer> pBuffer = new CConsoleBuffer;
    CRegistrySlot oBufferSlot{SINGLETON_CONSOLE_BUFFER, pBuffer.Get()};
    COwnerPtr<CTestConsoleBridge> pConsole = new CTestConsoleBridge;
};
