#pragma once
// The discovery datagrams that travel beside ENet on a driver's socket: a
// browser's probe and a serving host's answer with its game's description.
// Both start with two 0xFF bytes, which no ENet datagram does, so the host's
// intercept can take them before ENet parses anything. The probe is its
// magic padded with zeros to NET_DATAGRAM_LIMIT, the most an answer holds:
// a host never sends more than it was sent, so a probe with a forged sender
// cannot make it flood someone else.
//
// The answer holds the fields of SNetServerInfo in order, little-endian:
// gameName as UTF-16LE after a 16-bit count of units; port 32-bit; mapName as
// gameName; gameType after a 16-bit length; currentPlayers, maxPlayers, state
// 32-bit each; passwordRequired one byte; modName and modVersion as gameType;
// the settings stream's whole bytes after a 32-bit length, 0 for none.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "outside/network/INetDriver.h"

// The largest answer sent; bigger descriptions are refused by the encoder,
// and bigger answers by the decoder.
constexpr size_t NET_DATAGRAM_LIMIT = 1400;

// The same bytes on every call, NET_DATAGRAM_LIMIT of them.
std::vector<uint8_t> EncodeProbe();
// True only for the probe's exact bytes, padding and all.
bool IsProbe(const uint8_t* data, size_t size);

// Nullopt when the whole does not fit NET_DATAGRAM_LIMIT. The settings
// stream is read from its start and left at its position.
std::optional<std::vector<uint8_t>> EncodeAnswer(const SNetServerInfo& info);
// True when the datagram starts with the answer's magic; its fields are not
// checked.
bool IsAnswer(const uint8_t* data, size_t size);
// False on anything malformed (a length past the end, a UTF-16 text cut
// inside a unit, trailing bytes, more than NET_DATAGRAM_LIMIT bytes): the datagram is
// dropped whole and *info is left untouched. The settings become a fresh
// memory stream at position 0, or null for none.
bool DecodeAnswer(const uint8_t* data, size_t size, SNetServerInfo* info);
