#pragma once
// What a chat hands its owner: received lines and, from the online service's
// lobby, its connection's failures and its players' comings, goings and
// renamings. Each delivers itself to the screens, a line as a chat line and
// the rest as notifications with their records. Narrow nicks and texts of
// the online service are made wide with the system's ANSI code page.

#include <string>

#include "game/multiplayer/IChat.h"
#include "game/multiplayer/messages/InterfaceRecords.h"
#include "game/multiplayer/messages/StagingMessages.h"

// What befell the lobby connection.
enum ESimpleChatKind {
    CHAT_LOBBY_CONNECT_FAILED = 1,
    CHAT_LOBBY_CONNECTION_LOST = 2,
    CHAT_LOBBY_KICKED = 3,
};

enum EChatUserChange {
    CHAT_USER_JOINED = 1,
    CHAT_USER_LEFT = 2,
    CHAT_USER_PRESENCE_CHANGED = 3,
};

// The status the screens show for a presence; a presence they do not know
// shows as none.
int ChatStatusOf(int presence);

class CChatMessage : public CTMultiplayerMessage<MM_CHAT_MESSAGE> {
public:
    CChatMessage(std::wstring sender, std::wstring text, bool isPrivate)
        : sSender(std::move(sender)), sText(std::move(text)), bPrivate(isPrivate) {}
    CChatMessage(const std::string& sender, const std::string& text, bool isPrivate);
    void Deliver() override;
    const std::wstring& GetSender() const { return sSender; }
    const std::wstring& GetText() const { return sText; }
    bool IsPrivate() const { return bPrivate; }

protected:
    void ClearContents() override;

private:
    std::wstring sSender;
    std::wstring sText;
    bool bPrivate;
};

class CSimpleChatMessage : public CTMultiplayerMessage<MM_SIMPLE_CHAT_MESSAGE> {
public:
    explicit CSimpleChatMessage(int kind) : nKind(kind) {}
    void Deliver() override;
    int GetKind() const { return nKind; }

protected:
    void ClearContents() override { nKind = 0; }

private:
    int nKind;
};

class CChatUserChanged : public CTMultiplayerMessage<MM_CHAT_USER_CHANGED> {
public:
    CChatUserChanged(int kind, std::wstring nick, int presence)
        : nKind(kind), sNick(std::move(nick)), nPresence(presence) {}
    CChatUserChanged(int kind, const std::string& nick, int presence);
    void Deliver() override;

protected:
    void ClearContents() override;

private:
    int nKind;
    std::wstring sNick;
    int nPresence;
};

class CChatUserChangedNick : public CTMultiplayerMessage<MM_CHAT_USER_CHANGED_NICK> {
public:
    CChatUserChangedNick(std::wstring oldNick, std::wstring newNick)
        : sOldNick(std::move(oldNick)), sNewNick(std::move(newNick)) {}
    CChatUserChangedNick(const std::string& oldNick, const std::string& newNick);
    void Deliver() override;

protected:
    void ClearContents() override;

private:
    std::wstring sOldNick;
    std::wstring sNewNick;
};
