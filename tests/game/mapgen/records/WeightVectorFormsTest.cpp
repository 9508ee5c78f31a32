/*
 * Stores weight tables, which pair elements with running sums of weights, and reads them back in
 * both file forms. XML lists the single weights, so reading adds them up and writing takes
 * differences; the binary form stores the sums as they are. The helpers pass a table through one
 * serializer in either direction, and the tests compare elements and sums after round trips, with
 * weights missing, with sums that wrap and with counts that do not fit the data.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/mapgen/records/RMVSODesc.h"
#include "game/mapgen/records/WeightVectorForms.h"
#include "tests/game/mapgen/records/ChunkWalk.h"
#include "tests/support/TreeTestSupport.h"

namespace {

constexpr ChunkID TABLE = 4;

template <class T>
std::string TableXml(CTWeightVector<T> table) {
    return WriteTree([&](IDataTree* tree) { SerializeTreeWeightVector(tree, "Table", table); });
}

// `table` is the state before the read. Passing a filled one shows what the reader replaces and
// what it leaves alone.
template <class T>
CTWeightVector<T> ReadTableXml(const std::string& xml, CTWeightVector<T> table = {}) {
    ReadTree(xml, [&](IDataTree* tree) { SerializeTreeWeightVector(tree, "Table", table); });
    return table;
}

template <class T>
Bytes SavedTable(CTWeightVector<T> table) {
    return Save([&](IStructureSaver* saver) { SerializeWeightVector(saver, TABLE, table); });
}

template <class T>
CTWeightVector<T> ReadSavedTable(const Bytes& saved, CTWeightVector<T> table = {}) {
    SerializeWeightVector(Open(saved).Get(), TABLE, table);
    return table;
}

constexpr char SINGLE_WEIGHTS[] =
    "<base><Table><Elements><item>a</item><item>b</item><item>c</item></Elements>"
    "<Weights><item data=\"3\"/><item data=\"0\"/><item data=\"2\"/></Weights></Table></base>";

// Reading adds up: 3, 3 + 0 = 3, 3 + 2 = 5. Writing subtracts the sum before: 3, 3 - 3 = 0, 5 - 3
// = 2. A weight of zero thus shows as a repeated sum and must not be dropped, or later weights
// would slip to the wrong element.
TEST(WeightVectorFormsTest, XmlSingleWeightsBecomeRunningSumsAndBack) {
    const CTWeightVector<std::string> table = ReadTableXml<std::string>(SINGLE_WEIGHTS);
    EXPECT_EQ(table.Elements, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(table.Weights, (std::vector<int32_t>{3, 3, 5}));
    const std::string written = TableXml(table);
    EXPECT_NE(written.find("<Weights><item data=\"3\"/><item data=\"0\"/><item data=\"2\"/></Weights>"),
              std::string::npos)
        << written;
}

// The two lists are read independently. The single new element ends up beside two old sums, so
// after such a read the lists can differ in length.
TEST(WeightVectorFormsTest, XmlWithoutWeightsKeepsTheSums) {
    const CTWeightVector<std::string> earlier = {{"x"}, {4, 9}};
    const CTWeightVector<std::string> read =
        ReadTableXml("<base><Table><Elements><item>a</item></Elements></Table></base>", earlier);
    EXPECT_EQ(read.Elements, (std::vector<std::string>{"a"}));
    EXPECT_EQ(read.Weights, earlier.Weights);
}

// Sums past the largest integer wrap around instead of overflowing, and the
// file's weights come back unchanged.
TEST(WeightVectorFormsTest, HugeXmlWeightsRoundTrip) {
    // As 32-bit sums these become 2147483647, then -2, then 3. Writing subtracts with the same
    // wrap: -2 - 2147483647 gives 2147483647 again, and 3 - (-2) gives 5.
    const std::string huge =
        "<base><Table><Weights><item data=\"2147483647\"/><item data=\"2147483647\"/>"
        "<item data=\"5\"/></Weights></Table></base>";
    const CTWeightVector<int32_t> table = ReadTableXml<int32_t>(huge);
    EXPECT_EQ(ReadTableXml<int32_t>(TableXml(table)).Weights, table.Weights);
    EXPECT_NE(
        TableXml(table).find("<item data=\"2147483647\"/><item data=\"2147483647\"/><item data=\"5\"/>"),
        std::string::npos);
}

TEST(WeightVectorFormsTest, BinaryHoldsTheRunningSums) {
    const CTWeightVector<std::string> table = {{"a", "b", "c"}, {3, 3, 5}};
    const Bytes saved = SavedTable(table);
    // Steps down through the stream's outer chunk 1 and the table's own chunk to the level where
    // elements and weights lie side by side.
    const std::vector<SWalkedChunk> inside =
        WalkChunks(ChunkData(WalkChunks(ChunkData(WalkChunks(saved), 1)), TABLE));
    // The weights are a count of 3 followed by the raw sums 3, 3, 5. Single weights would have
    // been 3, 0, 2.
    EXPECT_EQ(ChunkData(inside, 2),
              Concat({Chunk(1, Int32(3)), Chunk(2, Concat({Int32(3), Int32(3), Int32(5)}))}));
    const CTWeightVector<std::string> read = ReadSavedTable<std::string>(saved);
    EXPECT_EQ(read.Elements, table.Elements);
    EXPECT_EQ(read.Weights, table.Weights);
}

SRMVSODesc Vso(const char* desc, float width) {
    SRMVSODesc vso;
    vso.Desc = desc;
    vso.Width = width;
    vso.Opacity = 0.25f;
    return vso;
}

template <class T>
void ExpectRoundTrips(const CTWeightVector<T>& table) {
    const CTWeightVector<T> fromXml = ReadTableXml<T>(TableXml(table));
    EXPECT_EQ(fromXml.Elements, table.Elements);
    EXPECT_EQ(fromXml.Weights, table.Weights);
    const CTWeightVector<T> fromBinary = ReadSavedTable<T>(SavedTable(table));
    EXPECT_EQ(fromBinary.Elements, table.Elements);
    EXPECT_EQ(fromBinary.Weights, table.Weights);
}

// The element types differ, so each case hides its own template call in a function without
// arguments. The samples include empty strings, negative numbers, a first sum of 0 and repeated
// sums.
TEST(WeightVectorFormsTest, EachElementKindRoundTrips) {
    const struct {
        const char* what;
        std::function<void()> check;
    } cases[] = {
        {"strings",
         [] {
             ExpectRoundTrips<std::string>({{"fields\\a", "", "fields\\c"}, {1, 1, 4}});
         }},
        {"integers",
         [] {
             ExpectRoundTrips<int32_t>({{-5, 0, 70000}, {2, 7, 7}});
         }},
        {"road and river kinds",
         [] {
             ExpectRoundTrips<SRMVSODesc>({{Vso("roads\\dirt", 30.0f), Vso("rivers\\brook", 64.5f)}, {0, 3}});
         }},
        {"an empty table", [] { ExpectRoundTrips<std::string>({}); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.check();
    }
}

// Counts come from the file: a count the stored block cannot hold reads as
// no weights, and no more elements are made than the file holds.
TEST(WeightVectorFormsTest, DamagedCountsReadAsEmpty) {
    // The first block claims a million entries and carries two numbers; the second claims
    // 0x7FFFFFFF weights, about 8 GB, and carries one.
    const Bytes saved =
        SavedStream(Chunk(TABLE, Concat({CountedForm(1, 1000000, Concat({Int32(1), Int32(2)})),
                                         CountedForm(2, 0x7FFFFFFF, Int32(9))})));
    // Starts from a table with one entry in each list, so the empty result shows that old contents
    // are cleared too.
    const CTWeightVector<int32_t> read = ReadSavedTable<int32_t>(saved, {{1}, {1}});
    EXPECT_TRUE(read.Elements.empty());
    EXPECT_TRUE(read.Weights.empty());
}

}  // namespace
