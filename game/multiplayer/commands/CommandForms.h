#pragma once
// What the AI-logic commands' forms share: the little-endian fields of their
// binary form, the three forms of the order record, and the message for a
// unit identifier the AI logic no longer knows.
//
// The binary form comes from other machines and from replays, so a body is
// read whole into the reader before any field of the command changes.

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

#include "kavio/IDataStream.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "outside/ailogic/IAILogic.h"

static_assert(std::endian::native == std::endian::little, "the binary form is the memory form");

template <class T>
concept WireField = std::is_arithmetic_v<T> &&(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4);

// Collects the type byte and the body, then writes them at once.
class CWireWriter {
public:
    explicit CWireWriter(uint8_t type) : vBytes{type} {}

    template <WireField T>
    void Put(T value) {
        uint8_t bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        vBytes.insert(vBytes.end(), bytes, bytes + sizeof(T));
    }
    void WriteTo(IDataStream* stream) const { stream->Write(vBytes.data(), static_cast<int>(vBytes.size())); }

private:
    std::vector<uint8_t> vBytes;
};

// Takes the fields of a body in order. Once a field is missing every later
// Take fails as well, so a reader checks only the last result.
class CWireReader {
public:
    explicit CWireReader(IDataStream* stream) : pStream(stream) {}

    template <WireField T>
    bool Take(T& value) {
        uint8_t bytes[sizeof(T)];
        if (!bComplete || pStream->Read(bytes, sizeof(T)) != static_cast<int>(sizeof(T)))
            return bComplete = false;
        std::memcpy(&value, bytes, sizeof(T));
        return true;
    }
    // The bytes of the stream not read yet.
    int BytesLeft() const;
    bool IsComplete() const { return bComplete; }

private:
    IDataStream* pStream;
    bool bComplete = true;
};

// The order's code (its low 16 bits), position and number: the head of both
// order commands' binary forms.
struct SWireOrderHead {
    uint16_t code = 0;
    CVec2 position{};
    float number = 0.0f;
};
void PutOrderHead(CWireWriter& writer, const SUnitOrder& order);
void TakeOrderHead(CWireReader& reader, SWireOrderHead& head);
// The head into the order, the code zero-extended.
void SetOrderHead(SUnitOrder& order, const SWireOrderHead& head);

// A group id kept in a 32-bit field of which the stored forms hold the low
// 16 bits.
void SerializeGroupField(IStructureSaver* saver, ChunkID id, int32_t& group);
void SerializeGroupField(IDataTree* tree, const char* name, int32_t& group);

// Writes "Wrong id (<id>) passed, execute <command> command" in red to the
// console's feedback channel.
void ReportWrongID(int id, const char* command);

// The order as a nested chunk of a saved game.
void SerializeOrder(IStructureSaver* saver, ChunkID id, SUnitOrder& order);
// The order as the element `name` of a replay.
void SerializeOrder(IDataTree* tree, const char* name, SUnitOrder& order);
// The "Name" element, written with the command's name and ignored on reading.
void SerializeCommandName(IDataTree* tree, const char* commandName);
