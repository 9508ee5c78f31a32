#pragma once
// What waits for one connection of the lobby server before it is handed to
// ENet, in the order it goes: messages, changes of the connection's room,
// and room lists due, whose records are made as they go out. Each message
// is counted as the memory it takes: its bytes' block as allocated, its
// entry, and what the allocator adds to the block; so that a bound on the
// count holds for tiny messages (goodbyes of a few bytes) as for large ones.
// The lists' entries are counted apart, since their number is bounded
// otherwise. The room's changes may all be dropped at once when the room's
// list, sent again, is to tell them instead: they wait apart from the rest,
// each knowing where it comes in the order, so that dropping them costs only
// them, however much else waits.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

class CWaitingMessages {
public:
    enum EKind { MESSAGE, ROOM_CHANGE, LIST };

    struct SEntry {
        std::vector<uint8_t> bytes;
        EKind kind = MESSAGE;
        // Where it comes among all that was pushed.
        uint64_t order = 0;
    };

    // What the allocator adds to a block at most: its header and the
    // rounding up to its alignment.
    static constexpr size_t ALLOCATION_BYTES = 2 * alignof(std::max_align_t);
    // What an entry costs beside its bytes: its slot in its deque's blocks
    // and its bytes' block of their own.
    static constexpr size_t ENTRY_BYTES = sizeof(SEntry) + ALLOCATION_BYTES;

    // What `bytes` would count, waiting.
    static size_t Counted(const std::vector<uint8_t>& bytes) { return bytes.capacity() + ENTRY_BYTES; }

    // What the waiting messages and room changes count, their entries
    // included.
    size_t MessageBytes() const { return nMessageBytes; }
    // And with the lists' entries: all that waits here.
    size_t Bytes() const { return nMessageBytes + nLists * ENTRY_BYTES; }

    // A list has no bytes: its records are made as it goes out.
    void Push(std::vector<uint8_t> bytes, EKind kind) {
        if (kind == LIST)
            ++nLists;
        else
            nMessageBytes += Counted(bytes);
        (kind == ROOM_CHANGE ? vRoomChanges : vOthers).push_back({std::move(bytes), kind, nPushed++});
    }

    bool Empty() const { return vOthers.empty() && vRoomChanges.empty(); }
    // The first to go; there must be one.
    const SEntry& Front() const { return ChangeLeads() ? vRoomChanges.front() : vOthers.front(); }

    void PopFront() {
        std::deque<SEntry>& leading = ChangeLeads() ? vRoomChanges : vOthers;
        Uncount(leading.front());
        leading.pop_front();
    }

    struct SDropped {
        size_t changes = 0;
        // The entries gone over to drop them, counted as they are gone
        // over, so that a drop that walked more than the changes shows.
        size_t visited = 0;
    };

    // Drops every room change waiting.
    SDropped DropRoomChanges() {
        SDropped dropped;
        for (const SEntry& change : vRoomChanges) {
            ++dropped.visited;
            Uncount(change);
        }
        dropped.changes = vRoomChanges.size();
        vRoomChanges.clear();
        return dropped;
    }

private:
    bool ChangeLeads() const {
        return !vRoomChanges.empty() &&
               (vOthers.empty() || vRoomChanges.front().order < vOthers.front().order);
    }

    void Uncount(const SEntry& entry) {
        if (entry.kind == LIST)
            --nLists;
        else
            nMessageBytes -= Counted(entry.bytes);
    }

    // Messages and lists; the room changes.
    std::deque<SEntry> vOthers;
    std::deque<SEntry> vRoomChanges;
    uint64_t nPushed = 0;
    size_t nMessageBytes = 0;
    size_t nLists = 0;
};
