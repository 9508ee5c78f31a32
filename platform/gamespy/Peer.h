#pragma once
// The online kit's peer interface, over the lobby server of ours (tools/
// lobby-server) at the address of OSTENVAL_LOBBY. A kit handle is one
// player's connection: the title call proves the game's key to the server,
// connect logs the nick in, joining the title room brings its players with
// their flags and room keys, and the server's events come back through the
// handlers.
//
// The kit keeps at most LOBBY_MAX_ROOM_PLAYERS players of its room and
// LOBBY_MAX_KEYS_PER_PLAYER keys of each, whatever the lobby sends: a player
// or key beyond them, and the changes of a player not kept, are dropped
// unreported.
//
// Handlers run only inside the kit's own calls: the results of connect, the
// room join and the server's events inside peerThink, the enumerations inside
// their own call. A handle is not locked: its user serialises every call on
// it, and no handler may shut it down.

#include "platform/gamespy/LobbySettings.h"

struct SPeerKit;
typedef SPeerKit* PEER;
typedef int PEERBool;
constexpr PEERBool PEERFalse = 0;
constexpr PEERBool PEERTrue = 1;

// Only the title room is kept; the others are accepted and ignored.
enum RoomType { TitleRoom, GroupRoom, StagingRoom, NumRooms };
enum MessageType { NormalMessage, ActionMessage, NoticeMessage };
enum PEERJoinResult { PEERJoinSuccess, PEERJoinFailed };

// The nick-error handler's types.
constexpr int PEER_IN_USE = 0;
constexpr int PEER_INVALID = 1;

typedef void (*peerDisconnectedCallback)(PEER peer, const char* reason, void* param);
typedef void (*peerRoomMessageCallback)(PEER peer, RoomType roomType, const char* nick, const char* message,
                                        MessageType messageType, void* param);
typedef void (*peerPlayerMessageCallback)(PEER peer, const char* nick, const char* message,
                                          MessageType messageType, void* param);
typedef void (*peerPlayerJoinedCallback)(PEER peer, RoomType roomType, const char* nick, void* param);
typedef void (*peerPlayerLeftCallback)(PEER peer, RoomType roomType, const char* nick, const char* reason,
                                       void* param);
typedef void (*peerKickedCallback)(PEER peer, RoomType roomType, const char* nick, const char* reason,
                                   void* param);
typedef void (*peerPlayerChangedNickCallback)(PEER peer, RoomType roomType, const char* oldNick,
                                              const char* newNick, void* param);
typedef void (*peerPlayerFlagsChangedCallback)(PEER peer, RoomType roomType, const char* nick, int oldFlags,
                                               int newFlags, void* param);
typedef void (*peerRoomKeyChangedCallback)(PEER peer, RoomType roomType, const char* nick, const char* key,
                                           const char* value, void* param);
// The room's players were replaced as a whole (the lobby resends them when
// the player comes back into the chat room); enumerate them anew.
typedef void (*peerNewPlayerListCallback)(PEER peer, RoomType roomType, void* param);

// The event handlers; a null one leaves its event unreported. `param` goes
// to each of them.
struct PEERCallbacks {
    peerDisconnectedCallback disconnected;
    peerRoomMessageCallback roomMessage;
    peerPlayerMessageCallback playerMessage;
    peerPlayerJoinedCallback playerJoined;
    peerPlayerLeftCallback playerLeft;
    peerKickedCallback kicked;
    peerPlayerChangedNickCallback playerChangedNick;
    peerPlayerFlagsChangedCallback playerFlagsChanged;
    peerRoomKeyChangedCallback roomKeyChanged;
    peerNewPlayerListCallback newPlayerList;
    void* param;
};

typedef void (*peerNickErrorCallback)(PEER peer, int type, const char* nick, void* param);
typedef void (*peerConnectCallback)(PEER peer, PEERBool success, void* param);
typedef void (*peerJoinRoomCallback)(PEER peer, PEERBool success, PEERJoinResult result, RoomType roomType,
                                     void* param);
// Once per player with its index from 0, then once with index -1 and a null
// nick; a failed enumeration gives only the last call, with success false.
typedef void (*peerEnumPlayersCallback)(PEER peer, PEERBool success, RoomType roomType, int index,
                                        const char* nick, int flags, void* param);
// For "*": once per player with the asked keys' values ("" for an unset
// key), then once with a null nick. For one nick: once, success false when
// the player is not in the room.
typedef void (*peerGetRoomKeysCallback)(PEER peer, PEERBool success, RoomType roomType, const char* nick,
                                        int num, const char** keys, const char** values, void* param);

// Null when the network cannot be started. The table is copied.
PEER peerInitialize(const PEERCallbacks* callbacks);
// Connects to the lobby and waits about a second at most for it to accept
// the title: false for an unreachable lobby, an empty or wrong key, or keys
// that differ. A new title forgets the player's flags and room. The update
// count and the rooms' ping flags are not used.
PEERBool peerSetTitle(PEER peer, const char* title, const char* qrSecretKey, const char* sbName,
                      const char* sbSecretKey, int sbMaxUpdates, const PEERBool pingRooms[NumRooms],
                      const PEERBool crossPingRooms[NumRooms]);
// Logs `nick` in; the connect handler (success, or failure when the title
// call did not succeed or the lobby went away) or the nick-error handler
// follows inside peerThink; a nick above the lobby's bound (32 bytes) is refused
// there without asking the lobby. The kit never blocks, whatever `blocking`
// says.
void peerConnect(PEER peer, const char* nick, int profileID, peerNickErrorCallback nickErrorCallback,
                 peerConnectCallback connectCallback, void* param, PEERBool blocking);
// Takes in what one read brought from the lobby, a bounded number of
// messages, and runs the handlers they call for.
void peerThink(PEER peer);
// The join handler follows inside peerThink, with the room's players known.
void peerJoinTitleRoom(PEER peer, peerJoinRoomCallback callback, void* param, PEERBool blocking);
// After a nick error: logs in with another nick, as peerConnect does.
void peerRetryWithNick(PEER peer, const char* nick);
// Disconnects and frees the handle.
void peerShutdown(PEER peer);
// Texts above the lobby's bound (1024 bytes) are not sent. A room message
// comes back to its sender as well.
void peerMessageRoom(PEER peer, RoomType roomType, const char* message, MessageType messageType);
void peerMessagePlayer(PEER peer, const char* nick, const char* message, MessageType messageType);
// A reason sets the away flag, a null or empty one clears it.
void peerSetAwayMode(PEER peer, const char* reason);
// False sets the player's in-the-chat-room flag, true clears it.
void peerSwitchChatRoom(PEER peer, PEERBool outOfChatRoom);
void peerSetPlaying(PEER peer);
void peerClearPlaying(PEER peer);
void peerSetStagingRoomFlag(PEER peer, PEERBool inStagingRoom);
void peerEnumPlayers(PEER peer, RoomType roomType, peerEnumPlayersCallback callback, void* param);
// The flags of a player in the room; false when there is no such player.
PEERBool peerGetPlayerFlags(PEER peer, const char* nick, RoomType roomType, int* flags);
// Only the player's own keys may be set: another nick sends nothing.
void peerSetRoomKeys(PEER peer, RoomType roomType, const char* nick, int num, const char** keys,
                     const char** values);
void peerGetRoomKeys(PEER peer, RoomType roomType, const char* nick, int num, const char** keys,
                     peerGetRoomKeysCallback callback, void* param, PEERBool blocking);
