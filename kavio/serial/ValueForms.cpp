#include "kavio/serial/ValueForms.h"

#include <algorithm>
#include <type_traits>

#include "base/WideText.h"
#include "kavio/streams/MemFileStream.h"

namespace {

// Chunk 2 of the current level, of the length that chunk 1 declares, or only
// what the chunk holds when it holds less: a damaged length never allocates
// more than the loaded data.
std::string ReadSizedBytes(IStructureSaver* saver) {
    CRefPtr<IDataStream> stream = new CMemFileStream;
    saver->DataChunkStream(stream);
    std::string bytes(static_cast<size_t>(stream->GetSize()), '\0');
    stream->Read(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

void WriteSizedBytes(IStructureSaver* saver, std::string bytes, int32_t length) {
    saver->DataChunk(1, &length, sizeof(length));
    saver->DataChunk(2, bytes.data(), static_cast<int>(bytes.size()));
}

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

void SerializeChunk(IStructureSaver* saver, ChunkID id, std::string& value) {
    if (!saver->StartChunk(id))
        return;
    if (saver->IsReading())
        value = ReadSizedBytes(saver);
    else
        WriteSizedBytes(saver, value, static_cast<int32_t>(value.size()));
    saver->FinishChunk();
}

void SerializeChunk(IStructureSaver* saver, ChunkID id, std::wstring& value) {
    if (!saver->StartChunk(id))
        return;
    if (saver->IsReading()) {
        // Chunk 1 counts characters, half the bytes of chunk 2. When the
        // chunk holds that many bytes it holds at least half the characters,
        // so reading all of them allocates at most twice what is loaded.
        std::string bytes = ReadSizedBytes(saver);
        int32_t length = 0;
        saver->DataChunk(1, &length, sizeof(length));
        if (length > 0 && bytes.size() == static_cast<size_t>(length)) {
            bytes.assign(std::min<size_t>(2 * static_cast<size_t>(length), INT32_MAX), '\0');
            saver->DataChunk(2, bytes.data(), static_cast<int>(bytes.size()));
        }
        value = FromUtf16Le(bytes.data(), bytes.size());
    } else {
        const std::string bytes = ToUtf16Le(value);
        WriteSizedBytes(saver, bytes, static_cast<int32_t>(bytes.size() / 2));
    }
    saver->FinishChunk();
}

void SerializeChunk(IDataTree* tree, const char* name, std::string& value) {
    SerializeText(tree, name, value);
}

void SerializeChunk(IDataTree* tree, const char* name, std::wstring& value) {
    SerializeText(tree, name, value);
}
