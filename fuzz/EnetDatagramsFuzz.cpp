// Reads arbitrary bytes as an ENet datagram reaching one of our hosts: the
// walk over its commands goes over its bytes in order and never past them,
// and the look at what its fragments claim reads only what the walk gives.

#include <cstddef>
#include <cstdint>

#include "platform/enet/DatagramCommands.h"
#include "platform/enet/FragmentClaims.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    size_t walked = DatagramHeaderBytes(data, size);
    const bool whole = ForEachDatagramCommand(
        data, size, [&](const ENetProtocol& command, const uint8_t* bytes, size_t dataBytes) {
            const auto* at = reinterpret_cast<const uint8_t*>(&command);
            if (at != data + walked || bytes + dataBytes > data + size ||
                at + CommandBytes(command) != bytes + dataBytes)
                __builtin_trap();
            walked += CommandBytes(command);
        });
    if (whole && walked != size)
        __builtin_trap();
    CarriesOverclaimingFragment(data, size);
    return 0;
}
