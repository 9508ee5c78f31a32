/*
 * Checks where the player's name comes from and how it is made unique in a room. The first test
 * sets or removes two global variables and reads the resulting name; the second builds slot lists
 * and asks for a name on behalf of slot 0.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "game/multiplayer/staging/PlayerNames.h"
#include "kavio/IGlobalVars.h"
#include "tests/support/AnsiCodePage.h"

namespace {

constexpr const char* GAMESPY_NAME = "Options.Multiplayer.GameSpyPlayerName";
constexpr const char* PLAYER_NAME = "Options.Multiplayer.PlayerName";

IGlobalVars* Vars() { return FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS); }

TEST(PlayerNamesTest, TheOptionsNameFallsBackFromTheOnlineNameToTheAnsiName) {
    struct SCase {
        const wchar_t* online;  // null when unset
        const char* ansi;       // null when unset
        std::wstring expected;
    };
    // An online name of Noname counts as not set, so the ANSI name is used; Noname is also the
    // result when neither variable gives a name.
    const SCase cases[] = {
        {L"Wolf", "Bear", L"Wolf"},
        {L"Noname", "Bear", L"Bear"},
        {nullptr, "Bear", L"Bear"},
        {nullptr, nullptr, L"Noname"},
        {L"Noname", nullptr, L"Noname"},
        // The ANSI name is read in code page 1252.
        {L"Noname", "\xE9t\xE9", L"\u00E9t\u00E9"},
    };
    CAnsiCodePage codePage(1252);
    for (const SCase& c : cases) {
        // The variables outlive a single case, so a null entry has to remove what the previous
        // case stored.
        if (c.online != nullptr)
            Vars()->SetWVar(GAMESPY_NAME, c.online);
        else
            Vars()->RemoveWVar(GAMESPY_NAME);
        if (c.ansi != nullptr)
            Vars()->SetVar(PLAYER_NAME, c.ansi);
        else
            Vars()->RemoveVar(PLAYER_NAME);
        EXPECT_EQ(GetOptionsPlayerName(), c.expected) << (c.ansi != nullptr ? c.ansi : "(unset)");
    }
    Vars()->RemoveWVar(GAMESPY_NAME);
    Vars()->RemoveVar(PLAYER_NAME);
}

TEST(PlayerNamesTest, ATakenNameGetsTheLowestFreeNumber) {
    struct SCase {
        const char* name;
        // The other slots' names; slot 0 is the one that asks, and an
        // entry starting with "-" is a free slot of that name.
        std::vector<std::wstring> others;
        std::wstring expected;
    };
    std::vector<std::wstring> full{L"Tom"};
    // Together with plain Tom this takes the numbers 1 to MAX_PLAYER_SLOTS, so the lowest free one
    // is a step above. The table spells it as 17, so it must change along with that constant.
    for (int k = 1; k <= MAX_PLAYER_SLOTS; ++k)
        full.push_back(L"Tom(" + std::to_wstring(k) + L")");
    const SCase cases[] = {
        {"alone", {}, L"Tom"},
        {"taken", {L"Tom"}, L"Tom(1)"},
        {"taken twice", {L"Tom", L"Tom(1)"}, L"Tom(2)"},
        {"a gap", {L"Tom", L"Tom(2)"}, L"Tom(1)"},
        {"only a numbered one", {L"Tom(1)"}, L"Tom"},
        {"case differs", {L"tom"}, L"Tom"},
        {"in a free slot", {L"-Tom"}, L"Tom"},
        {"not a number", {L"Tom", L"Tom(x)", L"Tom(1"}, L"Tom(1)"},
        {"every number taken", full, L"Tom(17)"},
    };
    for (const SCase& c : cases) {
        std::vector<SMultiplayerPlayerInfo> slots(c.others.size() + 1);
        // The asking slot already bears the name Tom, and the "alone" case shows that its own
        // entry does not make the name taken.
        slots[0].state = PLAYER_SLOT_CONNECTED;
        slots[0].logicID = 0;
        slots[0].name = L"Tom";
        for (size_t i = 0; i < c.others.size(); ++i) {
            SMultiplayerPlayerInfo& player = slots[i + 1];
            // The prefix only marks the state and is cut off below, so the free slot really holds
            // Tom and is passed over for its state, not for a different name.
            const bool free = c.others[i].starts_with(L"-");
            player.state = free ? PLAYER_SLOT_FREE : PLAYER_SLOT_JOINED;
            player.logicID = static_cast<int>(i + 1);
            player.name = free ? c.others[i].substr(1) : c.others[i];
        }
        EXPECT_EQ(MakeUniquePlayerName(slots, 0, L"Tom"), c.expected) << c.name;
    }
}

}  // namespace
