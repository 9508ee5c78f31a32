#pragma once
// The online kit's handlers of CGameSpyPeerChat. The kit calls them from
// inside its own calls, so they run under the chat's lock, on whichever
// thread made the call: the worker for what the lobby sent, the main thread
// for the enumerations that a presence change asks for.

#include "game/multiplayer/chat/GameSpyPeerChat.h"
#include "platform/gamespy/Peer.h"

struct SPeerChatEvents {
    // The table of the lobby's events, each with the chat as its parameter.
    static PEERCallbacks Table(CGameSpyPeerChat* chat);

    static void NickError(PEER peer, int type, const char* nick, void* param);
    static void Connected(PEER peer, PEERBool success, void* param);
    static void RoomJoined(PEER peer, PEERBool success, PEERJoinResult result, RoomType roomType,
                           void* param);
    static void PlayerEnumerated(PEER peer, PEERBool success, RoomType roomType, int index, const char* nick,
                                 int flags, void* param);
    static void KeysReceived(PEER peer, PEERBool success, RoomType roomType, const char* nick, int num,
                             const char** keys, const char** values, void* param);
};
