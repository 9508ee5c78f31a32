#include "kavio/serial/ValueForms.h"

#include <algorithm>
#include <type_traits>

namespace {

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

void SerializeChunk(IDataTree* tree, const char* name, std::string& value) {
    SerializeText(tree, name, value);
}

void SerializeChunk(IDataTree* tree, const char* name, std::wstring& value) {
    SerializeText(tree, name, value);
}
