// Reads arbitrary bytes as the network's own datagrams and control messages.
// Whatever a reader accepts must survive being written again: the second
// reading of the written form gives the same record, or the reader let
// through something the writer cannot say.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "outside/network/wire/ControlMessage.h"
#include "outside/network/wire/ServerAnswer.h"
#include "tests/support/MemoryStreams.h"

namespace {

bool SameInfo(const SNetServerInfo& first, const SNetServerInfo& second) {
    const bool sameSettings = !first.settings == !second.settings &&
                              (!first.settings || StreamText(first.settings) == StreamText(second.settings));
    return first.gameName == second.gameName && first.port == second.port &&
           first.mapName == second.mapName && first.gameType == second.gameType &&
           first.currentPlayers == second.currentPlayers && first.maxPlayers == second.maxPlayers &&
           first.state == second.state && first.passwordRequired == second.passwordRequired &&
           first.modName == second.modName && first.modVersion == second.modVersion && sameSettings;
}

void CheckAnswer(const uint8_t* data, size_t size) {
    SNetServerInfo info;
    if (!DecodeAnswer(data, size, &info))
        return;
    if (!IsAnswer(data, size) || IsProbe(data, size))
        __builtin_trap();
    const std::optional<std::vector<uint8_t>> encoded = EncodeAnswer(info);
    SNetServerInfo again;
    if (!encoded || !DecodeAnswer(encoded->data(), encoded->size(), &again) || !SameInfo(info, again))
        __builtin_trap();
}

void CheckControl(const uint8_t* data, size_t size) {
    SControlMessage message{};
    if (!DecodeControl(data, size, &message))
        return;
    const std::vector<uint8_t> encoded = EncodeControl(message);
    SControlMessage again{};
    // Every field is kept, so the written form is the very bytes read.
    if (encoded != std::vector<uint8_t>(data, data + size) ||
        !DecodeControl(encoded.data(), encoded.size(), &again) || again.kind != message.kind ||
        again.address != message.address || again.port != message.port || again.token != message.token)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (IsProbe(data, size) &&
        (IsAnswer(data, size) || EncodeProbe() != std::vector<uint8_t>(data, data + size)))
        __builtin_trap();
    CheckAnswer(data, size);
    CheckControl(data, size);
    return 0;
}
