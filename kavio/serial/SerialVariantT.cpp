#include "kavio/serial/SerialVariantT.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "base/WideText.h"
#include "kavio/serial/ValueForms.h"
#include "platform/com/ComError.h"

namespace {

// The first read of a string's characters; each further read doubles it.
constexpr int64_t FIRST_READ = 256;

// Up to `count` UTF-16LE characters of the chunk, ending at the first zero
// one. The chunk is read in growing steps, and the zeros that pad a read past
// its end stop the growth, so a damaged count allocates at most twice what
// the chunk holds.
std::string ReadCharacters(IStructureSaver* saver, ChunkID id, int32_t count) {
    const int64_t total = std::min<int64_t>(count, INT32_MAX / 2);
    std::string bytes;
    for (int64_t n = std::min(total, FIRST_READ);; n = std::min(total, 2 * n)) {
        bytes.assign(static_cast<size_t>(2 * n), '\0');
        saver->DataChunk(id, bytes.data(), static_cast<int>(bytes.size()));
        for (size_t i = 0; i < bytes.size(); i += 2) {
            if (bytes[i] == 0 && bytes[i + 1] == 0) {
                bytes.resize(i);
                return bytes;
            }
        }
        if (n == total)
            return bytes;
    }
}

BSTR AllocString(const std::wstring& text) {
    // The string ends at its first zero character.
    const std::wstring::size_type length = text.find(L'\0');
    BSTR string = SysAllocStringLen(text.data(), static_cast<UINT>(std::min(length, text.size())));
    if (!string)
        _com_issue_error(E_OUTOFMEMORY);
    return string;
}

std::wstring VariantText(const VARIANT& value) {
    return std::wstring(value.bstrVal, SysStringLen(value.bstrVal));
}

// The numbers that both forms carry, each in its own form under `key`.
template <class Serialiser, class Key>
void SerializeNumber(Serialiser* serialiser, Key key, VARIANT& value) {
    switch (value.vt) {
        case VT_I2:
            SerializeChunk(serialiser, key, value.iVal);
            break;
        case VT_I4:
            SerializeChunk(serialiser, key, value.lVal);
            break;
        case VT_R4:
            SerializeChunk(serialiser, key, value.fltVal);
            break;
        case VT_R8:
            SerializeChunk(serialiser, key, value.dblVal);
            break;
        case VT_BOOL:
            SerializeChunk(serialiser, key, value.boolVal);
            break;
        case VT_UI1:
            SerializeChunk(serialiser, key, value.bVal);
            break;
        default:
            break;
    }
}

}  // namespace

int SSerialVariantT::Serialize(IStructureSaver* saver) {
    const bool reading = saver->IsReading();
    VARTYPE type = vt;
    SerializeChunk(saver, CHUNK_TYPE, type);
    if (reading) {
        Clear();
        vt = type;
    }
    if (vt == VT_BSTR) {
        if (reading) {
            int32_t length = 0;
            SerializeChunk(saver, CHUNK_LENGTH, length);
            if (length > 0) {
                const std::string bytes = ReadCharacters(saver, CHUNK_VALUE, length);
                bstrVal = AllocString(FromUtf16Le(bytes.data(), bytes.size()));
            }
        } else {
            std::string bytes = ToUtf16Le(VariantText(*this));
            int32_t length = static_cast<int32_t>(bytes.size() / 2);
            SerializeChunk(saver, CHUNK_LENGTH, length);
            if (length > 0)
                saver->DataChunk(CHUNK_VALUE, bytes.data(), static_cast<int>(bytes.size()));
        }
    } else if (vt == VT_UI8) {
        // Only the low half travels.
        uint32_t low = static_cast<uint32_t>(ullVal);
        SerializeChunk(saver, CHUNK_VALUE, low);
        if (reading)
            ullVal = low;
    } else {
        SerializeNumber(saver, CHUNK_VALUE, *this);
    }
    return 0;
}

int SSerialVariantT::SerializeTree(IDataTree* tree) {
    int type = vt;
    SerializeChunk(tree, "Type", type);
    if (tree->IsReading() && type != vt) {
        Clear();
        vt = static_cast<VARTYPE>(type);
    }
    if (vt == VT_BSTR) {
        std::wstring text = VariantText(*this);
        SerializeChunk(tree, "Var", text);
        if (tree->IsReading()) {
            BSTR string = AllocString(text);
            SysFreeString(bstrVal);
            bstrVal = string;
        }
    } else {
        SerializeNumber(tree, "Var", *this);
    }
    return 0;
}
