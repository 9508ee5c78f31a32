// The console in a screen file and in a saved game: the window, the history,
// the commands it ran, the view and the command line. Either read makes the
// command script anew, so nothing a command left in it survives a load.

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "base/SavedReference.h"
#include "base/SavedStrings.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "ui/IUIConsole.h"
#include "ui/console/UIConsole.h"
#include "ui/window/SavedFields.h"

namespace {

// Inside the chunks of sequences, one per entry in order.
constexpr ChunkID CHUNK_ENTRY = 1;

using CLines = CUIConsole::CLines;

// Only the newest lines of a longer history are kept, as when they arrive.
size_t FirstKeptLine(size_t count) {
    // Counts are unsigned, so the comparison guards the subtraction, which would wrap round for a
    // short history. Were the limit 100, 130 stored lines would be read from index 30 and 80 lines
    // from index 0.
    return count > CUIConsole::MAX_CONSOLE_STRINGS ? count - CUIConsole::MAX_CONSOLE_STRINGS : 0;
}

// A count from the data, of which a negative one means none.
size_t StoredCount(int count) { return static_cast<size_t>(std::max(count, 0)); }

void SerializeLines(IDataTree* tree, CLines& lines) {
    const bool reading = tree->IsReading();
    // Emptied before the chunk is opened, so a read that cannot open it ends with no history
    // rather than the previous one.
    if (reading)
        lines.clear();
    if (!tree->StartContainerChunk("ConsoleStrings"))
        return;
    if (reading) {
        const size_t count = StoredCount(tree->CountContainerElements("ConsoleStrings"));
        for (size_t i = FirstKeptLine(count); i < count; ++i) {
            // An entry that cannot be opened adds no line, so the history may come out shorter
            // than the count.
            if (!tree->StartContainerElement(static_cast<int>(i)))
                continue;
            lines.emplace_back().SerializeTree(tree);
        }
    } else {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (tree->StartContainerElement(static_cast<int>(i)))
                lines[i].SerializeTree(tree);
        }
    }
    tree->FinishContainerChunk();
}

void SerializeCommands(IDataTree* tree, std::vector<std::wstring>& commands) {
    if (!tree->StartContainerChunk("ConsoleCommands"))
        return;
    // A read sizes the list first and then fills it in place through the loop that a write uses
    // too. An element that cannot be opened stays an empty command, and those after it keep their
    // indexes.
    if (tree->IsReading())
        commands.assign(StoredCount(tree->CountContainerElements("ConsoleCommands")), {});
    for (size_t i = 0; i < commands.size(); ++i) {
        if (tree->StartContainerElement(static_cast<int>(i)))
            SerializeChunk(tree, "", commands[i]);
    }
    tree->FinishContainerChunk();
}

// The saved-game form of the history. Unlike the tree form it empties the lines only once the
// chunk is open, so when the chunk cannot be opened the present lines stay.
void SerializeLines(IStructureSaver* saver, ChunkID id, CLines& lines) {
    if (!saver->StartChunk(id))
        return;
    if (saver->IsReading()) {
        lines.clear();
        const size_t count = StoredCount(saver->CountChunks(CHUNK_ENTRY));
        for (size_t i = FirstKeptLine(count); i < count; ++i) {
            // The entries all carry the same identifier, so the counter picks the one to open. It
            // counts from 1, where the tree's elements count from 0: index 30 is entry 31.
            saver->SetChunkCounter(static_cast<int>(i + 1));
            if (!saver->StartChunk(CHUNK_ENTRY))
                continue;
            lines.emplace_back().Serialize(saver);
            saver->FinishChunk();
        }
    } else {
        for (CUIConsole::SColorString& line : lines) {
            saver->StartChunk(CHUNK_ENTRY);
            line.Serialize(saver);
            saver->FinishChunk();
        }
    }
    saver->FinishChunk();
}

void SerializeCommands(IStructureSaver* saver, ChunkID id, std::vector<std::wstring>& commands) {
    if (!saver->StartChunk(id))
        return;
    if (saver->IsReading()) {
        commands.assign(StoredCount(saver->CountChunks(CHUNK_ENTRY)), {});
        for (size_t i = 0; i < commands.size(); ++i) {
            saver->SetChunkCounter(static_cast<int>(i + 1));
            SerializeStringChunk(saver, CHUNK_ENTRY, commands[i]);
        }
    } else {
        for (std::wstring& command : commands)
            SerializeStringChunk(saver, CHUNK_ENTRY, command);
    }
    saver->FinishChunk();
}

// Handlers come from other modules; a damaged save could name an object of
// any kind, and only a handler is ever offered commands.
void SerializeHandlers(IStructureSaver* saver, ChunkID id, std::vector<CRefPtr<IRefCount>>& handlers) {
    if (!saver->StartChunk(id))
        return;
    if (saver->IsReading()) {
        handlers.clear();
        const int count = saver->CountChunks(CHUNK_ENTRY);
        for (int i = 0; i < count; ++i) {
            saver->SetChunkCounter(i + 1);
            if (!saver->StartChunk(CHUNK_ENTRY))
                continue;
            IRefCount* loaded = saver->LoadObject();
            // Finished before the object is judged, so that an opened chunk is closed whether or
            // not its entry is kept.
            saver->FinishChunk();
            // The cast gives null for a null pointer too, so an entry that loads no object is
            // dropped by the same test. The list can therefore be shorter than the stored count.
            if (dynamic_cast<IConsoleCommandHandler*>(loaded) != nullptr)
                if (IRefCount* handler = AdmitLoaded(saver, loaded, REF_ORDINARY))
                    handlers.emplace_back(handler);
        }
    } else {
        for (const CRefPtr<IRefCount>& handler : handlers) {
            saver->StartChunk(CHUNK_ENTRY);
            saver->StoreObject(handler);
            saver->FinishChunk();
        }
    }
    saver->FinishChunk();
}

// The keys and the drawing index the command line and the histories with
// these: a damaged file's values are brought inside what was read.
void KeepViewInRange(const std::wstring& commandLine, size_t lineCount, size_t commandCount, int& cursor,
                     int& beginString, int& beginCommand) {
    // The cursor may stand one past the last character, where typing appends: for a line of 5
    // characters 0 to 5 are allowed. The inner limit keeps the conversion to int from overflowing.
    cursor = std::clamp(cursor, 0, static_cast<int>(std::min<size_t>(commandLine.size(), INT_MAX)));
    // This counts lines back from the newest, so with 5 lines a stored 9 becomes 4 and the oldest
    // line still shows. The inner maximum keeps the upper bound at 0 for an empty history, as
    // std::clamp needs bounds in order.
    beginString = std::clamp(beginString, 0, std::max(static_cast<int>(lineCount) - 1, 0));
    // -1 stands for no recalled command. An index outside the list falls back to it instead of to
    // the nearest command: with 3 commands both 3 and -5 become -1.
    if (beginCommand < -1 || beginCommand >= static_cast<int>(commandCount))
        beginCommand = -1;
}

}  // namespace

int CUIConsole::SColorString::SerializeTree(IDataTree* tree) {
    SerializeChunk(tree, "String", String);
    SerializeChunk(tree, "Color", Color);
    return 0;
}

int CUIConsole::SColorString::Serialize(IStructureSaver* saver) {
    SerializeStringChunk(saver, CHUNK_STRING, String);
    SerializeField(saver, CHUNK_COLOR, Color);
    return 0;
}

// The tree form goes both ways through the same calls, the tree itself telling whether it reads or
// writes. The handlers and the show and hide times are not handled in this function, which leaves
// them as they are.
int CUIConsole::SerializeTree(IDataTree* tree) {
    CSimpleWindow::SerializeTree(tree);
    SerializeLines(tree, vConsoleStrings);
    SerializeCommands(tree, vConsoleCommands);
    SerializeChunk(tree, "CursorPosition", nCursorPosition);
    SerializeChunk(tree, "BeginString", nBeginString);
    SerializeChunk(tree, "BeginCommand", nBeginCommand);
    SerializeChunk(tree, "ShowCursor", bShowCursor);
    SerializeChunk(tree, "LastAnim", nLastAnim);
    if (tree->IsReading()) {
        // Has to follow the calls above, since it measures the three positions against the lists
        // just read, after the history has been cut to its newest lines.
        KeepViewInRange(sInput, vConsoleStrings.size(), vConsoleCommands.size(), nCursorPosition,
                        nBeginString, nBeginCommand);
        InitCommandScript();
    }
    return 0;
}

// Reads or writes, as the saver tells. The base window has a chunk of its own, and if that cannot
// be opened the console's own fields are still handled.
int CUIConsole::Serialize(IStructureSaver* saver) {
    if (saver->StartChunk(CHUNK_WINDOW)) {
        CSimpleWindow::Serialize(saver);
        saver->FinishChunk();
    }
    SerializeLines(saver, CHUNK_CONSOLE_STRINGS, vConsoleStrings);
    SerializeCommands(saver, CHUNK_CONSOLE_COMMANDS, vConsoleCommands);
    SerializeField(saver, CHUNK_CURSOR_POSITION, nCursorPosition);
    SerializeField(saver, CHUNK_BEGIN_STRING, nBeginString);
    SerializeField(saver, CHUNK_BEGIN_COMMAND, nBeginCommand);
    SerializeHandlers(saver, CHUNK_COMMAND_HANDLERS, vListeners);
    SerializeField(saver, CHUNK_SHOW_START, nShowTime);
    SerializeField(saver, CHUNK_HIDE_START, nHideTime);
    SerializeStringChunk(saver, CHUNK_COMMAND_LINE, sInput);
    SerializeField(saver, CHUNK_SHOW_CURSOR, bShowCursor);
    SerializeField(saver, CHUNK_LAST_ANIM, nLastAnim);
    if (saver->IsReading()) {
        // The cursor is read before the command line it points into, so it can be checked only
        // here, once both are in.
        KeepViewInRange(sInput, vConsoleStrings.size(), vConsoleCommands.size(), nCursorPosition,
                        nBeginString, nBeginCommand);
        InitCommandScript();
    }
    return 0;
}
