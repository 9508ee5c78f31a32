// The reading saver's chunk lookups: every answer held to a plain reader that
// rescans the level's headers for each lookup, and a walk through a long list
// in the order a commands history reads it, never rescanning the list.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "tests/support/SaverTestSupport.h"

namespace {

// Marks a level where nothing was found last. Find refuses this id outright, so a lookup of 255
// fails even if such a chunk is stored, while CountChunks still counts it.
constexpr uint8_t NO_ID = 255;

// The lookups as the format describes them, reading headers from the level's
// start or from the chunk found last every time.
class CRescanningReader {
public:
    explicit CRescanningReader(const Bytes& mainData) : data(mainData) {
        // The root level spans all the data and has no header of its own.
        levels.push_back({0, static_cast<int64_t>(data.size())});
        headersAllowed = 3 * CountAll(levels.back());
    }

    struct SFound {
        int64_t start;
        int64_t length;
    };

    // Finding the chunk also moves the parent's place, so after FinishChunk lookups go on behind
    // it. The new level starts with counter 0 and nothing found last. On failure the current level
    // stays open.
    bool StartChunk(uint8_t id) {
        const std::optional<SFound> found = Find(id);
        if (!found)
            return false;
        levels.push_back({found->start, found->length});
        headersAllowed += 3 * CountAll(levels.back());
        return true;
    }

    void FinishChunk() {
        // The root is never popped, so closing more often than opening does nothing and
        // levels.back() stays valid.
        if (levels.size() > 1)
            levels.pop_back();
    }

    bool DataChunk(uint8_t id, uint8_t* bytes, int length) {
        const size_t wanted = static_cast<size_t>(std::max(length, 0));
        // The lookup is made before the arguments are judged, so a null field or a length of 0 or
        // less still moves the level's place and answers whether the chunk exists.
        const std::optional<SFound> found = Find(id);
        if (wanted == 0 || bytes == nullptr)
            return found.has_value();
        // The field is cleared before the chunk is known to exist: a miss leaves zeros, and a
        // chunk of two bytes read into four gives those two and then two zeros.
        std::memset(bytes, 0, wanted);
        if (!found)
            return false;
        std::memcpy(bytes, data.data() + found->start, std::min(wanted, static_cast<size_t>(found->length)));
        return true;
    }

    // What DataChunkStream writes into an empty stream.
    Bytes DataChunkStream() {
        int32_t size = 0;
        // The answer is not needed, because a missing count leaves size at 0. The second lookup is
        // still made then, as it moves the level's place.
        DataChunk(CHUNK_COUNT, reinterpret_cast<uint8_t*>(&size), sizeof(size));
        const std::optional<SFound> found = Find(CHUNK_COUNTED_BYTES);
        if (!found)
            return {};
        // A negative size counts as 0 and one beyond the chunk is cut to it: 0x7FFFFFFF over three
        // stored bytes gives those three.
        const auto taken = static_cast<size_t>(std::min<int64_t>(std::max(size, 0), found->length));
        return Bytes(data.begin() + found->start, data.begin() + found->start + static_cast<int64_t>(taken));
    }

    int GetChunkLength(uint8_t id) {
        // Find changes the level's place even when it fails, so the whole level is put back
        // afterwards and asking for a length leaves later lookups as they were.
        const SLevel kept = levels.back();
        const std::optional<SFound> found = Find(id);
        levels.back() = kept;
        return found ? static_cast<int>(found->length) : -1;
    }

    // Walks from the level's start and ignores the counter and the last find, so it can be called
    // between two lookups without changing them.
    int CountChunks(uint8_t id) const {
        int count = 0;
        int64_t position = 0;
        uint8_t childId = 0;
        SFound child{};
        while (Header(levels.back(), position, childId, child))
            count += childId == id ? 1 : 0;
        return count;
    }

    // The counter stays until it is set again; a lookup does not advance it.
    void SetChunkCounter(int counter) { levels.back().counter = counter; }

    // The most headers that a reader remembering what it read could have
    // read: every child of every level entered, the root included, once
    // counted, once in order and once more to index it.
    int64_t headersAllowed = 0;

private:
    // start is an offset into the whole data, lastEnd one relative to start. A lastEnd of 0 means
    // that nothing was found last, which cannot be mistaken for a real end because a header alone
    // takes two bytes.
    struct SLevel {
        int64_t start;
        int64_t length;
        int counter = 0;
        uint8_t lastId = NO_ID;
        int64_t lastEnd = 0;
        int lastCounter = 0;
    };

    // Reads the header at position and moves past the whole chunk. On false, position is unchanged
    // and the level counts as ended, even if bytes remain. The content's start in chunk is an
    // offset into the whole data.
    bool Header(const SLevel& level, int64_t& position, uint8_t& id, SFound& chunk) const {
        if (position + 2 > level.length)
            return false;
        const uint8_t* header = data.data() + level.start + position;
        uint32_t word = header[1];
        int size = 2;
        // The lowest bit of the first length byte selects the form, and the length is the rest
        // shifted down. 0x08 means 4 bytes in the short form; 01 01 00 00 is 0x101, the long form
        // for 128.
        if (word & 1) {
            if (position + 5 > level.length)
                return false;
            word |= uint32_t{header[2]} << 8 | uint32_t{header[3]} << 16 | uint32_t{header[4]} << 24;
            size = 5;
        }
        const int64_t length = word >> 1;
        // A 31-bit length added to 64-bit offsets cannot overflow, so a header that lies is caught
        // here and never followed.
        if (position + size + length > level.length)
            return false;
        id = header[0];
        chunk = {level.start + position + size, length};
        position += size + length;
        return true;
    }

    int64_t CountAll(const SLevel& level) const {
        int64_t count = 0;
        int64_t position = 0;
        uint8_t id = 0;
        SFound chunk{};
        while (Header(level, position, id, chunk))
            ++count;
        return count;
    }

    // Occurrence `occurrence` of the id from `from`; `end` just past it.
    std::optional<SFound> Scan(const SLevel& level, int64_t from, uint8_t id, int occurrence,
                               int64_t& end) const {
        // Negative counters arrive here as occurrences. Stopping them early also keeps the
        // decrement below from running past INT_MIN.
        if (occurrence < 1)
            return std::nullopt;
        int64_t position = from;
        uint8_t childId = 0;
        SFound chunk{};
        while (Header(level, position, childId, chunk)) {
            // Only a matching id uses up an occurrence, as the decrement is reached after the
            // comparison.
            if (childId == id && --occurrence == 0) {
                end = position;
                return chunk;
            }
        }
        return std::nullopt;
    }

    std::optional<SFound> Find(uint8_t id) {
        if (id == NO_ID)
            return std::nullopt;
        SLevel& level = levels.back();
        const int n = level.counter;
        // Runs at most twice. If the first try fails or the place is of no use, the place is
        // forgotten and the second try scans from the level's start; a failure there is final.
        for (;;) {
            std::optional<SFound> found;
            bool scanned = true;
            int64_t end = 0;
            if (level.lastId == id) {
                // The next occurrence of the id found last is sought from its end. Counter 1 after
                // a find with counter 0 therefore gives the second occurrence. Any other counter,
                // a repeated 0 included, starts over from the beginning.
                if (int64_t{n} == int64_t{level.lastCounter} + 1)
                    found = Scan(level, level.lastEnd, id, 1, end);
                else
                    scanned = false;
            } else if (n == 0) {
                // Counter 0 with a different id goes on from the last find and takes the first
                // match after it, wrapping to the start through the second try.
                found = Scan(level, level.lastEnd, id, 1, end);
            } else if (level.lastEnd == 0) {
                // A numbered occurrence of another id is counted from the start, so it needs a
                // forgotten place; otherwise the next branch forces one.
                found = Scan(level, 0, id, n, end);
            } else {
                scanned = false;
            }
            if (found) {
                level.lastId = id;
                level.lastEnd = end;
                level.lastCounter = n;
                return found;
            }
            if (scanned && level.lastEnd == 0)
                return std::nullopt;
            level.lastId = NO_ID;
            level.lastEnd = 0;
        }
    }

    Bytes data;
    std::vector<SLevel> levels;
};

// Raw values from a seeded generator, the same on every library.
class CDraw {
public:
    explicit CDraw(uint32_t seed) : engine(seed) {}
    // The standard fixes what mt19937 yields but not what its distributions make of it, hence the
    // plain remainder. The bound must be above 0.
    int Below(int bound) { return static_cast<int>(engine() % static_cast<uint32_t>(bound)); }
    bool OneIn(int odds) { return Below(odds) == 0; }

    std::mt19937 engine;
};

// Mostly the few ids a level repeats, so that lookups find occurrences.
uint8_t DrawId(CDraw& draw) {
    // One draw in twenty covers all byte values, 255 included; the rest stay within 0 to 3.
    if (draw.OneIn(20))
        return static_cast<uint8_t>(draw.Below(256));
    return static_cast<uint8_t>(draw.Below(4));
}

Bytes DrawLevel(CDraw& draw, int depth) {
    Bytes level;
    const int children = draw.OneIn(6) ? draw.Below(60) : draw.Below(8);
    for (int i = 0; i < children; ++i) {
        Bytes content;
        // Nesting ends at depth 3, so the recursion is bounded.
        if (depth < 3 && draw.OneIn(3)) {
            content = DrawLevel(draw, depth + 1);
        } else {
            // Now and then long enough for the four-byte length.
            content.resize(static_cast<size_t>(draw.OneIn(15) ? 128 + draw.Below(40) : draw.Below(7)));
            // A chunk of random bytes can be entered like any other, and its bytes are then parsed
            // as headers.
            for (uint8_t& byte : content)
                byte = static_cast<uint8_t>(draw.Below(256));
        }
        const Bytes chunk = Chunk(DrawId(draw), content);
        level.insert(level.end(), chunk.begin(), chunk.end());
    }
    return level;
}

// Bytes changed, cut out or added inside the main data: headers that lie,
// run past their parent or stop short.
void Damage(CDraw& draw, Bytes& data) {
    const int changes = 1 + draw.Below(4);
    // An erase can take the last byte, and drawing a position below 0 would divide by zero, so the
    // loop also stops on empty data.
    for (int i = 0; i < changes && !data.empty(); ++i) {
        const auto at = static_cast<size_t>(draw.Below(static_cast<int>(data.size())));
        switch (draw.Below(3)) {
            case 0:
                data[at] = static_cast<uint8_t>(draw.Below(256));
                break;
            case 1:
                // Cuts one to six bytes, fewer when the end of the data comes first.
                data.erase(
                    data.begin() + static_cast<ptrdiff_t>(at),
                    data.begin() + static_cast<ptrdiff_t>(std::min(data.size(), at + 1 + draw.Below(6))));
                break;
            default:
                data.insert(data.begin() + static_cast<ptrdiff_t>(at), static_cast<uint8_t>(draw.Below(256)));
                break;
        }
    }
}

// Out of twelve: one small negative number, one of each int limit, three zeros and six ordinary
// occurrences, which mostly lie within 1 to 5 and now and then reach 40, beyond what many levels
// hold.
int DrawCounter(CDraw& draw) {
    switch (draw.Below(12)) {
        case 0:
            return -1 - draw.Below(3);
        case 1:
            return INT_MAX;
        case 2:
            return INT_MIN;
        case 3:
        case 4:
        case 5:
            return 0;
        default:
            return 1 + draw.Below(draw.OneIn(4) ? 40 : 5);
    }
}

TEST(StructureSaverLookupTest, AnswersAsARescanningReaderOverRandomCalls) {
    CDraw draw(20240611);
    for (int round = 0; round < 600; ++round) {
        Bytes mainData = DrawLevel(draw, 0);
        // Every second round works on damaged data, so whole and broken levels get the same number
        // of calls.
        if (round % 2 == 1)
            Damage(draw, mainData);
        CRefPtr<IStructureSaver> opened = Open(SavedStream(mainData));
        auto* saver = static_cast<CStructureSaver2*>(opened.Get());
        CRescanningReader reference(mainData);
        // Follows how many levels are open below the root, for deciding when to leave one.
        int depth = 0;
        for (int call = 0; call < 300; ++call) {
            const uint8_t id = DrawId(draw);
            SCOPED_TRACE(testing::Message() << "round " << round << ", call " << call << ", id " << int(id));
            switch (draw.Below(9)) {
                case 0:
                case 1: {
                    const int counter = DrawCounter(draw);
                    saver->SetChunkCounter(counter);
                    reference.SetChunkCounter(counter);
                    break;
                }
                case 2:
                case 3: {
                    const int length = draw.OneIn(6) ? 0 : 1 + draw.Below(8);
                    uint8_t ours[8], theirs[8];
                    // Both buffers start with the same filler and are compared over all eight
                    // bytes, so a write past the asked length shows as well.
                    std::memset(ours, 0xCD, sizeof(ours));
                    std::memset(theirs, 0xCD, sizeof(theirs));
                    const bool withField = !draw.OneIn(8);
                    ASSERT_EQ(saver->DataChunk(id, withField ? ours : nullptr, length),
                              reference.DataChunk(id, withField ? theirs : nullptr, length));
                    ASSERT_EQ(Bytes(ours, ours + 8), Bytes(theirs, theirs + 8));
                    break;
                }
                case 4: {
                    const bool entered = saver->StartChunk(id);
                    ASSERT_EQ(entered, reference.StartChunk(id));
                    depth += entered ? 1 : 0;
                    break;
                }
                case 5:
                    // Left early more often than entered, so walks stay near the top.
                    if (depth > 0 || draw.OneIn(4)) {
                        // At depth 0 this runs in one case of four and checks that closing the
                        // root changes nothing.
                        saver->FinishChunk();
                        reference.FinishChunk();
                        depth = std::max(depth - 1, 0);
                    }
                    break;
                case 6:
                    ASSERT_EQ(saver->CountChunks(id), reference.CountChunks(id));
                    break;
                case 7:
                    // Only the length is compared here; that asking moves nothing shows in the
                    // later lookups, which would then drift apart.
                    ASSERT_EQ(saver->GetChunkLength(id), reference.GetChunkLength(id));
                    break;
                default: {
                    CRefPtr<IDataStream> target = new CMemFileStream;
                    saver->DataChunkStream(target);
                    ASSERT_EQ(StreamBytes(target), reference.DataChunkStream());
                    break;
                }
            }
        }
        // However the levels were looked into, none was read again and
        // again from its start.
        EXPECT_LE(saver->GetHeadersScanned(), reference.headersAllowed) << "round " << round;
    }
}

// A commands history's list: per segment its number, then a chunk of its
// commands, each element a chunk of its own.
constexpr int SEGMENTS = 3000;
// Ids only have to differ among the chunks of one level, so LIST, SEGMENT, COMMAND and
// COMMAND_VALUE can all be 1.
constexpr ChunkID LIST = 1;
constexpr ChunkID SEGMENT = 1;
constexpr ChunkID SEGMENT_COMMANDS = 2;
constexpr ChunkID COMMAND = 1;
constexpr ChunkID COMMAND_VALUE = 1;

// Gives 0 to 3 commands, so every fourth segment has an empty command chunk.
int CommandsOf(int segment) { return segment % 4; }
int32_t CommandValue(int segment, int command) { return segment * 10 + command; }

Bytes SaveHistoryList(int64_t& chunks) {
    // Counts every chunk written in the main data, starting with the list itself. 3000 segments
    // have 4500 commands, which makes 1 + 6000 + 9000 = 15001 chunks and a limit of 45003 headers
    // in the test below.
    chunks = 1;
    return Save([&](IStructureSaver* saver) {
        ASSERT_TRUE(saver->StartChunk(LIST));
        for (int32_t segment = 0; segment < SEGMENTS; ++segment) {
            saver->DataChunk(SEGMENT, &segment, sizeof(segment));
            saver->StartChunk(SEGMENT_COMMANDS);
            for (int command = 0; command < CommandsOf(segment); ++command) {
                saver->StartChunk(COMMAND);
                int32_t value = CommandValue(segment, command);
                saver->DataChunk(COMMAND_VALUE, &value, sizeof(value));
                saver->FinishChunk();
            }
            saver->FinishChunk();
            chunks += 2 + 2 * CommandsOf(segment);
        }
        saver->FinishChunk();
    });
}

TEST(StructureSaverLookupTest, WalksALongListOfAlternatingIdsWithoutRescanningIt) {
    int64_t chunks = 0;
    const Bytes saved = SaveHistoryList(chunks);
    // How segment i's two chunks are asked for.
    enum class EWalk { BY_OCCURRENCE, BY_OCCURRENCE_COMMANDS_FIRST, IN_READING_ORDER };
    for (const EWalk walk :
         {EWalk::BY_OCCURRENCE, EWalk::BY_OCCURRENCE_COMMANDS_FIRST, EWalk::IN_READING_ORDER}) {
        SCOPED_TRACE(static_cast<int>(walk));
        CRefPtr<IStructureSaver> opened = Open(saved);
        auto* saver = static_cast<CStructureSaver2*>(opened.Get());
        ASSERT_TRUE(saver->StartChunk(LIST));
        ASSERT_EQ(saver->CountChunks(SEGMENT), SEGMENTS);
        for (int i = 1; i <= SEGMENTS; ++i) {
            // Counter 0 follows the order of storage, each lookup going on behind the last. The
            // numbered walks switch ids each time, so they cannot use the last find and need an
            // index to avoid rescanning.
            const int counter = walk == EWalk::IN_READING_ORDER ? 0 : i;
            int32_t segment = -1;
            if (walk != EWalk::BY_OCCURRENCE_COMMANDS_FIRST) {
                saver->SetChunkCounter(counter);
                // Must not move the place: with counter 0, a second find of the same id would go
                // back to the first segment, and the read below would give 0 each time.
                ASSERT_EQ(saver->GetChunkLength(SEGMENT), 4);
                ASSERT_TRUE(saver->DataChunk(SEGMENT, &segment, sizeof(segment)));
                ASSERT_EQ(segment, i - 1);
            }
            saver->SetChunkCounter(counter);
            ASSERT_TRUE(saver->StartChunk(SEGMENT_COMMANDS)) << i;
            const int commands = saver->CountChunks(COMMAND);
            ASSERT_EQ(commands, CommandsOf(i - 1));
            for (int k = 1; k <= commands; ++k) {
                // The counter belongs to the level just entered; the list's own counter is
                // untouched by it.
                saver->SetChunkCounter(k);
                ASSERT_TRUE(saver->StartChunk(COMMAND));
                int32_t value = -1;
                EXPECT_TRUE(saver->DataChunk(COMMAND_VALUE, &value, sizeof(value)));
                EXPECT_EQ(value, CommandValue(i - 1, k - 1));
                saver->FinishChunk();
            }
            saver->FinishChunk();
            // Here the number is read after the commands although it is stored before them, so
            // every pair is looked up backwards.
            if (walk == EWalk::BY_OCCURRENCE_COMMANDS_FIRST) {
                saver->SetChunkCounter(counter);
                ASSERT_TRUE(saver->DataChunk(SEGMENT, &segment, sizeof(segment)));
                ASSERT_EQ(segment, i - 1);
            }
        }
        // Past the last segment nothing more is found.
        saver->SetChunkCounter(SEGMENTS + 1);
        EXPECT_FALSE(saver->StartChunk(SEGMENT_COMMANDS));
        // Counter 0 with nothing found last starts over at the first.
        saver->SetChunkCounter(0);
        int32_t first = -1;
        EXPECT_TRUE(saver->DataChunk(SEGMENT, &first, sizeof(first)));
        EXPECT_EQ(first, 0);
        saver->FinishChunk();
        // Counted, read in order, indexed: at most three readings of each
        // header, where rescanning the list for every lookup reads millions.
        EXPECT_LE(saver->GetHeadersScanned(), 3 * chunks);
    }
}

}  // namespace
