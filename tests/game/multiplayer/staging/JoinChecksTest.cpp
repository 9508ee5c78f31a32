/*
 * Checks two decisions made when a player joins a game: whether the typed password equals the
 * game's, and whether a mod's name and version may be put into a command text. Both are
 * table-driven calls to free functions with no shared state.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/multiplayer/staging/JoinChecks.h"

namespace {

TEST(JoinChecksTest, OnlyTheExactPasswordIsCorrect) {
    struct SCase {
        std::string game;
        std::string typed;
        bool correct;
    };
    // The embedded zero needs the explicit length 7, or the string would end at "Secret" and
    // match.
    const SCase cases[] = {
        {"Secret", "Secret", true},
        {"Secret", "secret", false},
        {"Secret", "Secre", false},
        {"Secret", "Secret ", false},
        {"Secret", std::string("Secret\0", 7), false},
        {"Secret", "", false},
        {"Secret", "Xecret", false},
        {"", "", true},
        {"", "x", false},
    };
    for (const SCase& c : cases)
        EXPECT_EQ(IsPasswordCorrect(c.game, c.typed), c.correct) << c.game << " / " << c.typed;
}

TEST(JoinChecksTest, TheModCommandTextRefusesValuesThatCouldChangeIt) {
    const std::string longName(300, 'm');
    struct SCase {
        std::string name;
        std::string version;
        std::optional<std::string> text;
    };
    // Semicolons separate the fields, so one inside a value would add a field. Slashes, colons and
    // ".." are refused too, while single dots and long names pass. A refusal must leave the output
    // unchanged.
    const SCase cases[] = {
        {"Desert", "1.2", "Desert;1.2;7;1;1"},     {"", "", ";;7;1;1"},
        {"Desert", "1.2.3", "Desert;1.2.3;7;1;1"}, {longName, "1", longName + ";1;7;1;1"},
        {"Desert;9", "1", std::nullopt},           {"Desert", "1;9", std::nullopt},
        {"mods\\Desert", "1", std::nullopt},       {"mods/Desert", "1", std::nullopt},
        {"C:Desert", "1", std::nullopt},           {"..", "1", std::nullopt},
        {"Desert", "1..2", std::nullopt},
    };
    for (const SCase& c : cases) {
        std::string text = "unchanged";
        EXPECT_EQ(MakeModCommandText(c.name, c.version, 7, &text), c.text.has_value())
            << c.name << "|" << c.version;
        EXPECT_EQ(text, c.text.value_or("unchanged"));
    }
}

}  // namespace
