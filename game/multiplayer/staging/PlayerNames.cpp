/*
 * Reads this machine's player name from the global variables and makes a wanted name unique among
 * a room's slots. One pass over the slots looks for an exact match and uses GetNameNumber to mark
 * the numbers others hold; the lowest unmarked number is then appended.
 */
#include "game/multiplayer/staging/PlayerNames.h"

#include <cwctype>
#include <vector>

#include "base/AnsiText.h"
#include "base/KavioBinding.h"
#include "kavio/IGlobalVars.h"

namespace {

constexpr const wchar_t* NO_NAME = L"Noname";
constexpr int MAX_NAME_NUMBER = MAX_PLAYER_SLOTS;

// k of a name "<wanted>(k)" with k written in decimal; 0 for any other name.
int GetNameNumber(const std::wstring& name, const std::wstring& wanted) {
    if (name.size() < wanted.size() + 3 || name.compare(0, wanted.size(), wanted) != 0 ||
        name[wanted.size()] != L'(' || name.back() != L')')
        return 0;
    int number = 0;
    for (size_t i = wanted.size() + 1; i + 1 < name.size(); ++i) {
        // Testing the limit before each further digit keeps the multiplication from overflowing:
        // with a limit of 16, number is at most 169 after this step.
        if (!std::iswdigit(static_cast<wint_t>(name[i])) || number > MAX_NAME_NUMBER)
            return 0;
        number = number * 10 + (name[i] - L'0');
    }
    return number <= MAX_NAME_NUMBER ? number : 0;
}

}  // namespace

std::wstring GetOptionsPlayerName() {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    if (vars == nullptr)
        return NO_NAME;
    const wchar_t* wide = vars->GetWVar("Options.Multiplayer.GameSpyPlayerName");
    std::wstring name = wide != nullptr ? wide : NO_NAME;
    // A first variable that holds "Noname" itself counts as unset, so the second is still asked.
    if (name != NO_NAME)
        return name;
    const char* narrow = vars->GetVar("Options.Multiplayer.PlayerName");
    return narrow != nullptr ? FromAnsiText(narrow) : NO_NAME;
}

std::wstring MakeUniquePlayerName(std::span<const SMultiplayerPlayerInfo> slots, int slot,
                                  const std::wstring& wanted) {
    bool duplicate = false;
    std::vector<bool> used(MAX_NAME_NUMBER + 1, false);
    for (const SMultiplayerPlayerInfo& player : slots) {
        if (player.state == PLAYER_SLOT_FREE || player.logicID == slot)
            continue;
        if (player.name == wanted)
            duplicate = true;
        // Names without a number mark entry 0, which the search below skips by starting at 1. With
        // "Ann", "Ann(1)" and "Ann(3)" taken, a new "Ann" becomes "Ann(2)".
        used[static_cast<size_t>(GetNameNumber(player.name, wanted))] = true;
    }
    if (!duplicate)
        return wanted;
    int number = 1;
    while (number <= MAX_NAME_NUMBER && used[static_cast<size_t>(number)])
        ++number;
    return wanted + L"(" + std::to_wstring(number) + L")";
}
