/*
 * Turns control messages into bytes and back. FormSize is consulted in both directions: the
 * encoder learns from it whether the kind exists, and the decoder refuses data of the wrong length
 * before it reads a field.
 */
#include "outside/network/wire/ControlMessage.h"

#include <cstring>

#include "outside/network/wire/ByteCursor.h"

namespace {

// The size of each kind's form, the kind byte included; 0 for no kind.
size_t FormSize(uint8_t kind) {
    switch (kind) {
        case CONTROL_INTRODUCE:
            return 1 + 4 + 2 + 8;
        case CONTROL_EXPECT:
        case CONTROL_HELLO:
        case CONTROL_GONE:
            return 1 + 8;
        case CONTROL_WELCOME:
            return 1;
        default:
            return 0;
    }
}

}  // namespace

std::vector<uint8_t> EncodeControl(const SControlMessage& message) {
    if (FormSize(message.kind) == 0)
        return {};
    std::vector<uint8_t> out{message.kind};
    if (message.kind == CONTROL_INTRODUCE) {
        uint8_t address[4];
        // Copied as it lies in memory, because it is already in network order; PutLittleEndian
        // would reverse it on a big-endian machine.
        std::memcpy(address, &message.address, sizeof(address));
        out.insert(out.end(), address, address + sizeof(address));
        PutLittleEndian(out, message.port);
    }
    if (message.kind != CONTROL_WELCOME)
        PutLittleEndian(out, message.token);
    return out;
}

bool DecodeControl(const uint8_t* data, size_t size, SControlMessage* message) {
    // The test for size 0 guards data[0] and also makes an unknown kind fail, as its form size of
    // 0 can then match nothing.
    if (!data || !message || size == 0 || size != FormSize(data[0]))
        return false;
    CByteCursor cursor(data + 1, size - 1);
    SControlMessage read{static_cast<EControlKind>(data[0]), 0, 0, 0};
    if (read.kind == CONTROL_INTRODUCE) {
        const uint8_t* address = nullptr;
        if (cursor.TakeBytes(sizeof(read.address), &address))
            std::memcpy(&read.address, address, sizeof(read.address));
        cursor.Take(read.port);
    }
    if (read.kind != CONTROL_WELCOME)
        cursor.Take(read.token);
    // The results of the takes above are ignored because a failed one sticks in the cursor and
    // shows here.
    if (!cursor.IsWhole())
        return false;
    *message = read;
    return true;
}
