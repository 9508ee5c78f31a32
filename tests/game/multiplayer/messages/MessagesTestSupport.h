/*
 * Turns the records the messages hand to the screens into one line of text, so that a test
 * compares a whole record with a single string and a failure shows each field. RecordText finds
 * the kind by trying casts in turn and builds the line from Text, Quoted and SettingsText. The
 * expected strings in the tests depend on the exact order and format of the fields, so a change
 * here must be matched there.
 */
#pragma once
// The interface records as text, so that tables of cases compare them whole.

#include <string>

#include "base/StringFormat.h"
#include "game/multiplayer/messages/InterfaceRecords.h"

// FormatString's buffer is reused by the next call: the text is copied at once.
template <class... T>
std::string Text(const char* format, T... values) {
    return FormatString(format, values...);
}

inline std::string SettingsText(const SGameSettings& settings) {
    return Text("{%d,%d,%d,%d,'%s'}", settings.flagScoreLimit, settings.killScoreLimit,
                settings.timeToCapture, settings.timeLimit, settings.gameSpeed.c_str());
}

// Characters past ASCII as \uXXXX.
inline std::string Quoted(const std::wstring& text) {
    std::string quoted = "'";
    for (wchar_t character : text)
        quoted += character < 128 ? std::string(1, static_cast<char>(character))
                                  : std::string(Text("\\u%04x", static_cast<unsigned>(character)));
    return quoted + "'";
}
inline std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// "null", or the record's kind and every field in order.
inline std::string RecordText(IRefCount* record) {
    // The null test comes first because every cast of a null pointer fails, and a missing record
    // would otherwise end as "unknown".
    if (record == nullptr)
        return "null";
    if (auto* simple = dynamic_cast<SNotificationSimpleParam*>(record))
        return Text("simple %d", simple->value);
    if (auto* player = dynamic_cast<SUIPlayerInfo*>(record)) {
        return Text("player %d,", player->player) + Quoted(player->sideName) +
               Text(",%d,%g,%d,", player->ready, player->ping, player->progress) + Quoted(player->name);
    }
    if (auto* configure = dynamic_cast<SUIStagingRoomConfigure*>(record)) {
        return Text("configure %d,", configure->isHost) + Quoted(configure->mapName) + "," +
               Quoted(configure->gameName) + Text(",%d,%d,", configure->maxPlayers, configure->ownSlot) +
               SettingsText(configure->settings);
    }
    if (auto* settings = dynamic_cast<SServerNewSettings*>(record))
        return "settings " + SettingsText(settings->settings);
    if (auto* server = dynamic_cast<SUIServerInfo*>(record)) {
        return Text("server %d,", server->serverID) + Quoted(server->gameName) + "," +
               Quoted(server->mapName) +
               Text(",%d,%d,%d,%d,%g,%d,", server->currentPlayers, server->maxPlayers,
                    server->passwordRequired, server->open, server->ping, server->flag) +
               Quoted(server->modName) + "," + Quoted(server->modVersion) + Text(",%d,", server->gameType) +
               SettingsText(server->settings);
    }
    // A record of a kind without a branch above ends here, so it differs from the expected text
    // instead of being read as the wrong type.
    return "unknown";
}
