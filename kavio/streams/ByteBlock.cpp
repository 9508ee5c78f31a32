#include "kavio/streams/ByteBlock.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>

namespace {

constexpr size_t HUGE_PAGE = size_t{2} << 20;
// Blocks from this size on get a mapping of their own. Rounding up to whole
// huge pages then adds at most a quarter to a block.
constexpr size_t MAPPED_BLOCK = 4 * HUGE_PAGE;
// Large blocks given back are kept for the next ones, a few at a time and
// within a bound.
constexpr size_t KEPT_MAPPINGS = 4;
constexpr size_t MAX_KEPT_BYTES = size_t{128} << 20;

size_t RoundToHugePages(size_t length) { return (length + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1); }

// A program that saves, loads or inflates again and again would otherwise
// fault in fresh pages for every large block, which costs far more than
// filling them. The pages of a kept mapping stay with the program (marking
// them free for the system would make every page fault again when reused).
// Plain data and a mutex, neither of which needs destroying, so that a block
// freed while the program ends still finds them.
struct SMapping {
    uint8_t* start;
    size_t length;
};
struct SKeptMappings {
    std::mutex lock;
    SMapping mappings[KEPT_MAPPINGS];
    size_t count;
    size_t bytes;
};
SKeptMappings theKeptMappings;

// Whether a kept mapping of the candidate's length serves a block of the
// length better than one of the chosen length: the shortest that is long
// enough, else the longest.
bool ServesBetter(size_t candidate, size_t chosen, size_t length) {
    const bool fits = candidate >= length;
    if (fits != (chosen >= length))
        return fits;
    return fits ? candidate < chosen : candidate > chosen;
}

// A kept mapping for a block of the length, taken out of those kept, or null.
SMapping TakeKept(size_t length) {
    const std::lock_guard<std::mutex> lock(theKeptMappings.lock);
    if (theKeptMappings.count == 0)
        return {};
    size_t best = 0;
    for (size_t i = 1; i < theKeptMappings.count; ++i) {
        if (ServesBetter(theKeptMappings.mappings[i].length, theKeptMappings.mappings[best].length, length))
            best = i;
    }
    const SMapping kept = theKeptMappings.mappings[best];
    theKeptMappings.mappings[best] = theKeptMappings.mappings[--theKeptMappings.count];
    theKeptMappings.bytes -= kept.length;
    return kept;
}

// The mapping fitted to a block of the length: one up to twice as long is
// left whole, so that the pages it has serve the block as it grows; any
// other is moved to the length. A null start, the mapping left as it was,
// when the system refuses.
SMapping Fit(SMapping mapping, size_t length) {
    if (mapping.length >= length && mapping.length / 2 <= length)
        return mapping;
    void* moved = mremap(mapping.start, mapping.length, length, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED)
        return {};
    return {static_cast<uint8_t*>(moved), length};
}

// A mapping of at least the length, made from a kept one when there is one.
SMapping Map(size_t length) {
    if (const SMapping kept = TakeKept(length); kept.start != nullptr) {
        if (const SMapping fitted = Fit(kept, length); fitted.start != nullptr)
            return fitted;
        munmap(kept.start, kept.length);
    }
    void* mapping = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED)
        throw std::bad_alloc();
    // Only a hint: where huge pages are refused the mapping works as before.
    static_cast<void>(madvise(mapping, length, MADV_HUGEPAGE));
    return {static_cast<uint8_t*>(mapping), length};
}

// Gives a mapping back: kept while there is room, else unmapped.
void GiveBack(uint8_t* mapping, size_t length) {
    {
        const std::lock_guard<std::mutex> lock(theKeptMappings.lock);
        if (theKeptMappings.count < KEPT_MAPPINGS && theKeptMappings.bytes + length <= MAX_KEPT_BYTES) {
            theKeptMappings.mappings[theKeptMappings.count++] = {mapping, length};
            theKeptMappings.bytes += length;
            return;
        }
    }
    munmap(mapping, length);
}

}  // namespace

void CByteBlock::Reallocate(size_t capacity) {
    // Every byte of the old capacity that fits is kept, as realloc keeps
    // them: the structure saver writes past the used size.
    const size_t kept = std::min(nCapacity, capacity);
    if (capacity >= MAPPED_BLOCK) {
        const size_t length = RoundToHugePages(capacity);
        SMapping mapping{};
        if (nMappedLength != 0) {
            mapping = Fit({pBlock, nMappedLength}, length);
            if (mapping.start == nullptr)
                throw std::bad_alloc();
        } else {
            mapping = Map(length);
            if (kept > 0)
                std::memcpy(mapping.start, pBlock, kept);
            std::free(pBlock);
        }
        pBlock = mapping.start;
        nMappedLength = mapping.length;
    } else if (nMappedLength != 0) {
        auto* block = static_cast<uint8_t*>(std::malloc(std::max<size_t>(capacity, 1)));
        if (block == nullptr)
            throw std::bad_alloc();
        if (kept > 0)
            std::memcpy(block, pBlock, kept);
        GiveBack(pBlock, nMappedLength);
        pBlock = block;
        nMappedLength = 0;
    } else {
        void* block = std::realloc(pBlock, std::max<size_t>(capacity, 1));
        if (block == nullptr)
            throw std::bad_alloc();
        pBlock = static_cast<uint8_t*>(block);
    }
    nCapacity = capacity;
}

void CByteBlock::Resize(size_t size) {
    if (size > nCapacity)
        Reallocate(nSize + std::max(nSize, size - nSize));
    if (size > nSize)
        std::memset(pBlock + nSize, 0, size - nSize);
    nSize = size;
}

void CByteBlock::Free() {
    if (nMappedLength != 0)
        GiveBack(pBlock, nMappedLength);
    else
        std::free(pBlock);
    pBlock = nullptr;
    nCapacity = 0;
    nSize = 0;
    nMappedLength = 0;
}
