#pragma once
// The developer console. It owns no text: it shows what arrives on the
// console buffer's feedback channel (2), runs what arrives on the command
// channel (3), which is where Enter writes the typed line, and writes its
// answers back to the feedback channel. It slides SLIDE_HEIGHT pixels down
// from the top edge when shown, draws itself late with the graphics engine,
// and keeps the commands it ran for recall.

#include <cstdint>
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/LuaScript.h"
#include "ui/console/ConsoleScriptFunctions.h"
#include "ui/window/SimpleWindow.h"

class IConsoleBuffer;

class CUIConsole : public CSimpleWindow {
public:
    // One line of the history.
    struct SColorString {
        std::wstring String;
        DWORD Color = 0;

        int SerializeTree(IDataTree* tree);
        int Serialize(IStructureSaver* saver);
    };
    // Lines join at the back and, past the cap, leave at the front: neither
    // moves the lines kept.
    using CLines = std::deque<SColorString>;

    // Chunks of the saved form, inside the console's chunk.
    static constexpr uint8_t CHUNK_WINDOW = 1;
    static constexpr uint8_t CHUNK_CONSOLE_STRINGS = 2;
    static constexpr uint8_t CHUNK_CONSOLE_COMMANDS = 3;
    static constexpr uint8_t CHUNK_CURSOR_POSITION = 4;
    static constexpr uint8_t CHUNK_BEGIN_STRING = 5;
    static constexpr uint8_t CHUNK_BEGIN_COMMAND = 6;
    static constexpr uint8_t CHUNK_COMMAND_HANDLERS = 7;
    static constexpr uint8_t CHUNK_SHOW_START = 8;
    static constexpr uint8_t CHUNK_HIDE_START = 9;
    static constexpr uint8_t CHUNK_COMMAND_LINE = 10;
    static constexpr uint8_t CHUNK_SHOW_CURSOR = 11;
    static constexpr uint8_t CHUNK_LAST_ANIM = 12;
    // Inside a line's chunk.
    static constexpr uint8_t CHUNK_STRING = 1;
    static constexpr uint8_t CHUNK_COLOR = 2;

    // Console buffer channels.
    static constexpr int CHANNEL_WORLD_COMMANDS = 0;
    static constexpr int CHANNEL_SCRIPT_COMMANDS = 1;
    static constexpr int CHANNEL_FEEDBACK = 2;
    static constexpr int CHANNEL_COMMANDS = 3;

    static constexpr int SLIDE_HEIGHT = 240;
    static constexpr unsigned SLIDE_TIME = 200;
    static constexpr unsigned CURSOR_BLINK = 400;
    static constexpr int LINE_PITCH = 20;
    static constexpr int PAGE_STEP = 7;
    // The history keeps at most this many of the newest lines: chat from
    // other players reaches it too.
    static constexpr size_t MAX_CONSOLE_STRINGS = 65536;
    // The most commands one step runs; the rest wait on the command channel
    // for the next step, so that a long command file runs over a few frames.
    static constexpr size_t MAX_COMMANDS_PER_STEP = 1024;

    // Hidden, with empty histories and the command script's functions.
    CUIConsole();
    CUIConsole& operator=(CUIConsole&&) = default;

    int SerializeTree(IDataTree* tree) override;
    int Serialize(IStructureSaver* saver) override;
    // Lets go of the script state and the listeners before the lines.
    ~CUIConsole() override;
    // The frame's work: the cursor's blink, the feedback lines, the queued
    // commands one by one with their output, the slide. True while the
    // slide moved the console.
    bool Update(const unsigned* time) override;
    // Spans the parent's width; the slide keeps the top and bottom.
    void Reposition(const CTRect<float>* parent) override;
    // Draws the command line, the history and the cursor, late.
    void Draw(IGFX* gfx) override;
    // The window, then a request to be drawn late.
    void Visit(IUIVisitor* visitor) override;
    // Edits and runs the command line; takes every press while visible.
    bool OnKey(int character, int key, bool down, int flags) override;
    // False while sliding out.
    bool IsVisible() override;
    // Slides in, or out with the window hidden at the end of the slide.
    void ShowWindow(int visibleFlag) override;

    // Whether a slide in or out is under way.
    virtual bool IsSliding();
    // Keeps an ordinary reference; only an IConsoleCommandHandler is ever
    // offered commands.
    virtual void AddListener(IRefCount* listener);

    // The console whose step is running a command; null outside the steps.
    static CUIConsole* GetRunningConsole();
    // A run of commands lasts from a command queued on an empty channel until
    // a step finds the channel empty again. True when the run has not run the
    // file yet, which it now has; false for a file that would run itself
    // again, or run the file that ran it.
    bool StartCommandFile(const SCommandFileID& file);

protected:
    // A new state with the seven command functions, after each read: nothing
    // a command left in the old state survives.
    void InitCommandScript();
    // Runs one command line taken from the command channel.
    void RunCommand(const std::wstring& command);
    // Appends the line, dropping the oldest past MAX_CONSOLE_STRINGS.
    void AddConsoleString(const std::wstring& text, DWORD color);

    CLines vConsoleStrings;
    std::vector<std::wstring> vConsoleCommands;
    unsigned nShowTime = 0;
    unsigned nHideTime = 0;
    bool bAnimating = false;
    int nCursorPosition = 0;
    int nBeginString = 0;
    int nBeginCommand = -1;
    DWORD nCommandColor = 0xFFFFFFFF;
    bool bShowCursor = true;
    unsigned nLastAnim = 0;
    std::wstring sInput;
    std::vector<CRefPtr<IRefCount>> vListeners;
    std::unique_ptr<CLuaScript> pScript;
    // The functions a command may call.
    std::unordered_set<std::string> mKnownCommands;
    // The command files the current run has run.
    std::set<SCommandFileID> mRunFiles;

private:
    // Every line waiting on the feedback channel, into the history.
    void TakeFeedback(IConsoleBuffer* buffer);
    // Up to MAX_COMMANDS_PER_STEP commands from the command channel, each
    // followed by its feedback; the run ends when the channel runs dry.
    void RunQueuedCommands(IConsoleBuffer* buffer);
    // The slide's step at `now`; true when it moved the console.
    bool Slide(unsigned now);
    // The console's top edge at `top`, its height kept at SLIDE_HEIGHT.
    void MoveTop(float top);
    // The interpreter's parts; each answers true when it took the command.
    bool RunChannelCommand(const std::string& command);
    bool RunNetworkCommand(const std::string& command);
    bool OfferToHandlers(const std::string& command);
    void RunScriptCall(const std::string& command);
};
