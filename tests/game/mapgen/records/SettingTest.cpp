/*
 * Checks the binary and XML forms of SRMSetting, whose Fields table is kept in memory as running
 * sums. The binary tests look at which chunks are written and at what happens when the expected
 * one is absent; the XML test reads single weights, then writes and rereads them. Summer is the
 * common sample, with sums 2 and 5.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/mapgen/RecordForms.h"
#include "game/mapgen/records/RMSetting.h"
#include "game/mapgen/records/WeightVectorForms.h"
#include "tests/game/mapgen/records/RecordSamples.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace {

SRMSetting Summer() {
    SRMSetting setting;
    setting.Fields = WeightTable<std::string>({"fields\\forest", "fields\\meadow"}, {2, 5});
    return setting;
}

// The setting is saved inside an outer chunk 1, which is the chunk SerializeRecord opens again
// below. The counts are taken inside that chunk, so they concern the setting's own chunks.
TEST(SettingTest, TheBinaryFormUsesChunkTwoOnly) {
    SRMSetting stored = Summer();
    const Bytes bytes = SavedInChunkOne([&](IStructureSaver* saver) { stored.Serialize(saver); });
    EXPECT_TRUE(InChunkOne(bytes, [](IStructureSaver* saver) {
        EXPECT_EQ(saver->CountChunks(1), 0);
        EXPECT_EQ(saver->CountChunks(2), 1);
    }));
    SRMSetting read;
    SerializeRecord(Open(bytes).Get(), 1, read);
    EXPECT_TRUE(SameTable(read.Fields, stored.Fields));
}

TEST(SettingTest, ASaverWithoutChunkTwoLeavesTheFields) {
    CTWeightVector<std::string> other = WeightTable<std::string>({"fields\\swamp"}, {1});
    // A valid weight table, but under number 1 within the record, where the setting must not pick
    // it up.
    const Bytes chunkOneOnly =
        SavedInChunkOne([&](IStructureSaver* saver) { SerializeWeightVector(saver, 1, other); });
    // Filled beforehand, so that fields left alone can be told from fields cleared by the read.
    SRMSetting setting = Summer();
    SerializeRecord(Open(chunkOneOnly).Get(), 1, setting);
    EXPECT_TRUE(SameTable(setting.Fields, Summer().Fields));
}

TEST(SettingTest, TheXMLFormHoldsSingleWeights) {
    SRMSetting setting;
    ReadTree(
        "<base><ChapterSetting><Fields><Elements><item>fields\\forest</item><item>fields\\meadow</item>"
        "</Elements><Weights><item data=\"2\"/><item data=\"3\"/></Weights></Fields></ChapterSetting></base>",
        [&](IDataTree* tree) { SerializeTreeRecord(tree, SETTING_ELEMENT, setting); });
    // The single weights 2 and 3 become the running sums 2 and 2 + 3 = 5, as in Summer.
    EXPECT_TRUE(SameTable(setting.Fields, Summer().Fields));

    // Writing must turn the sums back into single weights; if 2 and 5 were written as they are,
    // rereading would give 2 and 7.
    SRMSetting read;
    ReadTree(WriteTree([&](IDataTree* tree) { SerializeTreeRecord(tree, SETTING_ELEMENT, setting); }),
             [&](IDataTree* tree) { SerializeTreeRecord(tree, SETTING_ELEMENT, read); });
    EXPECT_TRUE(SameTable(read.Fields, Summer().Fields));
}

}  // namespace
