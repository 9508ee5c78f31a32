/*
 * Writes and reads the LAN chat's packet, the line before the sender's name, so the order in both
 * functions must change together.
 */
#include "game/multiplayer/chat/ChatPacket.h"

#include "game/multiplayer/protocol/StagingPackets.h"

void WriteChatPacket(IDataStream* stream, const std::wstring& text, const std::wstring& sender) {
    StartPacket(stream, PACKET_CHAT).WriteWString(text).WriteWString(sender);
}

bool ReadChatPacket(IDataStream* stream, std::wstring* text, std::wstring* sender) {
    CStreamAccessor accessor(stream);
    if (ReadPacketCode(accessor) != PACKET_CHAT)
        return false;
    // Held in locals, since the first text may read well and the second fail.
    std::wstring readText;
    std::wstring readSender;
    if (!accessor.ReadWString(readText) || !accessor.ReadWString(readSender))
        return false;
    *text = std::move(readText);
    *sender = std::move(readSender);
    return true;
}
