/*
 * Fills the start-up record from the command line and sets the global variables that go with some
 * switches. The line is split at blanks, and each token runs down one table of rules; the first
 * rule whose name fits takes the token, with the text behind the name as its value. The order of
 * the table therefore matters wherever one name begins another. A token without a rule is tried as
 * a map and then as a saved game, and is otherwise dropped. A repeated switch overwrites its field
 * in the record, while the first map name stays.
 */
#include "game/shell/startup/CommandLine.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "base/Strings.h"
#include "game/shell/startup/GlobalVarSetting.h"
#include "game/shell/startup/ProgramFolder.h"
#include "game/shell/startup/UnicodeString.h"
#include "kavio/IConsoleBuffer.h"
#include "kavio/IGlobalVars.h"

namespace {

constexpr int CONNECT_CHANNEL = 100;
constexpr size_t EXTENSION_LENGTH = 4;
constexpr char HISTORY_FILE[] = "history.xml";

// A token in the case it was written in, and lower-cased for the tests.
struct SToken {
    std::string original;
    std::string lower;
};

enum class EMatch { EXACT, PREFIX };
// Which spelling of the token a switch takes its value from.
enum class EValueCase { LOWER, ORIGINAL };

struct SSwitchRule {
    // Must be written in lower case, because it is compared with the lower-cased token; a capital
    // here would never match.
    const char* name;
    EMatch match;
    EValueCase valueCase;
    // Gets the text behind the name as value, already in the spelling the rule asked for, and the
    // whole token for a rule that needs more.
    void (*apply)(const std::string& value, const SToken& token, SStartupInfo& info);
};

// Read as atoi reads (decimal, leading blanks and a sign allowed, 0 when no
// number stands first), held to the range of int.
int ReadDecimal(const std::string& text) {
    // Reading stops at the first character that is no digit: "85hz" gives 85 and "abc" gives 0.
    // The clamps matter where long is wider than int; where both have 32 bits, strtol itself stops
    // at the limits.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    return value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

// The suffix must be four characters long. The first hit has to be the one at the end, so "a.xml"
// passes (1 == 5 - 4) and "a.xml.xml" fails (1 against 5). The size test is needed because 3 - 4
// wraps to npos, which would equal a search that found nothing.
bool EndsWithOnly(const std::string& text, const char* suffix) {
    return text.size() >= EXTENSION_LENGTH && text.find(suffix) == text.size() - EXTENSION_LENGTH;
}

// Leading double quotes, then trailing ones, are dropped.
std::string Unquoted(const std::string& value) {
    // An empty value, or one made of quotes alone, makes the search return npos; the minimum turns
    // that into the size, so substr gives an empty text instead of throwing.
    std::string text = value.substr(std::min(value.find_first_not_of('"'), value.size()));
    TrimChar(text, '"');
    return text;
}

std::string AsFolder(std::string folder) {
    // An empty name stays empty, so a bare "-mod" means no folder rather than "\"; "mymod" becomes
    // "mymod\".
    if (!folder.empty() && folder.back() != '\\')
        folder += '\\';
    return folder;
}

std::string HistoryFile(const std::string& value) {
    const std::string file = Unquoted(value);
    // A bare "-sh" or "-lh", or one followed by empty quotes, falls back to the standard file in
    // the program folder.
    return file.empty() ? GetStoredProgramFolder() + HISTORY_FILE : file;
}

const SSwitchRule SWITCH_RULES[] = {
    {"-freq", EMatch::PREFIX, EValueCase::LOWER,
     [](const std::string& value, const SToken&, SStartupInfo& info) {
         info.Frequency = ReadDecimal(value);
         // The variable takes the text as typed, in lower case, while the record holds the number.
         SetGlobalVar("freq", value);
     }},
    {"-mp", EMatch::EXACT, EValueCase::LOWER,
     [](const std::string&, const SToken&, SStartupInfo& info) { info.MultiplayerMap = true; }},
    {"-mod", EMatch::PREFIX, EValueCase::ORIGINAL,
     [](const std::string& value, const SToken&, SStartupInfo& info) {
         info.ModFolder = AsFolder(Unquoted(value));
     }},
    {"-windowed", EMatch::EXACT, EValueCase::LOWER,
     [](const std::string&, const SToken&, SStartupInfo& info) {
         info.ScreenMode = SCREEN_MODE_WINDOWED;
         SetGlobalVar("windowed", "1");
     }},
    {"-fullscreen", EMatch::EXACT, EValueCase::LOWER,
     [](const std::string&, const SToken&, SStartupInfo& info) {
         info.ScreenMode = SCREEN_MODE_FULLSCREEN;
         SetGlobalVar("fullscreen", "1");
     }},
    {"-autosave", EMatch::PREFIX, EValueCase::LOWER,
     [](const std::string& value, const SToken&, SStartupInfo& info) {
         info.Autosave = ReadDecimal(value);
         SetGlobalVar("autosave", value);
     }},
    {"-cycled", EMatch::EXACT, EValueCase::LOWER,
     [](const std::string&, const SToken&, SStartupInfo& info) { info.Cycled = true; }},
    {"-fps", EMatch::PREFIX, EValueCase::LOWER,
     [](const std::string& value, const SToken&, SStartupInfo& info) {
         info.FrameTime = ReadDecimal(value);
         // Here the variable takes the number as it was read, not the text: "-fps40" sets "40",
         // and a bare "-fps" sets "0".
         SetGlobalVar("GuaranteeFPS", FormatString("%d", info.FrameTime));
     }},
    {"-movie", EMatch::PREFIX, EValueCase::ORIGINAL,
     [](const std::string& value, const SToken&, SStartupInfo& info) {
         info.MovieDir = AsFolder(Unquoted(value));
         SetGlobalVar("MovieDir", info.MovieDir);
     }},
    // Before "-sh", which it begins with.
    {"-showscripterr", EMatch::PREFIX, EValueCase::LOWER,
     [](const std::string&, const SToken&, SStartupInfo&) { SetGlobalVar("ShowScriptErrors", "1"); }},
    {"-sh", EMatch::PREFIX, EValueCase::ORIGINAL,
     [](const std::string& value, const SToken&, SStartupInfo&) {
         SetGlobalVar("SaveHistoryFileName", HistoryFile(value));
     }},
    // Before "-lh", which it begins with.
    {"-lhclient", EMatch::PREFIX, EValueCase::ORIGINAL,
     [](const std::string& value, const SToken&, SStartupInfo&) {
         SetGlobalVar("LoadHistoryFileName", HistoryFile(value));
         SetGlobalVar("HistoryClient", "1");
     }},
    {"-lh", EMatch::PREFIX, EValueCase::ORIGINAL,
     [](const std::string& value, const SToken&, SStartupInfo&) {
         SetGlobalVar("LoadHistoryFileName", HistoryFile(value));
     }},
    {"-datadir", EMatch::PREFIX, EValueCase::ORIGINAL,
     [](const std::string& value, const SToken&, SStartupInfo&) {
         SetGlobalVar("DataDir", Unquoted(value));
     }},
    {"-connect", EMatch::PREFIX, EValueCase::LOWER,
     [](const std::string& value, const SToken& token, SStartupInfo& info) {
         // The whole token is shown, switch name included, in lower case.
         if (auto* console = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER))
             console->Write(CONNECT_CHANNEL, token.lower.c_str(), 0, true);
         info.ConnectAddress = value;
         TrimChar(info.ConnectAddress, ':');
     }},
    {"-host", EMatch::PREFIX, EValueCase::ORIGINAL,
     [](const std::string& value, const SToken&, SStartupInfo& info) {
         // -1 marks a switch given without a port.
         info.HostPort = value.empty() ? -1 : ParseInt(value.c_str());
     }},
    {"-password", EMatch::PREFIX, EValueCase::ORIGINAL,
     [](const std::string& value, const SToken&, SStartupInfo& info) {
         info.Password = Unquoted(value);
         // Set even for an empty value, so a bare "-password" can be told from no switch at all.
         info.HasPassword = true;
     }},
    {"-name", EMatch::PREFIX, EValueCase::ORIGINAL,
     [](const std::string& value, const SToken&, SStartupInfo&) {
         if (auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS))
             vars->SetWVar("Options.Multiplayer.GameSpyPlayerName", ToUnicodeString(Unquoted(value)).c_str());
     }},
    {"-room", EMatch::PREFIX, EValueCase::ORIGINAL,
     [](const std::string& value, const SToken&, SStartupInfo&) {
         SetGlobalVar("Options.Multiplayer.GameSpyServerName", Unquoted(value));
     }},
};

bool Matches(const SSwitchRule& rule, const std::string& lower) {
    if (rule.match == EMatch::EXACT)
        return lower == rule.name;
    // A token shorter than the name compares unequal, so no length test is needed first.
    return lower.compare(0, std::strlen(rule.name), rule.name) == 0;
}

// A token that no switch claims may name the map or the saved game.
void TakeFileName(const SToken& token, SStartupInfo& info) {
    // Something must stand before the extension: ".sav" alone is ignored.
    if (token.lower.size() <= EXTENSION_LENGTH)
        return;
    // Once a map is held, a further map name fails this test, is no ".sav" either, and is dropped.
    if (info.MapFile.empty() && IsMapFileName(token.lower)) {
        info.MapFile = CleanFileName(token.original);
        SetGlobalVar("Map.Current.Name", info.MapFile);
    } else if (EndsWithOnly(token.lower, ".sav")) {
        // The test looked at the lower-cased token, but the name comes from the original and keeps
        // its case: "-Quick.SAV" gives "Quick.SAV".
        info.SavedGame = token.original.substr(1);
    }
}

// The switches come first: their values are often file names, and a replay
// "-lhgame.xml" or a password ending in ".sav" must not start a mission or
// load a game instead.
void ReadToken(const SToken& token, SStartupInfo& info) {
    for (const SSwitchRule& rule : SWITCH_RULES) {
        if (!Matches(rule, token.lower))
            continue;
        // Lower-casing keeps the length, so the same cut fits both spellings: "-modMyMod" gives
        // "MyMod" and "-FREQ85" gives "85".
        const std::string& spelling = rule.valueCase == EValueCase::LOWER ? token.lower : token.original;
        rule.apply(spelling.substr(std::strlen(rule.name)), token, info);
        return;
    }
    TakeFileName(token, info);
}

}  // namespace

void ParseCommandLine(const char* commandLine, SStartupInfo& info) {
    // Defaults go in before any token is read, so that switches can override them. Fields not
    // listed here, such as ModFolder and Password, keep what the caller's record holds.
    info.SizeX = 1024;
    info.SizeY = 768;
    info.BPP = 16;
    info.Stencil = 0;
    info.Frequency = 0;
    info.ScreenMode = SCREEN_MODE_FULLSCREEN;
    info.MultiplayerMap = false;
    info.Cycled = false;
    info.FrameTime = -1;
    info.Autosave = 0;
    info.TextureQuality = 3;
    info.MapFile.clear();

    std::vector<std::string> tokens;
    // Blanks inside double quotes do not split, so a quoted folder name of two words stays one
    // token.
    SplitStringWithBrackets(commandLine != nullptr ? commandLine : "", tokens, ' ');
    for (const std::string& text : tokens) {
        SToken token{text, text};
        ToLower(token.lower);
        ReadToken(token, info);
    }
    // A windowed game runs at the desktop's refresh rate.
    if (info.ScreenMode == SCREEN_MODE_WINDOWED)
        info.Frequency = 0;
}

std::string CleanFileName(const std::string& token) {
    static constexpr char TRIMMED[] = "\n\r\t\" ";
    // The dash goes before the trimming, so it is dropped only as the very first character: a dash
    // behind an opening quote stays part of the name.
    std::string name = !token.empty() && token.front() == '-' ? token.substr(1) : token;
    TrimChars(name, TRIMMED);
    // The line above cut the end, and this cuts the start. The minimum again covers a name with
    // nothing but trimmed characters, which becomes empty.
    return name.substr(std::min(name.find_first_not_of(TRIMMED), name.size()));
}

bool IsMapFileName(const std::string& token) {
    const std::string name = CleanFileName(token);
    // The extensions are compared as written, so capitals count only because TakeFileName passes
    // the lower-cased token.
    return EndsWithOnly(name, ".xml") || EndsWithOnly(name, ".cvm");
}
