// The screen's keys: the modifier words it hands its children, and the one
// line of chat the player types and sends to the other players.

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/GlobalVar.h"
#include "base/KavioBinding.h"
#include "kavio/IConsoleBuffer.h"
#include "ui/controls/UIScreen.h"
#include "ui/controls/WordCharacters.h"
#include "ui/window/InputCodes.h"

namespace {

// The console's key: the module toggles the console on it, so no child may
// take it as typing while nobody is writing a chat line.
constexpr int KEY_CONSOLE = 192;

// The channel the multiplayer transceiver reads and sends to the peers.
constexpr int CHANNEL_CHAT_OUT = 5;
// The chat line closed, for the module.
constexpr int MESSAGE_CHAT_CLOSED = 0x200101;

constexpr const char* CHAT_ALLIES_COLOR_VAR = "Scene.Colors.Summer.Text.ChatAllies.Color";
constexpr uint32_t DEFAULT_CHAT_ALLIES_COLOR = 0xFF00FF00;
constexpr const wchar_t* TO_EVERYONE = L"All";
constexpr const wchar_t* TO_ALLIES = L"Allies";

}  // namespace

// The caller's flags give way to the screen's own, which it keeps from the
// modifier keys themselves.
bool CUIScreen::OnKey(int character, int key, bool down, int /*flags*/) {
    const auto holdFlag = [&](int flag) {
        if (down)
            nKeyFlags |= flag;
        else
            nKeyFlags &= ~flag;
    };
    if (key == KEY_SHIFT)
        holdFlag(FLAG_SHIFT);
    else if (key == KEY_ALT)
        holdFlag(FLAG_ALT);
    else if (key == KEY_CTRL)
        holdFlag(FLAG_CTRL);

    if (key == KEY_CONSOLE && down && !bChatOpen && nKeyFlags == 0)
        return true;
    if (bChatOpen && down)
        EditChat(character, key);
    return CMultipleWindow::OnKey(character, key, down, nKeyFlags);
}

void CUIScreen::EditChat(int character, int key) {
    // A saved screen may bring a cursor that its line no longer reaches.
    nChatCursor = std::clamp(nChatCursor, 0, static_cast<int>(sChatText.size()));
    const auto cursor = static_cast<size_t>(nChatCursor);
    if (character >= FIRST_PRINTABLE) {
        sChatText.insert(cursor, 1, static_cast<wchar_t>(character));
        ++nChatCursor;
        return;
    }
    switch (key) {
        case KEY_TAB:
            sChatText.insert(cursor, TAB_SPACES, L' ');
            nChatCursor += TAB_SPACES;
            break;
        case KEY_BACKSPACE:
            if (nChatCursor > 0)
                sChatText.erase(static_cast<size_t>(--nChatCursor), 1);
            break;
        case KEY_DELETE:
            if (cursor < sChatText.size())
                sChatText.erase(cursor, 1);
            break;
        case KEY_HOME:
            if (nKeyFlags == 0)
                nChatCursor = 0;
            break;
        case KEY_END:
            if (nKeyFlags == 0)
                nChatCursor = static_cast<int>(sChatText.size());
            break;
        case KEY_LEFT:
            MoveChatCursorLeft();
            break;
        case KEY_RIGHT:
            MoveChatCursorRight();
            break;
        case KEY_ENTER:
            SendChat();
            break;
        case KEY_ESCAPE:
            CloseChat();
            break;
        default:
            break;
    }
}

void CUIScreen::MoveChatCursorLeft() {
    if (nChatCursor == 0)
        return;
    if (nKeyFlags == 0) {
        --nChatCursor;
        return;
    }
    if ((nKeyFlags & FLAG_CTRL) == 0)
        return;
    const auto before = [&] { return sChatText[static_cast<size_t>(nChatCursor - 1)]; };
    while (nChatCursor > 0 && IsWordSpace(before()))
        --nChatCursor;
    if (nChatCursor == 0)
        return;
    const bool letters = IsWordLetter(before());
    while (nChatCursor > 0 && IsWordLetter(before()) == letters)
        --nChatCursor;
}

void CUIScreen::MoveChatCursorRight() {
    const auto end = static_cast<int>(sChatText.size());
    if (nChatCursor >= end)
        return;
    if (nKeyFlags == 0) {
        ++nChatCursor;
        return;
    }
    if ((nKeyFlags & FLAG_CTRL) == 0)
        return;
    const auto at = [&] { return sChatText[static_cast<size_t>(nChatCursor)]; };
    const bool letters = IsWordLetter(at());
    while (nChatCursor < end && IsWordLetter(at()) == letters)
        ++nChatCursor;
    while (nChatCursor < end && IsWordSpace(at()))
        ++nChatCursor;
}

void CUIScreen::SendChat() {
    // Flooding the peers with one line over and over gets no further than
    // the second time.
    const bool same = sChatText == sLastChat;
    if (!same || nChatRepeats < 2) {
        if (same) {
            ++nChatRepeats;
        } else {
            sLastChat = sChatText;
            nChatRepeats = 1;
        }
        const uint32_t color =
            bChatToEveryone
                ? static_cast<uint32_t>(GetGlobalVarInt(CHAT_COLOR_VAR, static_cast<int>(DEFAULT_CHAT_COLOR)))
                : static_cast<uint32_t>(
                      GetGlobalVarInt(CHAT_ALLIES_COLOR_VAR, static_cast<int>(DEFAULT_CHAT_ALLIES_COLOR)));
        if (auto* buffer = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER)) {
            buffer->WriteW(CHANNEL_CHAT_OUT, bChatToEveryone ? TO_EVERYONE : TO_ALLIES, color, false);
            buffer->WriteW(CHANNEL_CHAT_OUT, sChatText.c_str(), color, false);
        }
    }
    bChatToEveryone = true;
    CloseChat();
}

void CUIScreen::CloseChat() {
    sChatText.clear();
    nChatCursor = 0;
    bChatOpen = false;
    vOutgoing.push_back({MESSAGE_CHAT_CLOSED, nElementID, 0});
}
