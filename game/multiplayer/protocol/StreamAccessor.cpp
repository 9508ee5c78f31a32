/*
 * Encodes and decodes the variable-length fields and single bytes of a packet. Writes reach the
 * stream at once, while reads pass through oReader, and a bad count sets bRefused so that later
 * reads fail too. Strings and the packet's rest share TakeBytes, which tests a length before
 * allocating for it.
 */
#include "game/multiplayer/protocol/StreamAccessor.h"

#include "base/WideText.h"

namespace {

constexpr int UTF16_UNIT_SIZE = 2;

}  // namespace

CStreamAccessor& CStreamAccessor::WriteByte(uint8_t value) {
    pStream->Write(&value, sizeof(value));
    return *this;
}

CStreamAccessor& CStreamAccessor::WriteString(const std::string& text) {
    *this << static_cast<int32_t>(text.size());
    if (!text.empty())
        pStream->Write(text.data(), static_cast<int>(text.size()));
    return *this;
}

CStreamAccessor& CStreamAccessor::WriteWString(const std::wstring& text) {
    // `units` holds bytes, two to a unit, hence the division: one plain letter and one character
    // beyond U+FFFF give 6 bytes and a count of 3.
    const std::string units = ToUtf16Le(text);
    *this << static_cast<int32_t>(units.size() / UTF16_UNIT_SIZE);
    if (!units.empty())
        pStream->Write(units.data(), static_cast<int>(units.size()));
    return *this;
}

CStreamAccessor& CStreamAccessor::ReadByte(uint8_t& value) {
    if (!bRefused)
        oReader.Take(value);
    return *this;
}

CStreamAccessor& CStreamAccessor::ReadBool(bool& value) {
    uint8_t byte = value ? 1 : 0;
    if (ReadByte(byte).IsComplete())
        value = byte != 0;
    return *this;
}

template <class Bytes>
bool CStreamAccessor::TakeBytes(int count, Bytes& bytes) {
    if (!IsComplete())
        return false;
    // The count comes from the packet, so it is tested before it sizes the buffer. Setting
    // bRefused makes the refusal last, as the reader itself has not failed.
    if (count < 0 || count > BytesLeft()) {
        bRefused = true;
        return false;
    }
    Bytes taken(static_cast<size_t>(count), 0);
    for (auto& byte : taken) {
        uint8_t value = 0;
        oReader.Take(value);
        byte = static_cast<typename Bytes::value_type>(value);
    }
    if (!oReader.IsComplete())
        return false;
    bytes = std::move(taken);
    return true;
}

bool CStreamAccessor::ReadString(std::string& text) {
    // If the count is missing this stays 0, but TakeBytes tests IsComplete first, so the result is
    // a failure and not an empty string.
    int32_t count = 0;
    *this >> count;
    return TakeBytes(count, text);
}

bool CStreamAccessor::ReadWString(std::wstring& text) {
    int32_t count = 0;
    *this >> count;
    // Checked before doubling, so that a huge count cannot overflow.
    std::string units;
    if (!IsComplete())
        return false;
    // With 7 bytes left, 3 units pass and 4 are refused.
    if (count < 0 || count > BytesLeft() / UTF16_UNIT_SIZE) {
        bRefused = true;
        return false;
    }
    if (!TakeBytes(count * UTF16_UNIT_SIZE, units))
        return false;
    text = FromUtf16Le(units.data(), units.size());
    return true;
}

bool CStreamAccessor::ReadRest(std::vector<uint8_t>& bytes) { return TakeBytes(BytesLeft(), bytes); }
