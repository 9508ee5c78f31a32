#pragma once
// The byte forms of the staging room's packets over one packet stream: ints,
// unsigned numbers and floats in 4 little-endian bytes, bytes and bools in
// one, a string as its byte count and its bytes, a wide string as its count
// of UTF-16 units and the units. Writes go straight to the stream; reads go
// through the bounded reader of the AI-logic commands.
//
// Packets come from other machines. A count is checked against what is left
// of the packet before anything is sized by it, and once one field is
// missing or its count exceeds the rest, every later read fails as well and
// leaves its target unchanged: a caller reads a packet's fields into fresh
// records and applies them only when IsComplete() is still true at the end.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "base/RefCount.h"
#include "game/multiplayer/commands/CommandForms.h"
#include "kavio/IDataStream.h"

// The 4-byte fields of the forms.
template <class T>
concept WireWord = WireField<T> && sizeof(T) == 4;

class CStreamAccessor {
public:
    // Reads and writes at the stream's current position; takes a reference.
    explicit CStreamAccessor(IDataStream* stream) : pStream(stream), oReader(stream) {}

    template <WireWord T>
    CStreamAccessor& operator<<(T value) {
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        pStream->Write(bytes, sizeof(T));
        return *this;
    }
    CStreamAccessor& WriteByte(uint8_t value);
    CStreamAccessor& WriteString(const std::string& text);
    // A character beyond U+FFFF takes two units, and counts as two.
    CStreamAccessor& WriteWString(const std::wstring& text);

    template <WireWord T>
    CStreamAccessor& operator>>(T& value) {
        if (!bRefused)
            oReader.Take(value);
        return *this;
    }
    CStreamAccessor& ReadByte(uint8_t& value);
    CStreamAccessor& ReadBool(bool& value);
    // False, leaving `text` as it was, when the count is negative or more
    // than the packet has left.
    bool ReadString(std::string& text);
    bool ReadWString(std::wstring& text);
    // Everything the packet has left; false only after an earlier failure.
    bool ReadRest(std::vector<uint8_t>& bytes);

    // Whether every read so far found its whole field.
    bool IsComplete() const { return !bRefused && oReader.IsComplete(); }
    // The bytes of the packet not read yet.
    int BytesLeft() const { return oReader.BytesLeft(); }

private:
    // Takes `count` bytes after checking that the packet holds them.
    template <class Bytes>
    bool TakeBytes(int count, Bytes& bytes);

    CRefPtr<IDataStream> pStream;
    CWireReader oReader;
    // A count beyond the packet, which the reader cannot know of.
    bool bRefused = false;
};
