/*
 * Checks the list of reserve positions in the binary and the XML form. Three positions are
 * written, the output is compared with the expected chunks and text, and each form is then read
 * into a longer list to show that the stored one takes its place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/map/placed/ReservePosition.h"
#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"
#include "tests/support/RecordTrees.h"
#include "tests/support/SaverTestSupport.h"

namespace {

// The map's chunk of the list.
constexpr ChunkID RESERVE_CHUNK = 12;

SReservePosition ReserveAt(int32_t artillery, int32_t truck, float x, float y) {
    SReservePosition position;
    position.Artillery = artillery;
    position.Truck = truck;
    position.Pos = {x, y};
    return position;
}

TEST(ReservePositionTest, ReadingReservePositionsReplacesTheList) {
    // The samples include a zero in either number and a negative coordinate, so each must be
    // stored as it is and not taken for absent.
    std::vector<SReservePosition> three = {ReserveAt(1, 2, 10, 20), ReserveAt(3, 0, -1.5f, 0),
                                           ReserveAt(0, 4, 0, 64)};
    const Bytes saved =
        Save([&](IStructureSaver* saver) { SerializeRecordVector(saver, RESERVE_CHUNK, three); });
    // The expected bytes of one element: two numbers in chunks 1 and 2 and both coordinates
    // together in chunk 3.
    const auto image = [](int32_t artillery, int32_t truck, float x, float y) {
        return Chunk(
            1, Concat({Chunk(1, Int32(artillery)), Chunk(2, Int32(truck)), Chunk(3, FloatBytes({x, y}))}));
    };
    EXPECT_EQ(saved, SavedStream(Chunk(RESERVE_CHUNK, Concat({image(1, 2, 10, 20), image(3, 0, -1.5f, 0),
                                                              image(0, 4, 0, 64)}))));
    const std::string text =
        WriteTree([&](IDataTree* tree) { SerializeTreeRecordVector(tree, "ReservePositions", three); });
    // The two numbers are attributes and the position is a child element with its own x and y.
    EXPECT_NE(text.find("<item Artillery=\"1\" Truck=\"2\"><Pos x=\"10\" y=\"20\""), std::string::npos)
        << text;

    for (const char* form : {"binary", "XML"}) {
        // Filled with nines, which occur in none of the samples, so any leftover value or element
        // is recognised.
        std::vector<SReservePosition> five(5, ReserveAt(9, 9, 9, 9));
        if (std::string(form) == "binary")
            SerializeRecordVector(Open(saved), RESERVE_CHUNK, five);
        else
            ReadTree(text,
                     [&](IDataTree* tree) { SerializeTreeRecordVector(tree, "ReservePositions", five); });
        ASSERT_EQ(five.size(), 3u) << form;
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(five[i].Artillery, three[i].Artillery) << form;
            EXPECT_EQ(five[i].Truck, three[i].Truck) << form;
            EXPECT_EQ(five[i].Pos.x, three[i].Pos.x) << form;
            EXPECT_EQ(five[i].Pos.y, three[i].Pos.y) << form;
        }
    }
}

}  // namespace
