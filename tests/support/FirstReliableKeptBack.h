#pragma once
// A relay's filter (tests/support/UdpRelay.h) that makes a link lose one
// reliable packet time after time: once armed, every datagram that carries
// the first reliable command (or fragment) on a chosen channel sent after
// that, resends included, is kept back for a while from that command's first
// coming; everything else passes. The relay's thread calls Pass while the
// test arms it and reads its count.

#include <arpa/inet.h>
#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/enet/DatagramCommands.h"

class CFirstReliableKeptBack {
public:
    using Clock = std::chrono::steady_clock;

    CFirstReliableKeptBack(uint8_t channel, std::chrono::milliseconds hold)
        : nChannel(channel), oHold(hold) {}

    // From now on, the next reliable command on the channel is kept back.
    void Arm() {
        const std::lock_guard<std::mutex> lock(oLock);
        bArmed = true;
        oSequence.reset();
    }
    // The datagrams kept back so far.
    size_t KeptBack() const { return nKeptBack; }

    // False when the datagram is kept back.
    bool Pass(const std::vector<uint8_t>& datagram) {
        const std::lock_guard<std::mutex> lock(oLock);
        if (!bArmed || (oSequence && Clock::now() >= oUntil))
            return true;
        bool carries = false;
        ForEachDatagramCommand(
            datagram.data(), datagram.size(), [&](const ENetProtocol& command, const uint8_t*, size_t) {
                const uint8_t number = command.header.command & ENET_PROTOCOL_COMMAND_MASK;
                if (command.header.channelID != nChannel || (number != ENET_PROTOCOL_COMMAND_SEND_RELIABLE &&
                                                             number != ENET_PROTOCOL_COMMAND_SEND_FRAGMENT))
                    return;
                const uint16_t sequence = ntohs(command.header.reliableSequenceNumber);
                if (!oSequence) {
                    oSequence = sequence;
                    oUntil = Clock::now() + oHold;
                }
                carries = carries || sequence == *oSequence;
            });
        nKeptBack += carries ? 1 : 0;
        return !carries;
    }

private:
    const uint8_t nChannel;
    const std::chrono::milliseconds oHold;
    std::mutex oLock;
    bool bArmed = false;
    // The command kept back, once it has come, and until when.
    std::optional<uint16_t> oSequence;
    Clock::time_point oUntil;
    std::atomic<size_t> nKeptBack{0};
};
