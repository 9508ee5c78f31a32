/*
 * Decides from role, receive queue, event kind and code whether a staging-room packet is taken.
 * IsPacketAccepted picks the host's or the client's rules; both are lists of what is allowed, so a
 * combination not named is refused. Nothing is stored, and calls may come in any order.
 */
#include "game/multiplayer/protocol/PacketAcceptance.h"

#include <algorithm>
#include <initializer_list>

#include "game/multiplayer/protocol/StagingPackets.h"
#include "outside/network/INetDriver.h"

namespace {

bool IsOneOf(uint8_t code, std::initializer_list<uint8_t> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The same code can pass or fail by how it came: a name request counts only as a direct packet, a
// player announcement only as a broadcast.
bool IsHostAccepted(int queue, int kind, uint8_t code) {
    if (queue == MAIN_RECEIVE_QUEUE) {
        if (kind == NET_EVENT_DIRECT_PACKET)
            return code == PACKET_NAME_REQUEST;
        return kind == NET_EVENT_BROADCAST_PACKET && code == PACKET_PLAYER_ANNOUNCE;
    }
    return queue == MAP_TRANSFER_QUEUE && kind == NET_EVENT_DIRECT_PACKET && code == PACKET_MAP_REQUEST;
}

bool IsClientAccepted(int queue, int kind, uint8_t code) {
    if (queue == MAIN_RECEIVE_QUEUE) {
        if (kind == NET_EVENT_DIRECT_PACKET)
            return IsOneOf(code, {PACKET_SLOT_GIVEN, PACKET_PLAYER_ANSWER, PACKET_GAME_INFO,
                                  PACKET_NAME_GIVEN, PACKET_GAME_RUNNING, PACKET_WRONG_PASSWORD});
        return kind == NET_EVENT_BROADCAST_PACKET &&
               IsOneOf(code, {PACKET_PLAYER_ANNOUNCE, PACKET_PLAYER_LEFT, PACKET_PLAYER_KICKED,
                              PACKET_START_DATA, PACKET_SETTINGS});
    }
    // Transfer codes are refused on the main queue, and staging codes here.
    return queue == MAP_TRANSFER_QUEUE && kind == NET_EVENT_DIRECT_PACKET &&
           IsOneOf(code, {PACKET_MAP_TOTAL_SIZE, PACKET_MAP_PACKED_FILE, PACKET_MAP_TEXT_FILE,
                          PACKET_MAP_FILE_PART, PACKET_MAP_ALL_SENT, PACKET_MAP_FILE_END});
}

}  // namespace

bool IsPacketAccepted(EStagingRole role, int queue, int kind, uint8_t code) {
    // A role other than STAGING_HOST gets the client's rules.
    return role == STAGING_HOST ? IsHostAccepted(queue, kind, code) : IsClientAccepted(queue, kind, code);
}
