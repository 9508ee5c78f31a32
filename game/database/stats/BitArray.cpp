#include "game/database/stats/BitArray.h"

#include <algorithm>
#include <climits>
#include <limits>

#include "game/database/TreeForms.h"
#include "game/database/stats/ByteBuffer.h"

namespace {

size_t BitArrayBytes(int bits) { return static_cast<size_t>(bits / CHAR_BIT + 1); }

}  // namespace

// The bytes are made whole rather than grown from none: GCC 12, inlining a
// growth from an empty vector, warns of a copy past its end that never runs.
CBitArray::CBitArray(int size) : nSize(std::max(size, 0)), vBytes(BitArrayBytes(nSize), 0) {}

void CBitArray::Resize(int size) {
    nSize = std::max(size, 0);
    vBytes.resize(BitArrayBytes(nSize), 0);
}

bool CBitArray::Get(int bit) const {
    if (bit < 0 || bit >= nSize)
        return false;
    return (vBytes[static_cast<size_t>(bit / CHAR_BIT)] >> (bit % CHAR_BIT) & 1) != 0;
}

void CBitArray::Set(int bit) {
    // The last int would make a size one past the int range.
    if (bit < 0 || bit == std::numeric_limits<int>::max())
        return;
    if (bit >= nSize)
        Resize(bit + 1);
    vBytes[static_cast<size_t>(bit / CHAR_BIT)] |= static_cast<uint8_t>(1u << (bit % CHAR_BIT));
}

void CBitArray::Clear(int bit) {
    if (bit < 0 || bit >= nSize)
        return;
    vBytes[static_cast<size_t>(bit / CHAR_BIT)] &= static_cast<uint8_t>(~(1u << (bit % CHAR_BIT)));
}

void CBitArray::AddTo(CByteBuffer& buffer) const {
    for (int bit = 0; bit < nSize; ++bit)
        buffer.Add(Get(bit));
}

void CBitArray::SerializeTree(IDataTree* tree, const char* name) {
    if (tree->StartChunk(name) != 1)
        return;
    int size = nSize;
    SerializeChunk(tree, "Size", size);
    SerializeItems(tree, "BitArray", vBytes);
    if (tree->IsReading()) {
        const int64_t held = static_cast<int64_t>(vBytes.size()) * CHAR_BIT;
        Resize(static_cast<int>(std::clamp<int64_t>(size, 0, held)));
    }
    tree->FinishChunk();
}
