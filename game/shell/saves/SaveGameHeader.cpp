/*
 * Turns the head of a saved game and the record of a random mission into bytes and back. Two small
 * cursors, one writing and one reading, each carry a success flag that stays down after the first
 * failure, so the functions at the end can list the fields in file order. Nothing in the stream
 * names a field, so the reading order must mirror the writing order. The magic breaks the
 * symmetry: the writer puts it in front, while the reader expects the stream to stand behind it
 * already.
 */
#include "game/shell/saves/SaveGameHeader.h"

#include "base/WideText.h"
#include "kavio/IDataStream.h"

namespace {

constexpr int UTF16_UNIT = 2;

// Writes values one after another and remembers whether any write fell short.
class CHeaderWriter {
public:
    explicit CHeaderWriter(IDataStream* stream) : pStream(stream) {}

    // After a short write later calls do nothing, so no field can land behind a gap. An empty
    // block is skipped and leaves the flag as it was.
    void Bytes(const void* data, size_t length) {
        if (length > 0 && bOk)
            bOk = pStream->Write(data, static_cast<int>(length)) == static_cast<int>(length);
    }
    void Int(int32_t value) {
        // Shifted out by hand, so the lowest byte comes first on any machine: 4 becomes 04 00 00
        // 00.
        const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                  static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
        Bytes(bytes, sizeof bytes);
    }
    void Text(const std::string& text) {
        Int(static_cast<int32_t>(text.size()));
        Bytes(text.data(), text.size());
    }
    void WideText(const std::wstring& text) {
        const std::string bytes = ToUtf16Le(text);
        // The count is in UTF-16 units, not bytes: "UNKNOWN Title" is stored as 13 and followed by
        // 26 bytes.
        Int(static_cast<int32_t>(bytes.size() / UTF16_UNIT));
        Bytes(bytes.data(), bytes.size());
    }
    bool IsOk() const { return bOk; }

private:
    IDataStream* pStream;
    bool bOk = true;
};

// Reads values one after another; after the first short read every further
// read fails too. A count is checked against what is left before anything
// is allocated for it.
class CHeaderReader {
public:
    explicit CHeaderReader(IDataStream* stream) : pStream(stream) {}

    bool Bytes(void* data, int64_t length) {
        if (!bOk || length < 0 || length > Left())
            return bOk = false;
        if (length > 0)
            bOk = pStream->Read(data, static_cast<int>(length)) == length;
        return bOk;
    }
    bool Int(int32_t* value) {
        uint8_t bytes[4] = {};
        // On failure the target keeps its old value.
        if (!Bytes(bytes, sizeof bytes))
            return false;
        *value = static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                      static_cast<uint32_t>(bytes[2]) << 16 |
                                      static_cast<uint32_t>(bytes[3]) << 24);
        return true;
    }
    bool Text(std::string* text) {
        int32_t length = 0;
        // What is left is measured behind the count: with 10 bytes left and a count of 7, reading
        // the count leaves 6 and the text is refused.
        if (!Int(&length) || length < 0 || length > Left())
            return bOk = false;
        std::string read(static_cast<size_t>(length), '\0');
        if (!Bytes(read.data(), length))
            return false;
        *text = std::move(read);
        return true;
    }
    bool WideText(std::wstring* text) {
        int32_t length = 0;
        // Widened to 64 bits before the doubling, which would overflow 32 bits for a count above
        // 1073741823.
        if (!Int(&length) || length < 0 || int64_t{length} * UTF16_UNIT > Left())
            return bOk = false;
        std::string bytes(static_cast<size_t>(length) * UTF16_UNIT, '\0');
        if (!Bytes(bytes.data(), static_cast<int64_t>(bytes.size())))
            return false;
        *text = FromUtf16Le(bytes.data(), bytes.size());
        return true;
    }

private:
    int64_t Left() const { return int64_t{pStream->GetSize()} - pStream->GetPos(); }

    IDataStream* pStream;
    bool bOk = true;
};

}  // namespace

bool WriteSaveGameHeader(IDataStream* stream, const SSaveGameHeader& header) {
    CHeaderWriter writer(stream);
    writer.Int(static_cast<int32_t>(SAVE_GAME_MAGIC));
    writer.Int(header.version);
    writer.WideText(header.title);
    writer.Text(header.chapter);
    writer.Text(header.mission);
    const uint8_t random = header.random ? 1 : 0;
    writer.Bytes(&random, 1);
    writer.Int(header.reserved1);
    writer.Int(header.reserved2);
    return writer.IsOk();
}

bool ReadSaveGameHeader(IDataStream* stream, SSaveGameHeader* header) {
    CHeaderReader reader(stream);
    uint8_t random = 0;
    // The chain stops at the first failure: earlier fields are already overwritten and later ones
    // keep their old values, so a header is usable only when the result is true.
    const bool ok = reader.Int(&header->version) && reader.WideText(&header->title) &&
                    reader.Text(&header->chapter) && reader.Text(&header->mission) &&
                    reader.Bytes(&random, 1) && reader.Int(&header->reserved1) &&
                    reader.Int(&header->reserved2);
    header->random = random != 0;
    return ok;
}

bool WriteRandomMissionInfo(IDataStream* stream, const SRandomMissionInfo& info) {
    CHeaderWriter writer(stream);
    writer.Int(static_cast<int32_t>(info.seedFileTime));
    writer.Text(info.unitTable);
    // The flag shares the integer with the level: 3 goes out as 0x8003, which tells the reader
    // that two more fields follow.
    writer.Int(info.level | RANDOM_MISSION_LEVEL_EXTENDED);
    writer.Text(info.graphName);
    writer.Int(info.angle);
    return writer.IsOk();
}

bool ReadRandomMissionInfo(IDataStream* stream, SRandomMissionInfo* info) {
    CHeaderReader reader(stream);
    int32_t time = 0;
    if (!reader.Int(&time) || !reader.Text(&info->unitTable) || !reader.Int(&info->level))
        return false;
    info->seedFileTime = static_cast<uint32_t>(time);
    // Both are reset before the early return, so a reused record does not keep the name and angle
    // of an earlier read.
    info->graphName.clear();
    info->angle = 0;
    if ((info->level & RANDOM_MISSION_LEVEL_EXTENDED) == 0)
        return true;
    // Cleared only after the test above has used it; 0x8003 comes back as 3.
    info->level &= ~RANDOM_MISSION_LEVEL_EXTENDED;
    return reader.Text(&info->graphName) && reader.Int(&info->angle);
}
