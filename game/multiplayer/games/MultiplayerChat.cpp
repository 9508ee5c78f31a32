// The chat's way between the chat object, the screens and the game console:
// what arrives goes to the screens, or during a game to the console's chat
// channel; what the player types goes to the lobby, to one player or to all.

#include "base/GlobalVar.h"
#include "base/KavioBinding.h"
#include "game/multiplayer/chat/ChatMessages.h"
#include "game/multiplayer/games/ManagerServices.h"
#include "game/multiplayer/games/Multiplayer.h"
#include "game/scenario/IUserProfile.h"
#include "kavio/IGlobalVars.h"
#include "outside/screens/IInterfaceNotifications.h"

namespace {

// Lines of a player with this chat relation are never shown.
constexpr int CHAT_RELATION_IGNORED = 2;
constexpr uint32_t DEFAULT_CHAT_ALLIES_COLOUR = 0xFF00FF00;
constexpr uint32_t DEFAULT_CHAT_COLOUR = 0xFFD8BD3E;

bool IsIgnored(const std::wstring& nick) {
    auto* profile = FindSingleton<IUserProfile>(SINGLETON_USER_PROFILE);
    // Without a user profile nobody counts as ignored.
    return profile != nullptr && profile->GetChatRelation(nick.c_str()) == CHAT_RELATION_IGNORED;
}

// The chat colour of the season the map is played in.
uint32_t ChatColour(bool isPrivate) {
    auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
    const char* season = vars != nullptr ? vars->GetVar("World.Season") : nullptr;
    // A private line in a season "Winter" reads "Scene.Colors.Winter.Text.ChatAllies.Color". With
    // no season set the middle part is empty and the name has two dots in a row, as in
    // "Scene.Colors..Text.Chat.Color".
    const std::string name = std::string("Scene.Colors.") + (season != nullptr ? season : "") +
                             (isPrivate ? ".Text.ChatAllies.Color" : ".Text.Chat.Color");
    const uint32_t fallback = isPrivate ? DEFAULT_CHAT_ALLIES_COLOUR : DEFAULT_CHAT_COLOUR;
    // The colour passes through a signed int and back without losing bits: 0xFFD8BD3E goes in as
    // -2572994 and comes out as the same 32 bits.
    return static_cast<uint32_t>(GetGlobalVarInt(name.c_str(), static_cast<int>(fallback)));
}

void WriteToGameConsole(const CChatMessage& message) {
    const std::wstring line = L"(" + message.GetSender() + L"): " + message.GetText();
    WriteChatLine(line.c_str(), ChatColour(message.IsPrivate()));
}

}  // namespace

// Arrived messages are dealt with first, then the typed lines are sent. Without a chat the typed
// lines are not taken from the screens at all.
void CMultiplayer::ChatStep() {
    if (!pChat)
        return;
    pChat->Step();
    while (pChat) {
        const CRefPtr<IMultiplayerMessage> message = pChat->GetNextMessage();
        if (!message)
            break;
        const auto* line = message->GetMessageID() == MM_CHAT_MESSAGE
                               ? dynamic_cast<const CChatMessage*>(message.Get())
                               : nullptr;
        // The line has already left the chat's queue, so skipping it here drops it for the screens
        // and the console alike.
        if (line != nullptr && IsIgnored(line->GetSender()))
            continue;
        // Outside a game a message of any kind goes to the screens. During one only chat lines are
        // shown, on the console, and other messages are dropped.
        if (nState != MULTIPLAYER_STATE_GAME_PLAYING)
            message->Deliver();
        else if (line != nullptr)
            WriteToGameConsole(*line);
    }
    auto* screens = FindSingleton<IInterfaceNotifications>(SINGLETON_INTERFACE_NOTIFICATIONS);
    if (screens == nullptr)
        return;
    while (pChat) {
        const SChatMessage* typed = screens->GetNextChatLine();
        if (typed == nullptr)
            break;
        SendTypedLine(*typed);
    }
}

bool CMultiplayer::FindOwnPlayer(SMultiplayerPlayerInfo* own) {
    if (nState == MULTIPLAYER_STATE_GAME_CREATION && pGameCreation)
        return pGameCreation->GetOwnPlayer(own);
    if (nState == MULTIPLAYER_STATE_GAME_PLAYING && pGamePlaying)
        return pGamePlaying->GetOwnPlayer(own);
    return false;
}

bool CMultiplayer::FindStagePlayer(const std::wstring& name, SMultiplayerPlayerInfo* out) {
    if (nState == MULTIPLAYER_STATE_GAME_CREATION && pGameCreation)
        return pGameCreation->FindPlayerByName(name.c_str(), out);
    if (nState == MULTIPLAYER_STATE_GAME_PLAYING && pGamePlaying)
        return pGamePlaying->FindPlayerByName(name.c_str(), out);
    return false;
}

// Uses pChat unchecked; the loop in ChatStep calls it only while a chat is held.
void CMultiplayer::SendTypedLine(const SChatMessage& line) {
    SMultiplayerPlayerInfo own;
    // The result is not checked: with no room or game, own keeps its default values, and the lobby
    // branch does not use it.
    FindOwnPlayer(&own);
    if (bInLobbyChat) {
        pChat->SendLobbyMessage(line.text, line.name, line.privateFlag);
        return;
    }
    if (!line.privateFlag) {
        pChat->SendToAll(line.text, own);
        return;
    }
    SMultiplayerPlayerInfo recipient;
    // A private line to a name that no player of the stage bears is dropped, and the sender gets
    // no notice of it.
    if (FindStagePlayer(line.name, &recipient))
        pChat->SendToPlayer(line.text, recipient, own);
}

void CMultiplayer::SendChat(const std::wstring& target, const std::wstring& text) {
    if (nState != MULTIPLAYER_STATE_GAME_PLAYING || !pGamePlaying || !pChat)
        return;
    SMultiplayerPlayerInfo own;
    pGamePlaying->GetOwnPlayer(&own);
    // The two group names are tested before any player's name, so a player called "All" or
    // "Allies" cannot be addressed alone through this call.
    if (target == L"All") {
        pChat->SendToAll(text, own);
        return;
    }
    if (target == L"Allies") {
        // There is no group send for allies: each gets a private copy, and an index for which
        // GetAlly fails is skipped.
        const int allies = pGamePlaying->GetNumAllies();
        for (int i = 0; i < allies; ++i) {
            SMultiplayerPlayerInfo ally;
            if (pGamePlaying->GetAlly(i, &ally))
                pChat->SendToPlayer(text, ally, own);
        }
        return;
    }
    SMultiplayerPlayerInfo recipient;
    if (pGamePlaying->FindPlayerByName(target.c_str(), &recipient))
        pChat->SendToPlayer(text, recipient, own);
}
