/*
 * Builds and parses the discovery probe and the answer that describes a game. EncodeAnswer copies
 * the settings stream into a string, then appends each field behind the magic; DecodeAnswer checks
 * the magic and takes the fields back through one CByteCursor, turning the settings bytes into a
 * new memory stream. The Put and Take helpers come in pairs, so a change to a field's form or
 * place has to be made on both sides.
 */
#include "outside/network/wire/ServerAnswer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string>

#include "base/KavioBinding.h"
#include "base/WideText.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "outside/network/wire/ByteCursor.h"

namespace {

constexpr size_t MAGIC_SIZE = 10;
constexpr std::array<uint8_t, MAGIC_SIZE> PROBE_MAGIC = {0xFF, 0xFF, 'O', 'S', 'T', 'V', 'P', 'R', 'B', '1'};
constexpr std::array<uint8_t, MAGIC_SIZE> ANSWER_MAGIC = {0xFF, 0xFF, 'O', 'S', 'T', 'V', 'A', 'N', 'S', '1'};

bool StartsWith(const uint8_t* data, size_t size, const std::array<uint8_t, MAGIC_SIZE>& magic) {
    // The size is compared first, so that std::equal does not read past a short datagram.
    return data && size >= magic.size() && std::equal(magic.begin(), magic.end(), data);
}

// Texts longer than a 16-bit length can carry never fit a datagram anyway.
bool PutText16(std::vector<uint8_t>& out, const std::string& bytes, size_t unitSize) {
    // The length on the wire counts units, not bytes: ten bytes of UTF-16 are written as 5, ten
    // bytes of single-byte text as 10.
    const size_t count = bytes.size() / unitSize;
    if (count > std::numeric_limits<uint16_t>::max())
        return false;
    PutLittleEndian(out, static_cast<uint16_t>(count));
    out.insert(out.end(), bytes.begin(), bytes.end());
    return true;
}

bool TakeText16(CByteCursor& cursor, size_t unitSize, std::string* bytes) {
    uint16_t count = 0;
    const uint8_t* start = nullptr;
    // At most 65535 * 2 = 131070 bytes are asked for, so the product cannot overflow, and
    // TakeBytes refuses whatever exceeds the rest of the datagram.
    if (!cursor.Take(count) || !cursor.TakeBytes(count * unitSize, &start))
        return false;
    bytes->assign(reinterpret_cast<const char*>(start), count * unitSize);
    return true;
}

bool TakeWide(CByteCursor& cursor, std::wstring* text) {
    std::string units;
    if (!TakeText16(cursor, 2, &units))
        return false;
    *text = FromUtf16Le(units.data(), units.size());
    return true;
}

// The cast keeps the bit pattern, so negative values survive: -1 travels as four 0xFF bytes and
// TakeInt turns them back into -1.
void PutInt(std::vector<uint8_t>& out, int value) { PutLittleEndian(out, static_cast<uint32_t>(value)); }

bool TakeInt(CByteCursor& cursor, int* value) {
    uint32_t taken = 0;
    if (!cursor.Take(taken))
        return false;
    *value = static_cast<int>(taken);
    return true;
}

// The stream's whole content, its position kept; nullopt when it cannot be
// read whole.
std::optional<std::string> StreamBytes(IDataStream* stream) {
    // No stream counts as empty content, not as a failure. Both a null and an empty stream are
    // sent with length 0 and arrive as null.
    if (!stream)
        return std::string();
    const int size = stream->GetSize();
    // Content over the limit could not fit an answer anyway, so it is refused before memory is set
    // aside for it.
    if (size < 0 || static_cast<size_t>(size) > NET_DATAGRAM_LIMIT)
        return std::nullopt;
    const int position = stream->GetPos();
    std::string bytes(static_cast<size_t>(size), '\0');
    stream->Seek(0, SEEK_ORIGIN_BASE);
    const int read = stream->Read(bytes.data(), size);
    // Restored before the count is checked, so that a short read also puts the position back.
    stream->Seek(position, SEEK_ORIGIN_BASE);
    if (read != size)
        return std::nullopt;
    return bytes;
}

// A memory stream of Kavio's memory storage; null when Kavio is not bound.
CRefPtr<IDataStream> NewMemoryStream(const uint8_t* bytes, size_t size) {
    ISaveLoadSystem* sls = GetKavioBinding().pSLS;
    CRefPtr<IDataStorage> memory = sls ? sls->CreateStorage("", 0, STORAGE_TYPE_MEMORY) : nullptr;
    CRefPtr<IDataStream> stream =
        memory ? memory->CreateStream("settings", STREAM_ACCESS_READ | STREAM_ACCESS_WRITE) : nullptr;
    // A short write counts as failure. The casts lose nothing, as DecodeAnswer passes no more than
    // NET_DATAGRAM_LIMIT bytes.
    if (!stream || stream->Write(bytes, static_cast<int>(size)) != static_cast<int>(size))
        return nullptr;
    // Writing has moved the position to the end; without this the first reader would find nothing.
    stream->Seek(0, SEEK_ORIGIN_BASE);
    return stream;
}

}  // namespace

std::vector<uint8_t> EncodeProbe() {
    std::vector<uint8_t> probe(NET_DATAGRAM_LIMIT, 0);
    std::copy(PROBE_MAGIC.begin(), PROBE_MAGIC.end(), probe.begin());
    return probe;
}

bool IsProbe(const uint8_t* data, size_t size) {
    // The length test comes first and keeps the scan of the padding inside the datagram.
    return size == NET_DATAGRAM_LIMIT && StartsWith(data, size, PROBE_MAGIC) &&
           std::all_of(data + PROBE_MAGIC.size(), data + size, [](uint8_t byte) { return byte == 0; });
}

bool IsAnswer(const uint8_t* data, size_t size) { return StartsWith(data, size, ANSWER_MAGIC); }

std::optional<std::vector<uint8_t>> EncodeAnswer(const SNetServerInfo& info) {
    const std::optional<std::string> settings = StreamBytes(info.settings.Get());
    if (!settings)
        return std::nullopt;
    std::vector<uint8_t> out(ANSWER_MAGIC.begin(), ANSWER_MAGIC.end());
    // Once a text has failed, the later texts are skipped but the fixed-size fields are still
    // appended. The bytes are then out of step, which does not matter because the check at the end
    // discards them.
    bool fits = PutText16(out, ToUtf16Le(info.gameName), 2);
    PutInt(out, info.port);
    fits = fits && PutText16(out, ToUtf16Le(info.mapName), 2) && PutText16(out, info.gameType, 1);
    PutInt(out, info.currentPlayers);
    PutInt(out, info.maxPlayers);
    PutInt(out, info.state);
    out.push_back(info.passwordRequired);
    fits = fits && PutText16(out, info.modName, 1) && PutText16(out, info.modVersion, 1);
    PutLittleEndian(out, static_cast<uint32_t>(settings->size()));
    out.insert(out.end(), settings->begin(), settings->end());
    // The magic counts towards the limit too: with its 10 bytes, 1390 remain for the fields and
    // their lengths.
    if (!fits || out.size() > NET_DATAGRAM_LIMIT)
        return std::nullopt;
    return out;
}

bool DecodeAnswer(const uint8_t* data, size_t size, SNetServerInfo* info) {
    // Null data fails inside IsAnswer, which also guarantees the ten bytes that the cursor skips
    // next.
    if (!info || size > NET_DATAGRAM_LIMIT || !IsAnswer(data, size))
        return false;
    CByteCursor cursor(data + ANSWER_MAGIC.size(), size - ANSWER_MAGIC.size());
    SNetServerInfo read;
    uint32_t settingsSize = 0;
    const uint8_t* settings = nullptr;
    // The && chain runs from left to right, so the order of the calls is the order on the wire and
    // must match that of EncodeAnswer. The first failure stops it.
    const bool taken = TakeWide(cursor, &read.gameName) && TakeInt(cursor, &read.port) &&
                       TakeWide(cursor, &read.mapName) && TakeText16(cursor, 1, &read.gameType) &&
                       TakeInt(cursor, &read.currentPlayers) && TakeInt(cursor, &read.maxPlayers) &&
                       TakeInt(cursor, &read.state) && cursor.Take(read.passwordRequired) &&
                       TakeText16(cursor, 1, &read.modName) && TakeText16(cursor, 1, &read.modVersion) &&
                       cursor.Take(settingsSize) && cursor.TakeBytes(settingsSize, &settings);
    if (!taken || !cursor.IsWhole())
        return false;
    // Without Kavio bound, an answer that carries settings is refused, while one without them
    // still decodes.
    if (settingsSize != 0) {
        read.settings = NewMemoryStream(settings, settingsSize);
        if (!read.settings)
            return false;
    }
    *info = std::move(read);
    return true;
}
