#include "kavio/serial/ValueForms.h"

#include <algorithm>
#include <type_traits>

#include "base/WideText.h"
#include "kavio/streams/MemFileStream.h"

namespace {

constexpr int UTF16_UNIT = 2;

template <class Char>
bool DataChunkText(IDataTree* tree, Char* buffer) {
    if constexpr (std::is_same_v<Char, char>)
        return tree->DataChunkString(buffer);
    else
        return tree->DataChunkWString(buffer);
}

template <class Char>
void SerializeText(IDataTree* tree, const char* name, std::basic_string<Char>& value) {
    // -1 for an empty name: the text of the current element, nothing to finish.
    const int entered = tree->StartChunk(name);
    if (entered == 0)
        return;
    const bool reading = tree->IsReading();
    // The narrow length is never below the wide one.
    std::basic_string<Char> buffer =
        reading ? std::basic_string<Char>(static_cast<size_t>(std::max(tree->GetStringLength(), 0)) + 1, 0)
                : value;
    if (DataChunkText(tree, buffer.data()) && reading)
        value = buffer.c_str();
    if (entered == 1)
        tree->FinishChunk();
}

}  // namespace

void WriteCountedBytes(IStructureSaver* saver, std::string_view bytes, int unitSize,
                       EMPTY_BYTES_CHUNK empty) {
    int32_t count = static_cast<int32_t>(bytes.size() / static_cast<size_t>(std::max(unitSize, 1)));
    saver->DataChunk(CHUNK_COUNT, &count, sizeof(count));
    if (!bytes.empty() || empty == EMPTY_BYTES_WRITTEN)
        saver->DataChunk(CHUNK_COUNTED_BYTES, const_cast<char*>(bytes.data()),
                         static_cast<int>(bytes.size()));
}

std::string ReadCountedBytes(IStructureSaver* saver, int unitSize) {
    // The saver's stream form hands over at most `count` bytes, and never
    // more than the chunk holds.
    CRefPtr<IDataStream> stream = new CMemFileStream;
    saver->DataChunkStream(stream);
    std::string bytes(static_cast<size_t>(stream->GetSize()), '\0');
    stream->Read(bytes.data(), static_cast<int>(bytes.size()));
    if (unitSize <= 1)
        return bytes;
    // When the chunk holds `count` bytes it holds at least 1/unitSize of
    // the items, so reading all of them allocates at most unitSize times
    // what is loaded.
    int32_t count = 0;
    saver->DataChunk(CHUNK_COUNT, &count, sizeof(count));
    if (count > 0 && bytes.size() == static_cast<size_t>(count)) {
        bytes.assign(std::min<size_t>(static_cast<size_t>(unitSize) * static_cast<size_t>(count), INT32_MAX),
                     '\0');
        saver->DataChunk(CHUNK_COUNTED_BYTES, bytes.data(), static_cast<int>(bytes.size()));
    }
    return bytes;
}

void SerializeChunk(IStructureSaver* saver, ChunkID id, std::string& value) {
    if (!saver->StartChunk(id))
        return;
    if (saver->IsReading())
        value = ReadCountedBytes(saver);
    else
        WriteCountedBytes(saver, value);
    saver->FinishChunk();
}

void SerializeChunk(IStructureSaver* saver, ChunkID id, std::wstring& value) {
    if (!saver->StartChunk(id))
        return;
    // The count is of UTF-16 characters, two bytes each.
    if (saver->IsReading()) {
        const std::string bytes = ReadCountedBytes(saver, UTF16_UNIT);
        value = FromUtf16Le(bytes.data(), bytes.size());
    } else {
        WriteCountedBytes(saver, ToUtf16Le(value), UTF16_UNIT);
    }
    saver->FinishChunk();
}

void SerializeChunk(IDataTree* tree, const char* name, std::string& value) {
    SerializeText(tree, name, value);
}

void SerializeChunk(IDataTree* tree, const char* name, std::wstring& value) {
    SerializeText(tree, name, value);
}
