/*
 * Exercises the functions that store values in a saved game, once as numbered binary chunks
 * through an IStructureSaver and once as named elements and attributes through an IDataTree. The
 * same function writes and reads, so a typical test saves values, compares the result with
 * hand-built bytes or XML text, then reads it back into variables that already hold something
 * else. Those old values show whether a form replaces, resizes or keeps what it finds. The tests
 * on object references also follow object lifetimes through the shared counter CCounted::nAlive,
 * and pass one factory to both saving and loading so that class IDs agree.
 */
#include "game/scenario/SerialForms.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "base/ObjectFactory.h"
#include "base/SavedReference.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace {

// Gives the characters without a terminator, since the forms store the length apart from them.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A record with both a binary and a tree form, used wherever a vector or table of records is
// tested. The defaulted comparison lets a whole container be checked in one expectation.
struct SEntry {
    int number = 0;
    std::string name;

    void Serialize(IStructureSaver* saver) {
        // The chunk numbers and their order are part of the expected bytes in the record vector
        // test, so changing them here means changing them there.
        SerializeRaw4(saver, 1, &number);
        SerializeString(saver, 2, name);
    }
    void SerializeTree(IDataTree* tree) {
        SerializeTreeInt(tree, "Number", number);
        SerializeTreeString(tree, "Name", name);
    }
    bool operator==(const SEntry&) const = default;
};

// Counts the live objects, so that a test sees which ones were released.
class CCounted : public CTRefCount<IRefCount> {
public:
    // Shared by the whole test program, so a test that checks it sets it to 0 before making
    // objects.
    static inline int nAlive = 0;
    int nValue = 0;

    // Objects that a load creates must be counted as well as those a test makes with a value,
    // hence a count in both constructors.
    CCounted() { ++nAlive; }
    explicit CCounted(int value) : nValue(value) { ++nAlive; }
    ~CCounted() override { --nAlive; }
    int Serialize(IStructureSaver* saver) override {
        SerializeRaw4(saver, 1, &nValue);
        return 0;
    }
};

// Has no relation to CCounted beyond the common base, so a holder of CCounted cannot take it.
class COther : public CTRefCount<IRefCount> {};

constexpr int CLASS_ID_COUNTED = 0x7E570001;
constexpr int CLASS_ID_OTHER = 0x7E570002;

// Builds the factory on the first call and returns the same one afterwards. It is never deleted
// here, so the pointer stays usable for the rest of the run, also after one test has added it to
// the global binding.
IObjectFactory* Factory() {
    static CBasicObjectFactory* factory = [] {
        auto* made = new CBasicObjectFactory;
        made->RegisterType<CCounted>(CLASS_ID_COUNTED);
        made->RegisterType<COther>(CLASS_ID_OTHER);
        return made;
    }();
    return factory;
}

TEST(SerialFormsTest, RawValuesAreDataChunksOfTheirSize) {
    uint8_t byte = 0xAB;
    int32_t two = 2;
    float quarter = 0.25f;
    int64_t wide = -2;
    const Bytes bytes = Save([&](IStructureSaver* saver) {
        SerializeRaw1(saver, 1, &byte);
        SerializeRaw4(saver, 2, &two);
        SerializeRaw4(saver, 3, &quarter);
        SerializeRaw8(saver, 4, &wide);
    });
    // Values lie in little-endian order: 0.25f has the bits 0x3E800000 and is stored as 00 00 80
    // 3E, and the 64-bit -2 as FE followed by seven FF.
    EXPECT_EQ(bytes, SavedStream(Concat({Chunk(1, {0xAB}), Chunk(2, Int32(2)), Chunk(3, {0, 0, 0x80, 0x3E}),
                                         Chunk(4, {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})})));

    uint8_t byteRead = 0;
    // Starts at 9 so that the zero expected at the end can only come from the read of chunk 5,
    // which was not written.
    int32_t twoRead = 0, missing = 9;
    float quarterRead = 0;
    int64_t wideRead = 0;
    CRefPtr<IStructureSaver> saver = Open(bytes);
    SerializeRaw1(saver.Get(), 1, &byteRead);
    SerializeRaw4(saver.Get(), 2, &twoRead);
    SerializeRaw4(saver.Get(), 3, &quarterRead);
    SerializeRaw8(saver.Get(), 4, &wideRead);
    SerializeRaw4(saver.Get(), 5, &missing);
    EXPECT_EQ(byteRead, 0xAB);
    EXPECT_EQ(twoRead, 2);
    EXPECT_EQ(quarterRead, 0.25f);
    EXPECT_EQ(wideRead, -2);
    // A missing data chunk reads as zero bytes.
    EXPECT_EQ(missing, 0);
}

TEST(SerialFormsTest, StringsAreALengthAndTheirCharacters) {
    // The length counts characters and not bytes, so both strings store 3 although the wide one
    // takes twice the space.
    std::string narrow = "abc";
    std::wstring wide = L"abc";
    const Bytes bytes = Save([&](IStructureSaver* saver) {
        SerializeString(saver, 1, narrow);
        SerializeWString(saver, 2, wide);
    });
    // The wide string: a length of 3 and six bytes of UTF-16.
    EXPECT_EQ(
        bytes,
        SavedStream(Concat({CountedForm(1, 3, Text("abc")), CountedForm(2, 3, {'a', 0, 'b', 0, 'c', 0})})));

    // Longer old texts show that a read shortens the string. The other two are read from chunks 3
    // and 4, which were not saved, and must keep their text, unlike the raw values, which turn to
    // zero.
    std::string narrowRead = "longer", narrowMissing = "kept";
    std::wstring wideRead = L"longer", wideMissing = L"kept";
    CRefPtr<IStructureSaver> saver = Open(bytes);
    SerializeString(saver.Get(), 1, narrowRead);
    SerializeWString(saver.Get(), 2, wideRead);
    SerializeString(saver.Get(), 3, narrowMissing);
    SerializeWString(saver.Get(), 4, wideMissing);
    EXPECT_EQ(narrowRead, "abc");
    EXPECT_EQ(wideRead, L"abc");
    EXPECT_EQ(narrowMissing, "kept");
    EXPECT_EQ(wideMissing, L"kept");
}

TEST(SerialFormsTest, RawVectorsAreACountAndOneChunkOfValues) {
    // Chunk 4 holds the count in an inner chunk 1 and the values after it in one block. For {1,
    // -1} that is a count of 2 and eight bytes; for an empty vector the count of 0 stands alone.
    const struct {
        const char* what;
        std::vector<int> values;
        Bytes form;
    } cases[] = {
        {"two values", {1, -1}, CountedForm(4, 2, Concat({Int32(1), Int32(-1)}))},
        {"none: no values chunk", {}, Chunk(4, Chunk(1, Int32(0)))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The functions take the vector by a reference they may write to, so the constant case is
        // copied first.
        std::vector<int> values = c.values;
        const Bytes bytes = Save([&](IStructureSaver* saver) { SerializeRawVector(saver, 4, values); });
        EXPECT_EQ(bytes, SavedStream(c.form));
        // The count comes from the data, not from the vector.
        std::vector<int> read = {7, 7, 7, 7, 7};
        // Five old values must become two or none, as the case says.
        SerializeRawVector(Open(bytes).Get(), 4, read);
        EXPECT_EQ(read, c.values);
        // The body form is the same without the chunk of its own.
        values = c.values;
        const Bytes body = Save([&](IStructureSaver* saver) {
            // The body functions open no chunk themselves, so the caller must start one and finish
            // it. A failed ASSERT here leaves the lambda and not the test, and the byte comparison
            // below then fails too.
            ASSERT_TRUE(saver->StartChunk(4));
            SerializeRawVectorBody(saver, values);
            saver->FinishChunk();
        });
        EXPECT_EQ(body, bytes);
    }

    // A count above the stored values gives zeros for the rest; a missing
    // vector chunk leaves the vector.
    std::vector<float> floats;
    // The count says 3 but two values are stored: 0x3F800000, which is the bits of 1.0f, and 0.
    // The third element therefore has no data and must come out as 0.0f.
    CRefPtr<IStructureSaver> saver =
        Open(SavedStream(CountedForm(4, 3, Concat({Int32(0x3F800000), Int32(0)}))));
    SerializeRawVector(saver.Get(), 4, floats);
    EXPECT_EQ(floats, (std::vector<float>{1.0f, 0.0f, 0.0f}));
    // Chunk 5 is missing, so the three elements read before must still be there.
    SerializeRawVector(saver.Get(), 5, floats);
    EXPECT_EQ(floats.size(), 3u);
}

TEST(SerialFormsTest, VectorBodiesStoreElementNAsOccurrenceNOfChunkOne) {
    std::vector<std::string> strings = {"a", "bc"};
    std::vector<SEntry> records = {{5, "x"}, {-1, ""}};
    const Bytes bytes = Save([&](IStructureSaver* saver) {
        ASSERT_TRUE(saver->StartChunk(1));
        SerializeStringVectorBody(saver, strings);
        saver->FinishChunk();
        ASSERT_TRUE(saver->StartChunk(2));
        SerializeRecordVectorBody(saver, records);
        saver->FinishChunk();
    });
    // Both elements are stored under chunk number 1; their order in the data is what tells them
    // apart, and there is no count for the vector itself.
    const Bytes stringsForm = Concat({CountedForm(1, 1, Text("a")), CountedForm(1, 2, Text("bc"))});
    // Each record sits in a chunk 1 of its own, and inside it the numbering starts again: 1 for
    // the number, 2 for the name. The empty name is still written, as a length of 0.
    const Bytes recordsForm = Concat({Chunk(1, Concat({Chunk(1, Int32(5)), CountedForm(2, 1, Text("x"))})),
                                      Chunk(1, Concat({Chunk(1, Int32(-1)), CountedForm(2, 0, {})}))});
    EXPECT_EQ(bytes, SavedStream(Concat({Chunk(1, stringsForm), Chunk(2, recordsForm)})));

    // Reading sizes each vector to the chunks found, elements beyond dropped
    // and every record fresh before it is filled.
    std::vector<std::string> stringsRead = {"old", "old", "old"};
    std::vector<SEntry> recordsRead = {{1, "old"}, {2, "old"}, {3, "old"}};
    CRefPtr<IStructureSaver> saver = Open(bytes);
    // Reading has to open the same outer chunks that writing did, because the body form looks for
    // its elements in the chunk that is open.
    ASSERT_TRUE(saver->StartChunk(1));
    SerializeStringVectorBody(saver.Get(), stringsRead);
    saver->FinishChunk();
    ASSERT_TRUE(saver->StartChunk(2));
    SerializeRecordVectorBody(saver.Get(), recordsRead);
    saver->FinishChunk();
    EXPECT_EQ(stringsRead, strings);
    EXPECT_EQ(recordsRead, records);
}

TEST(SerialFormsTest, OwningReferenceVectorsReleaseWhatTheDataDoesNotHold) {
    CCounted::nAlive = 0;
    // The owning pointers take over the new objects, so clearing the vector later is enough to
    // destroy them.
    std::vector<COwnerPtr<CCounted>> two = {new CCounted(10), new CCounted(20)};
    const Bytes bytes = Save(
        [&](IStructureSaver* saver) {
            ASSERT_TRUE(saver->StartChunk(3));
            SerializeOwnerRefVectorBody(saver, two);
            saver->FinishChunk();
        },
        Factory());
    // With the originals gone, the objects counted after the load can only be ones that the load
    // made.
    two.clear();
    ASSERT_EQ(CCounted::nAlive, 0);

    std::vector<COwnerPtr<CCounted>> five;
    for (int i = 0; i < 5; ++i)
        five.emplace_back(new CCounted(i));
    {
        // The inner block ends the reader before the objects are counted, so a reference that it
        // might hold cannot keep one alive and blur the result.
        CRefPtr<IStructureSaver> saver = Open(bytes, Factory());
        ASSERT_TRUE(saver->StartChunk(3));
        SerializeOwnerRefVectorBody(saver.Get(), five);
        saver->FinishChunk();
    }
    // The five old objects are gone, two new ones are held.
    EXPECT_EQ(CCounted::nAlive, 2);
    ASSERT_EQ(five.size(), 2u);
    EXPECT_EQ(five[0]->nValue, 10);
    EXPECT_EQ(five[1]->nValue, 20);
    // Nothing else may hold the loaded objects, so dropping the vector brings the count back to 0.
    five.clear();
    EXPECT_EQ(CCounted::nAlive, 0);
}

TEST(SerialFormsTest, ObjectReferencesReplaceTheHeldObject) {
    CCounted::nAlive = 0;
    CRefPtr<CCounted> stored = new CCounted(7);
    CRefPtr<CCounted> none;
    // Held through the common base, since the point is to store an object that the reading side,
    // which expects CCounted, has to turn down.
    CRefPtr<IRefCount> other = new COther;
    const Bytes bytes = Save(
        [&](IStructureSaver* saver) {
            SerializeObjectRef(saver, 1, stored);
            SerializeObjectRef(saver, 2, none);
            SerializeObjectRef(saver, 3, other);
        },
        Factory());
    stored.Reset();

    // Tells a null that was stored from a chunk that is absent: the first clears the holder, the
    // second leaves it alone. An object of the wrong class counts as null.
    const struct {
        const char* what;
        ChunkID id;
        int value;  // -1: null
    } cases[] = {
        {"stored object", 1, 7},
        {"stored null", 2, -1},
        {"object of another kind", 3, -1},
        {"missing chunk keeps the held one", 4, 99},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CRefPtr<IStructureSaver> saver = Open(bytes, Factory());
        // Both holders start with an object of value 99, so a result of 99 means untouched, 7
        // means replaced and -1 means cleared. Reading one chunk twice with the same saver must
        // serve the ordinary and the owning holder alike.
        CRefPtr<CCounted> plain = new CCounted(99);
        COwnerPtr<CCounted> owner = new CCounted(99);
        SerializeObjectRef(saver.Get(), c.id, plain);
        SerializeObjectRef(saver.Get(), c.id, owner);
        EXPECT_EQ(plain ? plain->nValue : -1, c.value);
        EXPECT_EQ(owner ? owner->nValue : -1, c.value);
    }
    // The holders and the saver of each case end with its pass through the loop, and the saved
    // original was reset before, so a count above 0 would mean a leaked reference.
    EXPECT_EQ(CCounted::nAlive, 0);
}

// Every shared reading form refuses a loaded object whose count word holds
// the most references of the holder's kind a file may fill: the place is left
// empty and says so. One reference fewer, the form takes it.
TEST(SerialFormsTest, ReferenceFormsRefuseAnObjectAtTheReadersBound) {
    // The static makes the registration happen once, even if the test is repeated within one run.
    // The shared form is called without a factory of its own, so the class is made known to the
    // global binding as well.
    static const bool known = [] {
        GetKavioBinding().pSLS->AddFactory(Factory());
        return true;
    }();
    ASSERT_TRUE(known);
    CRefPtr<CCounted> stored = new CCounted(7);
    // One object is stored in two places, as an ordinary reference in chunk 1 and as the sole
    // element of an owning vector in chunk 2, so that forms of both kinds can be tried on the same
    // data.
    std::vector<COwnerPtr<CCounted>> storedList = {stored.Get()};
    const Bytes bytes = Save(
        [&](IStructureSaver* saver) {
            SerializeObjectRef(saver, 1, stored);
            ASSERT_TRUE(saver->StartChunk(2));
            SerializeOwnerRefVectorBody(saver, storedList);
            saver->FinishChunk();
        },
        Factory());
    const struct {
        const char* form;
        int kind;
        // Reads the object as the form does; whether it was taken.
        std::function<bool(IStructureSaver*)> read;
    } forms[] = {
        {"shared reference", REF_ORDINARY,
         [](IStructureSaver* saver) {
             CRefPtr<CCounted> held;
             SerializeSharedReference(saver, 1, held, {CLASS_ID_COUNTED});
             return held != nullptr;
         }},
        {"plain object reference", REF_ORDINARY,
         [](IStructureSaver* saver) {
             CRefPtr<CCounted> held;
             SerializeObjectRef(saver, 1, held);
             return held != nullptr;
         }},
        {"owning object reference", REF_OWNING,
         [](IStructureSaver* saver) {
             COwnerPtr<CCounted> held;
             SerializeObjectRef(saver, 1, held);
             return held != nullptr;
         }},
        {"owning vector", REF_OWNING,
         [](IStructureSaver* saver) {
             std::vector<COwnerPtr<CCounted>> held;
             // The lambda returns a bool, and an ASSERT would need a function without a result, so
             // EXPECT is used.
             EXPECT_TRUE(saver->StartChunk(2));
             SerializeOwnerRefVectorBody(saver, held);
             saver->FinishChunk();
             return held.size() == 1 && held.front() != nullptr;
         }},
    };
    // The first number of references at which a read is refused. It lies below the largest number
    // the field can hold by the part that is kept free.
    constexpr uint32_t READABLE = REF_FIELD_MAX - REF_KEPT_FREE;
    for (const auto& form : forms) {
        for (const uint32_t already : {READABLE - 1, READABLE}) {
            SCOPED_TRACE(testing::Message() << form.form << ", " << already << " references");
            CRefPtr<IStructureSaver> saver = Open(bytes, Factory());
            ASSERT_TRUE(saver->StartChunk(1));
            // Loads the object ahead of the form under test to get at its count word. The form
            // then meets this same object in the saver, with the raised count.
            IRefCount* loaded = saver->LoadObject();
            saver->FinishChunk();
            ASSERT_NE(loaded, nullptr);
            // Works out how many references are still lacking from the word as it stands, because
            // the object may already have some of this kind. With 1 present and READABLE wanted,
            // READABLE - 1 are added.
            const uint32_t more =
                already - ReferencesOfKind(dynamic_cast<CCounted&>(*loaded).GetRefCountWord(), form.kind);
            const int mask = form.kind == REF_OWNING ? REF_MASK_OWNING : REF_MASK_ORDINARY;
            // The kind is also the value of one reference in the count word, so multiplying by it
            // adds that many references in the right field in a single call.
            loaded->AddRef(static_cast<int>(more) * form.kind, mask);
            const CDebugOutputCapture output;
            EXPECT_EQ(form.read(saver), already < READABLE);
            EXPECT_EQ(output.Text(), "") << "the refusal is said once, when the load ends";
            // Dropping the saver ends the load, and that is when the collected refusals are
            // reported. The capture has to begin before the read and still be alive here.
            saver.Reset();
            EXPECT_EQ(output.Text(), already < READABLE
                                         ? ""
                                         : "Saved game: 1 place names an object more often than it "
                                           "can be held - it is left without it\n");
            // The reader and the form's own holder are gone by now, so the added references are
            // what keeps the object alive. Taking back exactly as many, with the same mask, lets
            // it go.
            loaded->Release(static_cast<int>(more) * form.kind, mask);
        }
    }
}

TEST(SerialFormsTest, ReleasingTheOwnerReferenceClearsTheObject) {
    // The ordinary reference keeps the memory in place after the owning one is given up, so that
    // the object can still be asked whether it is valid.
    CRefPtr<CCounted> watcher = new CCounted(1);
    watcher->AddRef(REF_OWNING, REF_MASK_ORDINARY);
    ReleaseOwnerRef(watcher.Get());
    // Null has to be accepted, so that callers need not check first.
    ReleaseOwnerRef(nullptr);
    EXPECT_EQ(watcher->IsValid(), 0);
}

// One value of each tree form.
struct STreeValues {
    int number = 0;
    int16_t shortNumber = 0;
    bool flag = false;
    double real = 0;
    float single = 0;
    std::string narrow;
    std::wstring wide;
    int raw = 0;

    // Serves writing and reading alike, so a name changed here changes both, and the round trip
    // alone would not notice. The XML pieces in the test pin the names down.
    void SerializeTree(IDataTree* tree) {
        SerializeTreeInt(tree, "Int", number);
        SerializeTreeShort(tree, "Short", shortNumber);
        SerializeTreeBool(tree, "Bool", flag);
        SerializeTreeDouble(tree, "", real);
        SerializeTreeFloat(tree, "Float", single);
        SerializeTreeString(tree, "Narrow", narrow);
        SerializeTreeWString(tree, "Wide", wide);
        SerializeTreeRaw4(tree, "Raw", &raw);
    }
    bool operator==(const STreeValues&) const = default;
};

TEST(SerialFormsTest, TreeValuesTakeTheirForms) {
    // The values follow the order of the fields. Both fractions are exact in binary, so their text
    // and the comparison after reading need no tolerance.
    STreeValues values = {-3, -2, true, 1.5, 0.5f, "n", L"\u0416", 2};
    const std::string xml = WriteTree([&](IDataTree* tree) { values.SerializeTree(tree); });
    // Numbers become attributes, while strings and raw values become child elements. The Cyrillic
    // letter U+0416 is the two bytes D0 96 in UTF-8, and the raw 2 is its four bytes in memory
    // order, written in hexadecimal.
    for (const char* piece : {"Int=\"-3\"", "Short=\"-2\"", "Bool=\"1\"", "data=\"1.5\"", "Float=\"0.5\"",
                              "<Narrow>n</Narrow>", "<Wide>\xD0\x96</Wide>", "<Raw>02000000</Raw>"})
        EXPECT_NE(xml.find(piece), std::string::npos) << piece << " in " << xml;
    STreeValues read;
    ReadTree(xml, [&](IDataTree* tree) { read.SerializeTree(tree); });
    EXPECT_EQ(read, values);

    // A short keeps the low 16 bits; any non-zero integer is true; absent
    // values stay as they were.
    uint16_t mask = 0;
    bool anyNonZero = false;
    int kept = 4, keptRaw = 5;
    std::wstring keptWide = L"kept";
    ReadTree("<base Short=\"65539\" Bool=\"-7\"/>", [&](IDataTree* tree) {
        SerializeTreeShort(tree, "Short", mask);
        SerializeTreeBool(tree, "Bool", anyNonZero);
        SerializeTreeInt(tree, "Missing", kept);
        SerializeTreeRaw4(tree, "Missing", &keptRaw);
        SerializeTreeWString(tree, "Missing", keptWide);
    });
    // 65539 is 65536 + 3, so 3 is what remains.
    EXPECT_EQ(mask, 3);
    EXPECT_TRUE(anyNonZero);
    EXPECT_EQ(kept, 4);
    EXPECT_EQ(keptRaw, 5);
    EXPECT_EQ(keptWide, L"kept");
}

struct STreeVectors {
    std::vector<std::string> strings;
    std::vector<int> numbers;
    std::vector<SEntry> records;
    SEntry single;

    void SerializeTree(IDataTree* tree) {
        SerializeTreeStringVector(tree, "Strings", strings);
        SerializeTreeIntVector(tree, "Numbers", numbers);
        SerializeTreeRecordVector(tree, "Records", records);
        SerializeTreeRecord(tree, "Single", single);
    }
    bool operator==(const STreeVectors&) const = default;
};

TEST(SerialFormsTest, TreeVectorsAreContainersOfItems) {
    STreeVectors vectors = {{"a", "b"}, {4, -4}, {{1, "x"}}, {2, "y"}};
    const std::string xml = WriteTree([&](IDataTree* tree) { vectors.SerializeTree(tree); });
    // A string item holds its text directly and a number item a data attribute, while a record
    // spreads its fields over the item itself. A single record looks the same under its own name.
    for (const char* piece : {"<Strings><item>a</item><item>b</item></Strings>",
                              "<Numbers><item data=\"4\"/><item data=\"-4\"/></Numbers>",
                              "<Records><item Number=\"1\"><Name>x</Name></item></Records>",
                              "<Single Number=\"2\"><Name>y</Name></Single>"})
        EXPECT_NE(xml.find(piece), std::string::npos) << piece << " in " << xml;

    // Reading empties each vector and sizes it to the items found.
    STreeVectors read = {{"old", "old", "old"}, {9}, {{5, "old"}, {6, "old"}}, {}};
    ReadTree(xml, [&](IDataTree* tree) { read.SerializeTree(tree); });
    EXPECT_EQ(read, vectors);
}

TEST(SerialFormsTest, KeyedTablesAreItemsOfKeyAndData) {
    // The three tables differ in how key and data are written: plain numbers as attributes, a wide
    // string key as an element with its data as raw bytes, and a string key with a whole record as
    // data.
    std::map<int, uint16_t> masks = {{3, 2}};
    std::map<std::wstring, int> relations = {{L"Ann", 2}};
    std::map<std::string, SEntry> records = {{"r", {1, "x"}}};
    const std::string xml = WriteTree([&](IDataTree* tree) {
        SerializeTreeKeyedTable(tree, "Masks", masks);
        SerializeTreeKeyedTable(tree, "Relations", relations, TREE_RAW4_FORM);
        SerializeTreeKeyedTable(tree, "Records", records, TREE_RECORD_FORM);
    });
    for (const char* piece :
         {"<Masks><item key=\"3\" data=\"2\"/></Masks>",
          "<Relations><item><key>Ann</key><data>02000000</data></item></Relations>",
          "<Records><item><key>r</key><data Number=\"1\"><Name>x</Name></data></item></Records>"})
        EXPECT_NE(xml.find(piece), std::string::npos) << piece << " in " << xml;

    // None of these keys occurs in the text, so the comparison fails if an old entry survives the
    // read.
    std::map<int, uint16_t> masksRead = {{7, 7}};
    std::map<std::wstring, int> relationsRead = {{L"Old", 1}};
    std::map<std::string, SEntry> recordsRead = {{"old", {}}};
    // The form is not recorded in the text, so reading has to name the same one that writing did.
    ReadTree(xml, [&](IDataTree* tree) {
        SerializeTreeKeyedTable(tree, "Masks", masksRead);
        SerializeTreeKeyedTable(tree, "Relations", relationsRead, TREE_RAW4_FORM);
        SerializeTreeKeyedTable(tree, "Records", recordsRead, TREE_RECORD_FORM);
    });
    EXPECT_EQ(masksRead, masks);
    EXPECT_EQ(relationsRead, relations);
    EXPECT_EQ(recordsRead, records);

    // An absent container keeps the entries; a present empty one empties.
    std::map<int, uint16_t> absent = {{1, 1}}, empty = {{1, 1}};
    ReadTree("<base><Empty/></base>", [&](IDataTree* tree) {
        SerializeTreeKeyedTable(tree, "Absent", absent);
        SerializeTreeKeyedTable(tree, "Empty", empty);
    });
    EXPECT_EQ(absent.size(), 1u);
    EXPECT_TRUE(empty.empty());
}

}  // namespace
