/*
 * Checks how the level parameters of a VSO are stored, above all their three flags. XML text is
 * read into a new record, so what it leaves out shows the defaults, and a sample road is written
 * and read back in both forms. For the binary form the exact bytes are compared too, which fixes
 * the chunk numbers and the width of each field.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/mapgen/RecordForms.h"
#include "game/mapgen/records/RMLevelVSOParameter.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace {

SRMLevelVSOParameter ReadXML(const std::string& xml) {
    SRMLevelVSOParameter parameter;
    ReadTree(xml,
             [&](IDataTree* tree) { SerializeTreeRecord(tree, LEVEL_VSO_PARAMETER_ELEMENT, parameter); });
    return parameter;
}

// Each flag is the opposite of its default, so a form that dropped one would not read back as
// equal.
SRMLevelVSOParameter Road() {
    SRMLevelVSOParameter parameter;
    parameter.ProfileFileName = "roads\\level";
    parameter.Height = 1.5f;
    parameter.ToUpper = false;
    parameter.MiddlePointsCount = 7;
    parameter.LevelEnds = true;
    parameter.LevelPatches = false;
    return parameter;
}

TEST(LevelVSOParameterTest, AnEmptyElementKeepsTheFlagDefaults) {
    const SRMLevelVSOParameter parameter = ReadXML("<base><SRMLevelVSOParameter/></base>");
    EXPECT_TRUE(parameter.ToUpper);
    EXPECT_TRUE(parameter.LevelPatches);
    EXPECT_FALSE(parameter.LevelEnds);
    EXPECT_EQ(parameter, SRMLevelVSOParameter());
}

// Anything but 0 counts as true, so both 2 and -1 set their flags.
TEST(LevelVSOParameterTest, ANonZeroFlagReadsTrue) {
    const SRMLevelVSOParameter parameter =
        ReadXML("<base><SRMLevelVSOParameter ToUpper=\"0\" LevelEnds=\"2\" LevelPatches=\"-1\"/></base>");
    EXPECT_FALSE(parameter.ToUpper);
    EXPECT_TRUE(parameter.LevelEnds);
    EXPECT_TRUE(parameter.LevelPatches);
}

TEST(LevelVSOParameterTest, TheBinaryFormHasOneByteFlags) {
    SRMLevelVSOParameter stored = Road();
    const Bytes bytes = Save([&](IStructureSaver* saver) { SerializeRecord(saver, 1, stored); });
    const std::string name = "roads\\level";
    // The name is stored with its length, here 11, and then its characters. The flags in chunks 3,
    // 5 and 6 take one byte each, while the point count in chunk 4 takes four.
    EXPECT_EQ(bytes, SavedStream(Chunk(1, Concat({CountedForm(1, static_cast<int32_t>(name.size()),
                                                              Bytes(name.begin(), name.end())),
                                                  Chunk(2, FloatBytes({1.5f})), Chunk(3, {0}),
                                                  Chunk(4, Int32(7)), Chunk(5, {1}), Chunk(6, {0})}))));
    SRMLevelVSOParameter read;
    SerializeRecord(Open(bytes).Get(), 1, read);
    EXPECT_EQ(read, stored);
}

TEST(LevelVSOParameterTest, TheXMLFormRoundTrips) {
    SRMLevelVSOParameter stored = Road();
    EXPECT_EQ(ReadXML(WriteTree(
                  [&](IDataTree* tree) { SerializeTreeRecord(tree, LEVEL_VSO_PARAMETER_ELEMENT, stored); })),
              stored);
}

}  // namespace
