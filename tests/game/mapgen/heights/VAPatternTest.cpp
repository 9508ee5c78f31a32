/*
 * Tests a pattern record made of a position, a ratio and a grid of float heights: its XML and
 * binary forms, its copies, the filling of the grid from a gradient, and the checks on grid sizes
 * while reading. Input is put together by hand, as nested chunks or as item strings, so that the
 * stated sizes and the stored cells can disagree. The two grid readers load into a pattern that
 * already holds 16 cells, so a refused grid shows as one that was emptied.
 */
#include "game/mapgen/heights/VAPattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/mapgen/RecordForms.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace {

// Hexadecimal text of the floats 0, 1, 0.5, -2 and 2 as they lie in memory.
constexpr const char* HEX_0 = "00000000";
// The lowest byte comes first: 1.0f is 0x3F800000 and so reads 0000803f.
constexpr const char* HEX_1 = "0000803f";
constexpr const char* HEX_HALF = "0000003f";
constexpr const char* HEX_MINUS_2 = "000000c0";
constexpr const char* HEX_2 = "00000040";

// As four rows of four this is symmetric but for one pair: row 2, column 3 holds 1 and row 3,
// column 2 holds 0. That pair alone tells a grid written by rows from one written by columns.
const std::vector<float> CELLS = {0, 1, 0.5f, -2, 1, 2, 0, 0, 0.5f, 0, -2, 1, -2, 0, 0, 2};

SVAPattern FourByFour() {
    SVAPattern pattern;
    pattern.Pos = {3, -2};
    pattern.Ratio = 1.5f;
    // Sizes come first, since std::copy checks no bounds and needs room for 16 floats behind
    // Data().
    pattern.Hights.SetSizes(4, 4);
    std::copy(CELLS.begin(), CELLS.end(), pattern.Hights.Data());
    return pattern;
}

// An empty list gives an item without text, which stands for a row that holds no floats.
std::string Row(std::initializer_list<const char*> cells) {
    std::string text = "<item>";
    for (const char* cell : cells)
        text += cell;
    return text + "</item>";
}

// The outer 3 is the grid's place in the pattern; inside it 1 and 2 hold the sides and 3 the
// cells. The sides are not derived from the elements, so a case can state sizes that its bytes do
// not fill.
Bytes GridChunk(int32_t sizeX, int32_t sizeY, const Bytes& elements) {
    return Chunk(3, Concat({Chunk(1, Int32(sizeX)), Chunk(2, Int32(sizeY)), Chunk(3, elements)}));
}

// The stream holds the grid alone, without position or ratio.
SVAPattern ReadBinaryGrid(const Bytes& grid) {
    SVAPattern read = FourByFour();
    SerializeRecord(Open(SavedStream(Chunk(1, grid))).Get(), 1, read);
    return read;
}

SVAPattern ReadXMLGrid(const std::string& items) {
    SVAPattern read = FourByFour();
    ReadTree("<base><Hights>" + items + "</Hights></base>",
             [&](IDataTree* tree) { read.SerializeTree(tree); });
    return read;
}

TEST(VAPatternTest, FourByFourHasItsGoldenForms) {
    SVAPattern pattern = FourByFour();
    const std::string xml = WriteTree([&](IDataTree* tree) { pattern.SerializeTree(tree); });
    // In XML the first item carries the sizes and each later item is one row of the grid.
    EXPECT_EQ(xml,
              "<?xml version=\"1.0\"?>\n<base Ratio=\"1.5\"><Pos x=\"3\" y=\"-2\"/><Hights>"
              "<item size_x=\"4\" size_y=\"4\"/>" +
                  Row({HEX_0, HEX_1, HEX_HALF, HEX_MINUS_2}) + Row({HEX_1, HEX_2, HEX_0, HEX_0}) +
                  Row({HEX_HALF, HEX_0, HEX_MINUS_2, HEX_1}) + Row({HEX_MINUS_2, HEX_0, HEX_0, HEX_2}) +
                  "</Hights></base>\n");
    const Bytes bytes = Save([&](IStructureSaver* saver) { SerializeRecord(saver, 1, pattern); });
    Bytes cells;
    for (float cell : CELLS)
        cells = Concat({cells, FloatBytes({cell})});
    // In binary the position is chunk 1, the ratio chunk 2 and the grid chunk 3, with the cells
    // running on row after row.
    EXPECT_EQ(bytes, SavedStream(Chunk(1, Concat({Chunk(1, Concat({Int32(3), Int32(-2)})),
                                                  Chunk(2, FloatBytes({1.5f})), GridChunk(4, 4, cells)}))));

    // Reading starts from a default pattern, so equality shows that the text supplies what the
    // pattern needs.
    SVAPattern fromXML;
    ReadTree(xml, [&](IDataTree* tree) { fromXML.SerializeTree(tree); });
    EXPECT_EQ(fromXML, pattern);
    SVAPattern fromBinary;
    SerializeRecord(Open(bytes).Get(), 1, fromBinary);
    EXPECT_EQ(fromBinary, pattern);
}

TEST(VAPatternTest, ACopyHasAGridOfItsOwn) {
    const SVAPattern pattern = FourByFour();
    SVAPattern copy = pattern;
    EXPECT_NE(copy.Hights.Data(), pattern.Hights.Data());
    // Cell (1, 2) is 0 in the source grid whichever index is the row, so a shared buffer would
    // show the 9 in the original.
    copy.Hights(1, 2) = 9;
    EXPECT_EQ(pattern.Hights(1, 2), 0);
}

TEST(VAPatternTest, CreateFromGradientSweepsTheProfileInsideTheInscribedCircle) {
    // Samples 4, 2, 0 over (0, 2): a cell at distance r from the centre gets
    // 4 − 2 × (2r), scaled by the weight.
    SVAGradient gradient;
    gradient.Heights = {4, 2, 0};
    gradient.Range = {0, 2};
    const float weight = 0.5f;
    // In units of the circle's radius, four cells a side lie at -1, -1/3, 1/3 and 1. An inner cell
    // is then √2/3 ≈ 0.471 from the centre, its height 4 − 4 × 0.471 ≈ 2.114 and its weighted
    // value about 1.057. The other cells are at least 1.054 away, outside the circle, and get 0.
    const float inner = weight * (4 - 4 * static_cast<float>(std::sqrt(2.0) / 3));

    struct SCase {
        int count;
        std::vector<float> cells;  // row after row
    };
    const SCase cases[] = {
        {0, {}},
        {-3, {}},
        {2, {0, 0, 0, 0}},
        {4, {0, 0, 0, 0, 0, inner, inner, 0, 0, inner, inner, 0, 0, 0, 0, 0}},
    };
    for (const SCase& test : cases) {
        SVAPattern pattern = FourByFour();
        // A count of 0 or less is a success too: it must empty the 16 cells the pattern starts
        // with.
        EXPECT_TRUE(pattern.CreateFromGradient(gradient, test.count, weight));
        const int side = test.cells.empty() ? 0 : test.count;
        ASSERT_EQ(pattern.Hights.GetSizeX(), side) << test.count;
        ASSERT_EQ(pattern.Hights.GetSizeY(), side) << test.count;
        const std::vector<float> cells(pattern.Hights.Data(), pattern.Hights.Data() + pattern.Hights.Count());
        // This has to stop the test on a mismatch, because the loop below indexes both vectors by
        // the size of one.
        ASSERT_EQ(cells.size(), test.cells.size()) << test.count;
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_NEAR(cells[i], test.cells[i], 1e-5) << test.count << " cell " << i;
        EXPECT_EQ(pattern.Pos, (SIntPoint{3, -2})) << test.count;
    }
}

TEST(VAPatternTest, BinaryGridSizesAreCheckedBeforeAnythingIsAllocated) {
    struct SCase {
        const char* what;
        Bytes grid;
    };
    // The first two cases carry as many bytes as their sizes ask for, so only the check on the
    // side can refuse them: -4 × -4 is 16 cells, exactly the 64 bytes given. The 2 by 2 grid needs
    // 16 bytes and has 12.
    const SCase cases[] = {
        {"a side above 4096", GridChunk(4097, 1, Bytes(4097 * 4, 0))},
        {"a negative side", GridChunk(-4, -4, Bytes(64, 0))},
        {"one float short", GridChunk(2, 2, FloatBytes({1, 2, 3}))},
        {"sides far beyond the block", GridChunk(4096, 4096, FloatBytes({1}))},
        {"no elements stored", Chunk(3, Concat({Chunk(1, Int32(2)), Chunk(2, Int32(2))}))},
    };
    for (const SCase& test : cases) {
        const SVAPattern read = ReadBinaryGrid(test.grid);
        EXPECT_TRUE(read.Hights.IsEmpty()) << test.what;
        EXPECT_EQ(read.Hights.GetSizeX(), 0) << test.what;
    }
    // The largest side is still read.
    const SVAPattern wide = ReadBinaryGrid(GridChunk(4096, 1, Bytes(4096 * 4, 0)));
    EXPECT_EQ(wide.Hights.GetSizeX(), 4096);
}

TEST(VAPatternTest, XMLGridSizesAndRowsAreChecked) {
    const std::string sizes = "<item size_x=\"2\" size_y=\"2\"/>";
    struct SCase {
        const char* what;
        std::string items;
        int sizeX;
        std::vector<float> cells;
    };
    // Wrong sizes empty the whole grid, while a wrong row costs only its own cells. One row of two
    // is enough to be read, but one of 4096 is not; 4096 by 3 cells with a single float are
    // refused as well.
    const SCase cases[] = {
        {"rows of the right length",
         sizes + Row({HEX_1, HEX_2}) + Row({HEX_HALF, HEX_MINUS_2}),
         2,
         {1, 2, 0.5f, -2}},
        {"a short row stays 0", sizes + Row({HEX_1}) + Row({HEX_HALF, HEX_MINUS_2}), 2, {0, 0, 0.5f, -2}},
        {"a long row stays 0",
         sizes + Row({HEX_1, HEX_2, HEX_1}) + Row({HEX_HALF, HEX_MINUS_2}),
         2,
         {0, 0, 0.5f, -2}},
        {"a missing row stays 0", sizes + Row({HEX_1, HEX_2}), 2, {1, 2, 0, 0}},
        {"a side above 4096", "<item size_x=\"4097\" size_y=\"1\"/>" + Row({HEX_1}), 0, {}},
        {"a negative side", "<item size_x=\"-1\" size_y=\"2\"/>" + Row({HEX_1}), 0, {}},
        {"no sizes", "<item/>" + Row({HEX_1}), 0, {}},
        // The grid would take more than the file's rows hold.
        {"fewer than half the rows", "<item size_x=\"2\" size_y=\"4096\"/>" + Row({HEX_1, HEX_2}), 0, {}},
        {"rows without their floats",
         "<item size_x=\"4096\" size_y=\"3\"/>" + Row({}) + Row({}) + Row({HEX_1}),
         0,
         {}},
    };
    for (const SCase& test : cases) {
        const SVAPattern read = ReadXMLGrid(test.items);
        EXPECT_EQ(read.Hights.GetSizeX(), test.sizeX) << test.what;
        EXPECT_EQ(std::vector<float>(read.Hights.Data(), read.Hights.Data() + read.Hights.Count()),
                  test.cells)
            << test.what;
    }
    // A container of fewer than two items leaves the grid as it was.
    EXPECT_EQ(ReadXMLGrid(sizes), FourByFour());
}

}  // namespace
