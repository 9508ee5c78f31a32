/*
 * Checks the structure saver as a whole: the exact bytes it writes, chunk lookups, object
 * references, damaged or cut streams, progress reports and embedded streams. Most tests write
 * through Save and read through Open, with the fixture's factory wherever objects are re-created.
 * The small classes below stand for saved objects: CNode holds a value and two references and
 * counts its Serialize calls, CSlotNode reuses one address, CMaker creates an object during
 * saving, and CStranger is not registered. References go through SerializeReference, which serves
 * both directions.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstring>
#include <string>

#include "kavio/IProgressHook.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/SaverTestSupport.h"

namespace {

// This value appears byte by byte in the expected object table further down, so the two have to
// change together.
constexpr int CLASS_ID_NODE = 0x7E570101;
constexpr int CLASS_ID_SLOT_NODE = 0x7E570102;
constexpr int CLASS_ID_MAKER = 0x7E570103;

void SerializeReference(IStructureSaver* saver, ChunkID id, CRefPtr<IRefCount>& reference) {
    // When reading, a chunk that is not there leaves the reference as it was. A stored null is
    // different: its chunk exists, and LoadObject then sets the reference to null.
    if (!saver->StartChunk(id))
        return;
    if (saver->IsReading())
        reference = saver->LoadObject();
    else
        saver->StoreObject(reference);
    saver->FinishChunk();
}

// A value and two references: enough for shared objects and invalid ones.
class CNode : public CTRefCount<IRefCount> {
public:
    int Serialize(IStructureSaver* saver) override {
        // Lets the tests prove that an object's data is read once, however many references lead to
        // it.
        ++serializeCalls;
        // One call serves both directions, as the saver's mode decides whether value is the source
        // or the target. Reading sets it to 0 when the chunk is absent.
        saver->DataChunk(1, &value, sizeof(value));
        SerializeReference(saver, 2, left);
        SerializeReference(saver, 3, right);
        return 0;
    }

    int value = 0;
    CRefPtr<IRefCount> left, right;
    int serializeCalls = 0;

protected:
    void ClearContents() override {
        value = 0;
        // Gives up both references, so a cleared node keeps no other object alive.
        left.Reset();
        right.Reset();
    }
};

// Gives null both for a null pointer and for another class, so one check against null covers the
// two.
CNode* AsNode(IRefCount* object) { return dynamic_cast<CNode*>(object); }

// A node that takes the one slot of memory whenever the slot is free, so that
// a node created after another was freed has the freed one's address.
class CSlotNode : public CNode {
public:
    static void* operator new(size_t size) {
        // A node larger than the slot would go to the heap, and the test that needs a reused
        // address would then prove nothing.
        if (size <= sizeof(slot) && !slotTaken) {
            slotTaken = true;
            return slot;
        }
        return ::operator new(size);
    }
    static void operator delete(void* block) {
        // The address alone tells where the block came from, so nodes from the slot and from the
        // heap can be deleted in any order.
        if (block == slot)
            slotTaken = false;
        else
            ::operator delete(block);
    }

private:
    // The buffer holds whole objects, so it needs the alignment that operator new promises.
    alignas(std::max_align_t) static inline unsigned char slot[256];
    static inline bool slotTaken = false;
};

// Makes a new node while it is written, and references it.
class CMaker : public CTRefCount<IRefCount> {
public:
    int Serialize(IStructureSaver* saver) override {
        if (!saver->IsReading()) {
            // Created only once the saver has reached this object, after earlier objects may have
            // been released. When reading, made comes from the stream instead.
            made = new CSlotNode;
            AsNode(made)->value = 2;
        }
        SerializeReference(saver, 1, made);
        return 0;
    }

    CRefPtr<IRefCount> made;
};

// Saved, but known to no factory.
class CStranger : public CTRefCount<IRefCount> {};

class StructureSaverTest : public ::testing::Test {
protected:
    StructureSaverTest() {
        factory.RegisterType<CNode>(CLASS_ID_NODE);
        factory.RegisterType<CSlotNode>(CLASS_ID_SLOT_NODE);
        factory.RegisterType<CMaker>(CLASS_ID_MAKER);
    }

    CBasicObjectFactory factory;
};

TEST_F(StructureSaverTest, GoldenBytes) {
    // A saver with nothing in it still writes three top-level chunks: 1 the main data, 0 the
    // object table and 2 the object data, each with length 0.
    EXPECT_EQ(Save([](IStructureSaver*) {}), (Bytes{0x01, 0x00, 0x00, 0x00, 0x02, 0x00}));

    EXPECT_EQ(Save([](IStructureSaver* saver) {
                  int seven = 7;
                  // Lengths are stored doubled. Chunk 1 takes 2 + 4 bytes, so chunk 3 states 6 as
                  // 0x0C, and the main data holds 2 + 6 bytes and states 8 as 0x10.
                  saver->StartChunk(3);
                  saver->DataChunk(1, &seven, 4);
                  saver->FinishChunk();
              }),
              (Bytes{0x01, 0x10, 0x03, 0x0C, 0x01, 0x08, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00}));

    // 127 data bytes still take the one-byte length, 128 the four-byte one.
    const Bytes filler(128, 0xEE);
    const Bytes short127 =
        Save([&](IStructureSaver* saver) { saver->DataChunk(9, (void*)filler.data(), 127); });
    // The main data is 2 + 127 = 129 bytes and needs the long form, 129 * 2 + 1 = 0x0103 with the
    // low byte first. The inner chunk keeps the short one, 127 * 2 = 0xFE.
    EXPECT_EQ(Bytes(short127.begin(), short127.begin() + 7),
              (Bytes{0x01, 0x03, 0x01, 0x00, 0x00, 0x09, 0xFE}));
    // The long header of the main data, the short one inside it, the bytes, and two empty chunks
    // of two bytes each.
    EXPECT_EQ(short127.size(), 5u + 2 + 127 + 4);
    const Bytes long128 =
        Save([&](IStructureSaver* saver) { saver->DataChunk(9, (void*)filler.data(), 128); });
    // Now both headers are long: 128 * 2 + 1 = 0x0101 inside, and (5 + 128) * 2 + 1 = 0x010B
    // around it.
    EXPECT_EQ(Bytes(long128.begin(), long128.begin() + 10),
              (Bytes{0x01, 0x0B, 0x01, 0x00, 0x00, 0x09, 0x01, 0x01, 0x00, 0x00}));
}

TEST_F(StructureSaverTest, GoldenObjectTable) {
    CRefPtr<IRefCount> node = new CNode;
    AsNode(node)->value = 0x44332211;
    const Bytes saved = Save([&](IStructureSaver* saver) { SerializeReference(saver, 1, node); }, &factory);
    // A table record takes nine bytes, 4 + 4 + 1, stated as 0x12. The node's three chunks of six
    // bytes make 18, stated as 0x24. Its null references are stored as id 0, which no object may
    // therefore use.
    const Bytes expected = Concat({
        // Main data: chunk 1 holding the reference, object 1.
        {0x01, 0x0C, 0x01, 0x08, 0x01, 0x00, 0x00, 0x00},
        // Object table: class identifier, object id 1, valid.
        {0x00, 0x12, 0x01, 0x01, 0x57, 0x7E, 0x01, 0x00, 0x00, 0x00, 0x01},
        // Object data: chunk 1 { chunk 0 id, chunk 1 { the node's chunks } }.
        {0x02, 0x38, 0x01, 0x34, 0x00, 0x08, 0x01, 0x00, 0x00, 0x00, 0x01, 0x24},
        {0x01, 0x08, 0x11, 0x22, 0x33, 0x44, 0x02, 0x08, 0x00, 0x00, 0x00, 0x00, 0x03, 0x08, 0x00, 0x00, 0x00,
         0x00},
    });
    EXPECT_EQ(saved, expected);
}

TEST_F(StructureSaverTest, NestedChunksRoundTrip) {
    // Longer than 127 bytes, so a chunk with the long header sits among short ones and has to be
    // stepped over properly.
    const std::string text(300, 'q');
    const Bytes saved = Save([&](IStructureSaver* saver) {
        int number = 11;
        saver->StartChunk(1);
        saver->DataChunk(1, (void*)text.data(), static_cast<int>(text.size()));
        saver->StartChunk(2);
        for (int i = 0; i < 3; ++i) {
            saver->StartChunk(1);
            saver->DataChunk(4, &i, sizeof(i));
            saver->FinishChunk();
        }
        // Counting also works on the chunk that is still being written.
        EXPECT_EQ(saver->CountChunks(1), 3);
        saver->FinishChunk();
        saver->StartChunk(3);  // empty
        saver->FinishChunk();
        saver->FinishChunk();
        saver->DataChunk(2, &number, sizeof(number));
    });

    CRefPtr<IStructureSaver> saver = Open(saved);
    EXPECT_TRUE(saver->IsReading());
    int number = 0;
    // Read before chunk 1 although stored after it; the next lookup has to wrap around to the
    // start of the level.
    EXPECT_TRUE(saver->DataChunk(2, &number, sizeof(number)));
    EXPECT_EQ(number, 11);
    ASSERT_TRUE(saver->StartChunk(1));
    ASSERT_TRUE(saver->StartChunk(2));
    ASSERT_EQ(saver->CountChunks(1), 3);
    for (int i = 1; i <= 3; ++i) {
        // Occurrences are numbered from 1, while the stored elements run from 0.
        saver->SetChunkCounter(i);
        ASSERT_TRUE(saver->StartChunk(1));
        int element = -1;
        EXPECT_TRUE(saver->DataChunk(4, &element, sizeof(element)));
        EXPECT_EQ(element, i - 1);
        saver->FinishChunk();
    }
    saver->FinishChunk();
    EXPECT_TRUE(saver->StartChunk(3));
    // An empty chunk can be entered like any other; there is just nothing in it.
    EXPECT_EQ(saver->CountChunks(1), 0);
    saver->FinishChunk();
    std::string back(300, '\0');
    EXPECT_TRUE(saver->DataChunk(1, back.data(), 300));
    EXPECT_EQ(back, text);
    saver->FinishChunk();
    // Closing more than was opened leaves the root in place.
    saver->FinishChunk();
    EXPECT_TRUE(saver->StartChunk(1));
}

TEST_F(StructureSaverTest, LookupsInAndOutOfOrder) {
    // Root level: ids 5, 7, 5, 5, 9 holding the values 1 to 5.
    const Bytes saved = Save([](IStructureSaver* saver) {
        // Each value is the chunk's place in the list, so the value read tells which occurrence
        // was found. In the third case 7 is found second, and 5 is then found at place 3 and not
        // at 1.
        const ChunkID ids[] = {5, 7, 5, 5, 9};
        for (uint8_t value = 1; value <= 5; ++value)
            saver->DataChunk(ids[value - 1], &value, 1);
    });
    struct SLookup {
        int counter;
        ChunkID id;
        int value;  // 0: not found
    };
    const std::vector<std::vector<SLookup>> cases = {
        {{0, 5, 1}, {0, 5, 1}},             // counter 0 twice: the first both times
        {{1, 5, 1}, {2, 5, 3}, {3, 5, 4}},  // by occurrence
        {{0, 7, 2}, {0, 5, 3}},             // counter 0 goes on past the last found
        {{0, 5, 1}, {1, 5, 3}},             // counter 1 after a counter-0 find of the id
        {{0, 9, 5}, {0, 5, 1}},             // nothing after: back to the first
        {{3, 5, 4}, {1, 5, 1}, {2, 7, 0}},  // backwards, and a missing occurrence
        {{4, 5, 0}, {0, 9, 5}, {0, 6, 0}},
    };
    for (size_t c = 0; c < cases.size(); ++c) {
        // Every case gets a new saver, since lookups depend on what was found before.
        CRefPtr<IStructureSaver> saver = Open(saved);
        for (const SLookup& lookup : cases[c]) {
            SCOPED_TRACE(testing::Message()
                         << "case " << c << ", id " << int(lookup.id) << " counter " << lookup.counter);
            saver->SetChunkCounter(lookup.counter);
            // Asking for the length finds the same chunk and moves nothing.
            EXPECT_EQ(saver->GetChunkLength(lookup.id), lookup.value != 0 ? 1 : -1);
            // Starts as neither 0 nor a stored value: a miss must overwrite it with 0, the same
            // number that the table uses for not found.
            uint8_t value = 0xFF;
            EXPECT_EQ(saver->DataChunk(lookup.id, &value, 1), lookup.value != 0);
            EXPECT_EQ(value, lookup.value);
        }
    }
    CRefPtr<IStructureSaver> saver = Open(saved);
    EXPECT_EQ(saver->CountChunks(5), 3);
    EXPECT_EQ(saver->CountChunks(255), 0);
    char field[10];
    std::memset(field, 'x', sizeof(field));
    // A miss also clears all ten bytes, so no x may remain.
    EXPECT_FALSE(saver->DataChunk(8, field, sizeof(field)));
    EXPECT_EQ(std::string(field, 10), std::string(10, '\0'));
    EXPECT_FALSE(saver->StartChunk(8));

    // Lengths as stored, whatever the caller would ask for.
    const Bytes lengths = Save([](IStructureSaver* writer) {
        char bytes[300] = {};
        writer->DataChunk(1, bytes, 0);
        writer->DataChunk(2, bytes, 300);
        // While writing there is no lookup to answer, even for a chunk just written.
        EXPECT_EQ(writer->GetChunkLength(2), -1);
    });
    saver = Open(lengths);
    // A chunk without data has length 0, which keeps it apart from a chunk that does not exist,
    // reported as -1.
    EXPECT_EQ(saver->GetChunkLength(1), 0);
    EXPECT_EQ(saver->GetChunkLength(2), 300);
    EXPECT_EQ(saver->GetChunkLength(3), -1);
}

TEST_F(StructureSaverTest, ObjectGraphs) {
    CRefPtr<IRefCount> root = new CNode, shared = new CNode, stranger = new CStranger;
    CRefPtr<IRefCount> invalid;
    {
        // The owner's end makes the node invalid, while the plain reference taken before keeps its
        // memory alive.
        COwnerPtr<IRefCount> owner = new CNode;
        invalid = owner.Get();
    }
    ASSERT_EQ(invalid->IsValid(), 0);
    AsNode(invalid)->value = 42;  // an invalid shell still works
    AsNode(root)->value = 1;
    AsNode(shared)->value = 2;
    AsNode(root)->left = shared;
    AsNode(root)->right = new CNode;
    // shared is now reached from the root, from the root's right node and from its own chunk:
    // three references that must load as one object.
    AsNode(AsNode(root)->right)->left = shared;
    AsNode(AsNode(root)->right)->right = invalid;
    AsNode(shared)->left = stranger;

    const Bytes saved = Save(
        [&](IStructureSaver* saver) {
            SerializeReference(saver, 1, root);
            SerializeReference(saver, 2, shared);
            CRefPtr<IRefCount> none;
            SerializeReference(saver, 3, none);
        },
        &factory);

    // none starts out with a node, so that loading a stored null has something to replace.
    CRefPtr<IRefCount> loaded, loadedShared, none = new CNode;
    {
        CRefPtr<IStructureSaver> saver = Open(saved, &factory);
        // Loaded before the root that was saved first, which checks that sharing does not depend
        // on the order of loading.
        SerializeReference(saver, 2, loadedShared);
        SerializeReference(saver, 1, loaded);
        SerializeReference(saver, 3, none);
    }
    ASSERT_NE(AsNode(loaded), nullptr);
    EXPECT_EQ(none.Get(), nullptr);
    EXPECT_EQ(AsNode(loaded)->value, 1);
    // A new node starts at 0 calls, so 1 means that its data was read and not read again for
    // another reference.
    EXPECT_EQ(AsNode(loaded)->serializeCalls, 1);
    CNode* right = AsNode(AsNode(loaded)->right);
    ASSERT_NE(right, nullptr);
    // One object, however often it is referenced.
    EXPECT_EQ(AsNode(loaded)->left.Get(), loadedShared.Get());
    EXPECT_EQ(right->left.Get(), loadedShared.Get());
    EXPECT_EQ(AsNode(loadedShared)->value, 2);
    EXPECT_EQ(AsNode(loadedShared)->serializeCalls, 1);
    // A class the factory does not know loads as null.
    EXPECT_EQ(AsNode(loadedShared)->left.Get(), nullptr);
    // Re-created invalid, its data still read.
    CNode* loadedInvalid = AsNode(right->right);
    ASSERT_NE(loadedInvalid, nullptr);
    // Validity is kept in the object table, apart from the data, so both must come back
    // independently.
    EXPECT_EQ(loadedInvalid->IsValid(), 0);
    EXPECT_EQ(loadedInvalid->value, 42);
    EXPECT_EQ(loadedInvalid->serializeCalls, 1);
}

// If the saver only remembered addresses, the first node would be freed after the callback and
// CMaker's new node would get the same slot. It would then be taken for the object already stored,
// and both references would load as the node with value 1.
TEST_F(StructureSaverTest, AnObjectMadeWhileSavingIsNotTakenForAFreedOne) {
    CRefPtr<IRefCount> maker = new CMaker;
    const Bytes saved = Save(
        [&](IStructureSaver* saver) {
            // Held by the saver alone once stored.
            CRefPtr<IRefCount> passing = new CSlotNode;
            AsNode(passing)->value = 1;
            SerializeReference(saver, 1, passing);
            SerializeReference(saver, 2, maker);
        },
        &factory);

    CRefPtr<IStructureSaver> saver = Open(saved, &factory);
    CRefPtr<IRefCount> passing, loadedMaker;
    SerializeReference(saver, 1, passing);
    SerializeReference(saver, 2, loadedMaker);
    ASSERT_NE(AsNode(passing), nullptr);
    EXPECT_EQ(AsNode(passing)->value, 1);
    auto* loaded = dynamic_cast<CMaker*>(loadedMaker.Get());
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(AsNode(loaded->made), nullptr);
    // Two different objects are expected although they may have shared one address while saving.
    EXPECT_NE(loaded->made.Get(), passing.Get());
    EXPECT_EQ(AsNode(loaded->made)->value, 2);
}

TEST_F(StructureSaverTest, NoStreamReadsAndWritesNothing) {
    for (const int mode : {SSM_READ, SSM_WRITE}) {
        SCOPED_TRACE(mode);
        CRefPtr<IRefCount> node = new CNode;
        {
            // With no stream, both modes must cope with a whole life of the saver, its destruction
            // included, which is why the block ends before the check.
            CRefPtr<IStructureSaver> saver = new CStructureSaver2(nullptr, mode, nullptr, &factory, nullptr);
            SerializeReference(saver, 1, node);
        }
        // Nothing is asked of the objects either.
        EXPECT_EQ(AsNode(node)->serializeCalls, 0);
    }
}

TEST_F(StructureSaverTest, RefusesChunksLongerThanAHeaderStates) {
    // Refused before any room is made for the bytes, so none need exist.
    const Bytes saved = Save([](IStructureSaver* saver) {
        // The longest length a header can state is 31 bits, which is INT_MAX.
        int seven = 7;
        // The main data holding it would pass the longest length.
        EXPECT_FALSE(saver->DataChunk(4, nullptr, INT_MAX));
        ASSERT_TRUE(saver->StartChunk(3));
        // Would fit into chunk 3 by itself: INT_MAX - 8 plus a header of 5 is INT_MAX - 3. With
        // the header of chunk 3 the main data would reach INT_MAX + 2, so the enclosing chunks
        // have to be counted too.
        EXPECT_FALSE(saver->DataChunk(2, nullptr, INT_MAX - 8));
        EXPECT_TRUE(saver->DataChunk(1, &seven, 4));
        saver->FinishChunk();
    });
    // The refused chunks left no trace: neither a header nor a changed length of a parent.
    EXPECT_EQ(saved,
              (Bytes{0x01, 0x10, 0x03, 0x0C, 0x01, 0x08, 0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00}));
}

TEST_F(StructureSaverTest, TruncatedStreamsLoadWhatIsWhole) {
    CRefPtr<IRefCount> root = new CNode;
    AsNode(root)->left = new CNode;
    AsNode(root)->value = 5;
    const Bytes saved = Save(
        [&](IStructureSaver* saver) {
            SerializeReference(saver, 1, root);
            saver->DataChunk(2, &AsNode(root)->value, 4);
        },
        &factory);
    // Tries every possible cut, from an empty stream to one that lacks only its last byte.
    for (size_t length = 0; length < saved.size(); ++length) {
        SCOPED_TRACE(testing::Message() << "cut at " << length);
        CRefPtr<IStructureSaver> saver = Open(Bytes(saved.begin(), saved.begin() + length), &factory);
        CRefPtr<IRefCount> loaded;
        SerializeReference(saver, 1, loaded);
        int value = -1;
        // The main data comes first: it is whole or missing.
        const bool mainWhole = saver->DataChunk(2, &value, 4);
        // A failed DataChunk clears the field, so the -1 must be gone in either case.
        EXPECT_EQ(value, mainWhole ? 5 : 0);
        EXPECT_EQ(saver->HasMainData(), mainWhole);
        if (loaded) {
            EXPECT_EQ(AsNode(loaded)->value, 0);  // the object data, written last, was cut
        }
    }
}

TEST_F(StructureSaverTest, DamagedStreams) {
    // One record of the object table: class, object id 1, and 1 for valid.
    const Bytes nodeRecord = Concat({Int32(CLASS_ID_NODE), Int32(1), {1}});
    const struct {
        const char* what;
        Bytes stream;
        std::function<void(IStructureSaver*)> check;
    } cases[] = {
        {"a data chunk shorter than its field gives what it holds", SavedStream(Chunk(3, {0xAA, 0xBB})),
         [](IStructureSaver* saver) {
             uint8_t field[4] = {1, 1, 1, 1};
             EXPECT_TRUE(saver->DataChunk(3, field, 4));
             EXPECT_EQ(Bytes(field, field + 4), (Bytes{0xAA, 0xBB, 0, 0}));
         }},
        {"a length past the parent ends the chunks", SavedStream({0x05, 0x7F, 0x01, 0x02}),
         [](IStructureSaver* saver) {
             uint8_t field = 1;
             EXPECT_FALSE(saver->DataChunk(5, &field, 1));
             EXPECT_EQ(saver->CountChunks(5), 0);
         }},
        {"a long header cut by its parent", SavedStream({0x05, 0x01}),
         [](IStructureSaver* saver) { EXPECT_FALSE(saver->StartChunk(5)); }},
        {"a top-level length past the stream", Concat({{0x01, 0xFF, 0xFF, 0xFF, 0xFF}, Chunk(0, nodeRecord)}),
         [](IStructureSaver* saver) { EXPECT_EQ(saver->CountChunks(0), 0); }},
        {"a partial object-table record is left",
         SavedStream(Chunk(1, Int32(1)), Concat({nodeRecord, {7, 7}})),
         [](IStructureSaver* saver) {
             // The two bytes behind the full record are too few for another one and are ignored,
             // and id 1 still resolves.
             ASSERT_TRUE(saver->StartChunk(1));
             EXPECT_NE(AsNode(saver->LoadObject()), nullptr);
         }},
        {"an id not in the table", SavedStream(Chunk(1, Int32(99)), nodeRecord),
         [](IStructureSaver* saver) {
             ASSERT_TRUE(saver->StartChunk(1));
             EXPECT_EQ(saver->LoadObject(), nullptr);
         }},
        {"a reference shorter than an id", SavedStream(Chunk(1, {1, 0}), nodeRecord),
         [](IStructureSaver* saver) {
             // Filled up with zeros the two bytes would read as id 1, which the table does hold,
             // so a short reference has to be turned down by its length.
             ASSERT_TRUE(saver->StartChunk(1));
             EXPECT_EQ(saver->LoadObject(), nullptr);
         }},
        {"an object's data of the wrong shape",
         SavedStream(Chunk(1, Int32(1)), nodeRecord,
                     Chunk(1, Concat({Chunk(0, Int32(1)), Chunk(1, {0x01, 0x03})}))),
         [](IStructureSaver* saver) {
             ASSERT_TRUE(saver->StartChunk(1));
             CNode* node = AsNode(saver->LoadObject());
             ASSERT_NE(node, nullptr);
             // The object is still created and asked to read once. Its data ends in a header that
             // announces four length bytes and has one, so no chunk is found and value becomes 0.
             EXPECT_EQ(node->serializeCalls, 1);
             EXPECT_EQ(node->value, 0);
         }},
        {"a stream size larger than its bytes",
         SavedStream(Chunk(4, Concat({Chunk(1, Int32(0x7FFFFFFF)), Chunk(2, {'x', 'y', 'z'})}))),
         [](IStructureSaver* saver) {
             ASSERT_TRUE(saver->StartChunk(4));
             CRefPtr<IDataStream> target = new CMemFileStream;
             // The stated size is nearly 2 GiB, but only the three bytes in the chunk may be
             // written.
             saver->DataChunkStream(target);
             EXPECT_EQ(StreamBytes(target), (Bytes{'x', 'y', 'z'}));
         }},
        {"no chunks at all", {}, [](IStructureSaver* saver) { EXPECT_EQ(saver->CountChunks(1), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The saver is a temporary that lives until the check returns, so objects and chunks can
        // be used throughout it.
        c.check(Open(c.stream, &factory));
    }
}

// A memory stream that counts what is read from it.
class CReadCountingStream : public CMemFileStream {
public:
    int Read(void* dst, int length) override {
        ++reads;
        const int read = CMemFileStream::Read(dst, length);
        // Adds what was really delivered and not what was asked for, as a read near the end can be
        // shorter.
        bytesRead += read;
        return read;
    }

    int64_t reads = 0;
    int64_t bytesRead = 0;
};

TEST_F(StructureSaverTest, LoadingReadsTheStreamOnce) {
    // 4 MiB of empty chunks before the main data, as a hostile file may hold:
    // the headers are walked once, in blocks, not once per chunk looked for.
    constexpr size_t FILLER = 4 << 20;
    // Two zero bytes are one empty chunk, so each filler holds over two million headers. The main
    // data follows the first one and the other two chunks come after it.
    const Bytes saved = Concat(
        {Bytes(FILLER, 0), Chunk(1, Chunk(3, Int32(77))), Chunk(2, {}), Chunk(0, {}), Bytes(FILLER, 0)});
    CRefPtr<CReadCountingStream> stream = new CReadCountingStream;
    stream->Write(saved.data(), static_cast<int>(saved.size()));
    stream->Seek(0, SEEK_ORIGIN_BASE);
    CRefPtr<IStructureSaver> saver = new CStructureSaver2(stream, SSM_READ, nullptr, &factory, nullptr);
    int value = 0;
    EXPECT_TRUE(saver->DataChunk(3, &value, 4));
    EXPECT_EQ(value, 77);
    // The filler before the three chunks once, the chunks themselves twice
    // (walked, then taken); the filler after them not at all.
    EXPECT_LE(stream->bytesRead, static_cast<int64_t>(FILLER + 2 * 64 * 1024));
    // 4 MiB in blocks of 64 KiB are 64 reads, and 8 more are allowed for the chunks themselves. A
    // read per header would go far beyond that.
    EXPECT_LE(stream->reads, static_cast<int64_t>(FILLER / (64 * 1024) + 8));
}

class CCountingHook : public CTRefCount<IProgressHook> {
public:
    void SetNumSteps(int steps, float fraction) override {
        // The parameters hide the fields of the same name, so this-> is needed to store them.
        this->steps = steps;
        this->fraction = fraction;
    }
    void Step() override { ++stepped; }
    void ApplyFont() override {}
    void SetStep(int) override {}
    int GetStep() override { return stepped; }

    int steps = 0;
    float fraction = 0;
    int stepped = 0;
};

TEST_F(StructureSaverTest, ReportsLoadingProgress) {
    CRefPtr<IRefCount> first = new CNode, second = new CNode;
    const Bytes saved = Save(
        [&](IStructureSaver* saver) {
            SerializeReference(saver, 1, first);
            SerializeReference(saver, 2, second);
        },
        &factory);

    CDebugOutputCapture output;
    CRefPtr<CCountingHook> hook = new CCountingHook;
    // Nobody looks anything up and the saver is dropped at once, so loading and its reports must
    // not wait for a first lookup.
    Open(saved, &factory, hook);
    // One step more than there are objects; the empty stream below gives 0 + 1.
    EXPECT_EQ(hook->steps, 3);
    EXPECT_EQ(hook->fraction, 0.75f);
    EXPECT_EQ(hook->stepped, 3);
    EXPECT_EQ(output.Text(), "**************** ===> Loading 2 objects <=== ****************\n");

    // No objects: no line, one step.
    output.Clear();
    // A second hook, because the first one still holds its counts.
    CRefPtr<CCountingHook> quiet = new CCountingHook;
    Open(Save([](IStructureSaver*) {}), &factory, quiet);
    EXPECT_EQ(quiet->steps, 1);
    EXPECT_EQ(quiet->stepped, 1);
    EXPECT_EQ(output.Text(), "");
}

TEST_F(StructureSaverTest, StreamsInsideChunks) {
    CRefPtr<IDataStream> source = new CMemFileStream;
    source->Write("0123456789", 10);
    source->Seek(4, SEEK_ORIGIN_BASE);
    const Bytes saved = Save([&](IStructureSaver* saver) {
        // The stream is stored as two chunks with fixed ids, its size and its bytes, so a chunk of
        // its own keeps them apart from the caller's.
        saver->StartChunk(1);
        saver->DataChunkStream(source);
        saver->FinishChunk();
    });
    // Saving reads on from position 4 but has to put the source back there.
    EXPECT_EQ(source->GetPos(), 4);

    CRefPtr<IDataStream> target = new CMemFileStream;
    target->Write("ab", 2);
    CRefPtr<IStructureSaver> saver = Open(saved);
    ASSERT_TRUE(saver->StartChunk(1));
    saver->DataChunkStream(target);
    // The whole size from the source's position on, the rest zero; written
    // at the target's position, which stays.
    EXPECT_EQ(target->GetPos(), 2);
    // Two bytes were there before, six are left from position 4 on, and four zeros make up the
    // stored size of 10.
    const Bytes expected = {'a', 'b', '4', '5', '6', '7', '8', '9', 0, 0, 0, 0};
    EXPECT_EQ(StreamBytes(target), expected);
    saver->FinishChunk();
}

TEST_F(StructureSaverTest, GameDatabaseAndMode) {
    // Only handed through and compared, never followed, so any address that is not null will do.
    IGDB* database = reinterpret_cast<IGDB*>(0x1234);
    CRefPtr<IDataStream> stream = new CMemFileStream;
    // Mode 7 is expected to count as writing, since IsReading must be false for it.
    CRefPtr<IStructureSaver> writer = new CStructureSaver2(stream, 7, nullptr, nullptr, database);
    EXPECT_FALSE(writer->IsReading());
    EXPECT_EQ(writer->GetGDB(), database);
    // A writer has no objects to load and answers with null.
    EXPECT_EQ(writer->LoadObject(), nullptr);
}

}  // namespace
