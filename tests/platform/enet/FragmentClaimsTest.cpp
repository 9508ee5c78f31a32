// Which fragments the hosts refuse as claiming more than their packets'
// bytes need: none that ENet's own sender cuts, at any MTU it agrees, with
// or without checksums; every fragment that claims more fragments than its
// packet needs, none, or a packet shorter than itself; and a datagram that
// carries one, wherever ENet would read it.

#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "platform/enet/FragmentClaims.h"

namespace {

// What a fragment command says of its packet.
struct SClaim {
    uint32_t fragments;
    uint32_t packetBytes;
    uint16_t bytes;
};

// A command's byte when it asks for an acknowledgement, as reliable ones do.
enet_uint8 Acknowledged(ENetProtocolCommand command) {
    return static_cast<enet_uint8>(command | static_cast<int>(ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE));
}

ENetProtocolSendFragment FragmentCommand(const SClaim& claim, uint32_t number = 0, uint32_t offset = 0,
                                         ENetProtocolCommand kind = ENET_PROTOCOL_COMMAND_SEND_FRAGMENT) {
    ENetProtocolSendFragment command{};
    command.header.command = Acknowledged(kind);
    command.header.reliableSequenceNumber = htons(static_cast<uint16_t>(1 + number));
    command.startSequenceNumber = htons(1);
    command.dataLength = htons(claim.bytes);
    command.fragmentCount = htonl(claim.fragments);
    command.fragmentNumber = htonl(number);
    command.totalLength = htonl(claim.packetBytes);
    command.fragmentOffset = htonl(offset);
    return command;
}

// A datagram with its sent time, as ENet's peers send those that carry
// reliable commands, holding the commands given, each with its bytes.
class CDatagram {
public:
    CDatagram() {
        ENetProtocolHeader header{};
        header.peerID = htons(ENET_PROTOCOL_HEADER_FLAG_SENT_TIME);
        Append(header, 0);
    }

    template <typename T>
    CDatagram& Append(const T& command, size_t bytes) {
        const auto* at = reinterpret_cast<const uint8_t*>(&command);
        vBytes.insert(vBytes.end(), at, at + sizeof command);
        vBytes.insert(vBytes.end(), bytes, 'd');
        return *this;
    }
    CDatagram& Fragment(const SClaim& claim, ENetProtocolCommand kind = ENET_PROTOCOL_COMMAND_SEND_FRAGMENT) {
        return Append(FragmentCommand(claim, 0, 0, kind), claim.bytes);
    }
    CDatagram& Reliable(uint16_t bytes) {
        ENetProtocolSendReliable command{};
        command.header.command = Acknowledged(ENET_PROTOCOL_COMMAND_SEND_RELIABLE);
        command.dataLength = htons(bytes);
        return Append(command, bytes);
    }
    // The last `bytes` of the datagram cut off.
    CDatagram& Cut(size_t bytes) {
        vBytes.resize(vBytes.size() - bytes);
        return *this;
    }

    bool Refused() const { return CarriesOverclaimingFragment(vBytes.data(), vBytes.size()); }

    std::vector<uint8_t> vBytes;
};

// Every fragment ENet's sender cuts, for packets of every length up to
// several of the largest datagrams and a few far longer ones, at the MTUs
// it agrees, with and without checksums, reliable or not: none is refused.
TEST(FragmentClaimsTest, NoFragmentEnetCutsIsRefused) {
    std::vector<uint32_t> sizes;
    for (uint32_t size = 1; size <= 8 * ENET_PROTOCOL_MAXIMUM_MTU; ++size)
        sizes.push_back(size);
    for (const uint32_t size :
         std::initializer_list<uint32_t>{64 << 10, (256 << 10) + 1, ENET_HOST_DEFAULT_MAXIMUM_PACKET_SIZE})
        sizes.push_back(size);
    for (const uint32_t mtu :
         std::initializer_list<uint32_t>{ENET_PROTOCOL_MINIMUM_MTU, ENET_PROTOCOL_MINIMUM_MTU + 1, 1000,
                                         ENET_HOST_DEFAULT_MTU, ENET_PROTOCOL_MAXIMUM_MTU}) {
        for (const bool checksum : {false, true}) {
            SCOPED_TRACE(testing::Message() << "MTU " << mtu << (checksum ? " with checksums" : ""));
            // As enet_peer_send cuts a packet too long for one datagram.
            const uint32_t cut =
                mtu - static_cast<uint32_t>(sizeof(ENetProtocolHeader) + sizeof(ENetProtocolSendFragment) +
                                            (checksum ? sizeof(enet_uint32) : 0));
            for (const uint32_t size : sizes) {
                if (size <= cut)
                    continue;
                const uint32_t fragments = (size + cut - 1) / cut;
                const uint32_t last = fragments - 1;
                for (const ENetProtocolCommand kind :
                     {ENET_PROTOCOL_COMMAND_SEND_FRAGMENT, ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT}) {
                    const ENetProtocolSendFragment first =
                        FragmentCommand({fragments, size, static_cast<uint16_t>(cut)}, 0, 0, kind);
                    const ENetProtocolSendFragment final = FragmentCommand(
                        {fragments, size, static_cast<uint16_t>(size - last * cut)}, last, last * cut, kind);
                    ASSERT_FALSE(ClaimsMoreFragmentsThanItsBytesNeed(first)) << size;
                    ASSERT_FALSE(ClaimsMoreFragmentsThanItsBytesNeed(final)) << size;
                }
            }
        }
    }
}

TEST(FragmentClaimsTest, FragmentsClaimingMoreThanTheirBytesNeedAreRefused) {
    constexpr uint32_t SMALLEST = ENET_SMALLEST_FRAGMENT_BYTES;
    const struct {
        const char* name;
        SClaim claim;
        bool refused;
    } cases[] = {
        {"a byte claiming all the fragments ENet takes", {ENET_PROTOCOL_MAXIMUM_FRAGMENT_COUNT, 1, 1}, true},
        {"a byte claiming two", {2, 1, 1}, true},
        {"one fragment more than the bytes need", {3, 2 * SMALLEST, 1}, true},
        {"one more than a byte past them need", {4, 2 * SMALLEST + 1, 1}, true},
        {"no fragment", {0, 2 * SMALLEST, 1}, true},
        {"no fragment of no packet", {0, 0, 1}, true},
        {"a packet shorter than the fragment", {1, 1, 2}, true},
        {"the most fragments the bytes need", {3, 2 * SMALLEST + 1, 1}, false},
        {"fewer than they need", {2, 2 * SMALLEST + 1, 1}, false},
        {"one fragment of a packet", {1, SMALLEST, 1}, false},
        {"the longest packet ENet counts, in its fragments",
         {(UINT32_MAX + uint64_t{SMALLEST} - 1) / SMALLEST, UINT32_MAX, SMALLEST},
         false},
        {"all the fragments ENet takes, of bytes enough for them",
         {ENET_PROTOCOL_MAXIMUM_FRAGMENT_COUNT, ENET_PROTOCOL_MAXIMUM_FRAGMENT_COUNT * SMALLEST, SMALLEST},
         false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        for (const ENetProtocolCommand kind :
             {ENET_PROTOCOL_COMMAND_SEND_FRAGMENT, ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT}) {
            EXPECT_EQ(ClaimsMoreFragmentsThanItsBytesNeed(FragmentCommand(test.claim, 0, 0, kind)),
                      test.refused);
            EXPECT_EQ(CDatagram().Fragment(test.claim, kind).Refused(), test.refused);
        }
    }
}

// A datagram is refused whole for a fragment that ENet would read from it,
// whatever comes before or after; one ENet would not read is left to ENet.
TEST(FragmentClaimsTest, ADatagramIsRefusedForAFragmentEnetWouldRead) {
    const SClaim honest = {2, 2 * ENET_SMALLEST_FRAGMENT_BYTES, 100};
    const SClaim greedy = {ENET_PROTOCOL_MAXIMUM_FRAGMENT_COUNT, 1, 1};
    ENetProtocolPing ping{};
    ping.header.command = Acknowledged(ENET_PROTOCOL_COMMAND_PING);
    ENetProtocolCommandHeader unknown{};
    unknown.command = ENET_PROTOCOL_COMMAND_COUNT;
    std::vector<uint8_t> compressed = CDatagram().Fragment(greedy).vBytes;
    compressed[0] |= ENET_PROTOCOL_HEADER_FLAG_COMPRESSED >> 8;
    const struct {
        const char* name;
        std::vector<uint8_t> datagram;
        bool refused;
    } cases[] = {
        {"honest fragments among other commands",
         CDatagram().Reliable(3).Fragment(honest).Append(ping, 0).Fragment(honest).vBytes, false},
        {"a greedy fragment after others", CDatagram().Reliable(3).Fragment(honest).Fragment(greedy).vBytes,
         true},
        {"a greedy fragment before others", CDatagram().Fragment(greedy).Reliable(3).Append(ping, 0).vBytes,
         true},
        {"a greedy fragment before a command cut short",
         CDatagram().Fragment(greedy).Reliable(3).Cut(1).vBytes, true},
        {"a greedy fragment cut short", CDatagram().Reliable(3).Fragment(greedy).Cut(1).vBytes, false},
        {"a greedy fragment after a command ENet does not know",
         CDatagram().Append(unknown, 0).Fragment(greedy).vBytes, false},
        {"a compressed datagram, which ENet drops", compressed, false},
        {"a header alone", CDatagram().vBytes, false},
        {"nothing", {}, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(CarriesOverclaimingFragment(test.datagram.data(), test.datagram.size()), test.refused);
    }
}

}  // namespace
