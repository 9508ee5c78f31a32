#pragma once
// The control messages of a game's members, on ENet channel 1. The host
// introduces a newcomer to each member already there: the member is told the
// newcomer's address and a token (INTRODUCE), the newcomer the token to
// expect (EXPECT); the member connects and shows the token (HELLO), and the
// newcomer accepts with WELCOME. A member that leaves before it has shown
// its token is not waited for: the host tells the newcomer so (GONE).
//
// Forms, little-endian: INTRODUCE is kind, address (4 bytes), port (2),
// token (8); EXPECT, HELLO and GONE are kind, token (8); WELCOME is kind
// alone.

#include <cstddef>
#include <cstdint>
#include <vector>

enum EControlKind : uint8_t {
    CONTROL_INTRODUCE = 1,
    CONTROL_EXPECT = 2,
    CONTROL_HELLO = 3,
    CONTROL_WELCOME = 4,
    CONTROL_GONE = 5,
};

struct SControlMessage {
    EControlKind kind;
    // IPv4, as ENetAddress.host holds it: the address's bytes in network
    // order, which the wire keeps in that order.
    uint32_t address;
    uint16_t port;
    uint64_t token;
};

// Only the fields of the message's kind are written; empty for a kind that
// is none of the five.
std::vector<uint8_t> EncodeControl(const SControlMessage& message);
// False for an unknown kind or a size other than the kind's, leaving
// *message untouched; fields the kind does not carry become 0.
bool DecodeControl(const uint8_t* data, size_t size, SControlMessage* message);
