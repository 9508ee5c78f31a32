#pragma once
// The LAN chat's packet: its code, the line, then the sender's name, the
// texts as CStreamAccessor's wide strings. The transport puts every packet of
// this code on the chat's own receive queue.

#include <cstdint>
#include <string>

#include "kavio/IDataStream.h"

constexpr uint8_t PACKET_CHAT = 29;
constexpr int CHAT_RECEIVE_QUEUE = 1;

// Empties the stream and writes the whole packet.
void WriteChatPacket(IDataStream* stream, const std::wstring& text, const std::wstring& sender);
// Reads a packet from the stream's position; false, leaving the outputs as
// they were, for another code or a packet cut short.
bool ReadChatPacket(IDataStream* stream, std::wstring* text, std::wstring* sender);
