#pragma once
// The commands of one ENet datagram, read as ENet itself reads them: the
// header (its sent time when flagged), then command after command, each of
// the size its number gives and, for those that carry a packet's bytes,
// followed by them. ENet stops at the first command that does not read whole
// and keeps those before it; so does the walk. A compressed datagram is not
// walked: none of our hosts decompresses, so ENet drops it.

#include <arpa/inet.h>
#include <enet/enet.h>

#include <cstddef>
#include <cstdint>

// The bytes of a packet that a command carries after it; 0 for the others.
inline size_t CommandDataBytes(const ENetProtocol& command) {
    switch (command.header.command & ENET_PROTOCOL_COMMAND_MASK) {
        case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
            return ntohs(command.sendReliable.dataLength);
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
            return ntohs(command.sendUnreliable.dataLength);
        case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
            return ntohs(command.sendUnsequenced.dataLength);
        case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
        case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
            return ntohs(command.sendFragment.dataLength);
        default:
            return 0;
    }
}

// The bytes of the datagram's header, its sent time included when flagged;
// 0 when it is compressed or shorter than its header.
inline size_t DatagramHeaderBytes(const uint8_t* datagram, size_t size) {
    const size_t shortHeader = offsetof(ENetProtocolHeader, sentTime);
    if (size < shortHeader)
        return 0;
    const auto* header = reinterpret_cast<const ENetProtocolHeader*>(datagram);
    const enet_uint16 flags = ntohs(header->peerID) & ENET_PROTOCOL_HEADER_FLAG_MASK;
    if (flags & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED)
        return 0;
    const size_t bytes =
        flags & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME ? sizeof(ENetProtocolHeader) : shortHeader;
    return bytes <= size ? bytes : 0;
}

// The bytes of `command`, the packet's bytes it carries after it included.
inline size_t CommandBytes(const ENetProtocol& command) {
    return enet_protocol_command_size(command.header.command & ENET_PROTOCOL_COMMAND_MASK) +
           CommandDataBytes(command);
}

// Calls `visit(command, data, dataBytes)` for each command of the datagram
// that reads whole, in order; `command` lies in `datagram` (ENet's protocol
// structures are packed, so it may lie anywhere) and `data` after it. False
// when the datagram is compressed or a command does not read whole.
template <typename Visit>
bool ForEachDatagramCommand(const uint8_t* datagram, size_t size, Visit visit) {
    size_t at = DatagramHeaderBytes(datagram, size);
    if (at == 0)
        return false;
    while (at < size) {
        if (size - at < sizeof(ENetProtocolCommandHeader))
            return false;
        const auto* command = reinterpret_cast<const ENetProtocol*>(datagram + at);
        const enet_uint8 number = command->header.command & ENET_PROTOCOL_COMMAND_MASK;
        if (number >= ENET_PROTOCOL_COMMAND_COUNT)
            return false;
        const size_t commandBytes = enet_protocol_command_size(number);
        if (commandBytes == 0 || size - at < commandBytes)
            return false;
        const size_t dataBytes = CommandDataBytes(*command);
        if (size - at - commandBytes < dataBytes)
            return false;
        visit(*command, datagram + at + commandBytes, dataBytes);
        at += commandBytes + dataBytes;
    }
    return true;
}
