/*
 * Turns one packed multiplayer notice into what the player sees and hears and into messages for
 * the input module. The integer is split into kind, player and extra, and the kind picks the
 * reaction: a coloured console line, a sound, posted messages, or dropping the player from the
 * transceiver. The text manager, console, scenario tracker and transceiver are looked up at each
 * use, while input and scene come from the caller. Whatever is null is skipped, and the remaining
 * steps still run.
 */
#include "game/shell/mainloop/MultiplayerNotice.h"

#include <cstdint>
#include <string>

#include "base/KavioBinding.h"
#include "base/Vectors.h"
#include "game/multiplayer/ITransceiver.h"
#include "game/scenario/IPlayerScenarioInfo.h"
#include "game/scenario/IScenarioTracker.h"
#include "game/shell/IText.h"
#include "game/shell/ITextManager.h"
#include "game/shell/startup/StartupLogs.h"
#include "kavio/IConsoleBuffer.h"
#include "outside/input/IInput.h"
#include "outside/scene/IScene.h"

namespace {

constexpr const char* TEXT_PLAYER = "Textes\\UI\\MultiplayerMessages\\player";
constexpr const char* TEXT_LEFT_THE_GAME = "Textes\\UI\\MultiplayerMessages\\LeftTheGame";
constexpr const char* TEXT_OUT_OF_SYNC = "Textes\\UI\\MultiplayerMessages\\OutOfSync";
constexpr const char* NOTICE_SOUND = "Int_information";
constexpr uint32_t NOTICE_LINE_COLOR = 0xFFFF0000;

// Interface sounds play at no place in the world.
const CVec3 NO_POSITION = {};

struct SNotice {
    int kind;
    int player;
    int extra;
};

// Bits 0-7 are the kind, 8-15 the player and 16-31 the extra value: 0x00020302 gives kind 2,
// player 3, extra 2. Shifting as unsigned keeps the extra value within 0 to 65535 even when the
// parameter is negative.
SNotice Unpack(int param) {
    const auto bits = static_cast<uint32_t>(param);
    return {static_cast<int>(bits & 0xFF), static_cast<int>((bits >> 8) & 0xFF),
            static_cast<int>(bits >> 16)};
}

// The player's name; null when the tracker does not know the player.
const wchar_t* PlayerName(int player) {
    auto* tracker = FindSingleton<IScenarioTracker>(SINGLETON_SCENARIO_TRACKER);
    IPlayerScenarioInfo* info = tracker != nullptr ? tracker->GetPlayer(player) : nullptr;
    return info != nullptr ? info->GetName().c_str() : nullptr;
}

// A missing text manager and an unknown key both come back as null, so the caller needs one test
// for either.
const wchar_t* TableString(ITextManager* texts, const char* key) {
    IText* text = texts != nullptr ? texts->GetString(key) : nullptr;
    return text != nullptr ? text->GetText() : nullptr;
}

// "<player> <name> <what happened>" in red, when all three are known.
void AnnouncePlayer(int player, const char* whatKey) {
    auto* texts = FindSingleton<ITextManager>(SINGLETON_TEXT_MANAGER);
    auto* console = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER);
    const wchar_t* prefix = TableString(texts, TEXT_PLAYER);
    const wchar_t* what = TableString(texts, whatKey);
    const wchar_t* name = PlayerName(player);
    // Tested before anything is written, so a missing part drops the whole line and never leaves
    // half of one.
    if (console == nullptr || prefix == nullptr || what == nullptr || name == nullptr)
        return;
    const std::wstring line = std::wstring(prefix) + L" " + name + L" " + what;
    console->WriteW(CHANNEL_CHAT, line.c_str(), NOTICE_LINE_COLOR, false);
}

void PlayNoticeSound(IScene* scene) {
    if (scene != nullptr)
        scene->PlaySound(NOTICE_SOUND, NO_POSITION, 3, 2, 0, 0, 0, 0);
}

void Post(IInput* input, int code, int param) {
    if (input != nullptr)
        input->PostMessage(code, param);
}

void DropOutOfSyncPlayer(int player) {
    const wchar_t* name = PlayerName(player);
    auto* transceiver = FindSingleton<ITransceiver>(SINGLETON_TRANSCEIVER);
    // A player the tracker does not know has no name to drop by.
    if (name != nullptr && transceiver != nullptr)
        transceiver->DropPlayerByName(name);
}

}  // namespace

void HandleMultiplayerNotice(int param, IInput* input, IScene* scene) {
    const SNotice notice = Unpack(param);
    switch (notice.kind) {
        case NOTICE_PLAYER_LEFT:
            AnnouncePlayer(notice.player, TEXT_LEFT_THE_GAME);
            // Posts the same messages that kinds 3 and 5 post singly, whether or not the line
            // above could be written.
            Post(input, MESSAGE_NOTICE_3, notice.player);
            Post(input, MESSAGE_NOTICE_5, notice.player);
            PlayNoticeSound(scene);
            break;
        case NOTICE_PLAYER_OUT_OF_SYNC:
            AnnouncePlayer(notice.player, TEXT_OUT_OF_SYNC);
            PlayNoticeSound(scene);
            // Comes after the announcement, so finding the name for the line does not depend on
            // what the drop changes.
            DropOutOfSyncPlayer(notice.player);
            break;
        case 2:
            // Repacks without the kind, extra value above and player below: extra 2 and player 3
            // become 0x00020003. The shift is done unsigned because an extra value of 0x8000 or
            // more would not fit a signed int.
            Post(input, MESSAGE_NOTICE_2,
                 static_cast<int>(static_cast<uint32_t>(notice.extra) << 16) | notice.player);
            break;
        case 3:
            Post(input, MESSAGE_NOTICE_3, notice.player);
            break;
        case 4:
            Post(input, MESSAGE_NOTICE_4, notice.player);
            break;
        case 5:
            Post(input, MESSAGE_NOTICE_5, notice.player);
            break;
        case 6:
        case 7:
            // Both kinds post one message with parameter 0, so the receiver learns neither the
            // kind nor the player.
            Post(input, MESSAGE_NOTICE_6_7, 0);
            break;
        default:
            break;
    }
}
