/*
 * Checks a collector by feeding it file names and comparing what it kept. A pattern is a prefix
 * and a suffix split by a semicolon, and either part may be empty. Collect() drives the tests: it
 * passes names to OnFile() and returns GetFiles(), so results of repeated calls add up until
 * Clear(). The later tests take a collector through the loss of its last owner and through a save
 * and a load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/inspector/FilesInspectorEntryCollector.h"
#include "tests/game/shell/inspector/CollectorFixture.h"
#include "tests/support/SaverTestSupport.h"

namespace {

using Names = std::vector<std::string>;

// Names as a data folder's storages report them, some spelled with capitals.
const Names NAMES = {
    "scenarios\\tutorials\\first.xml",
    "Scenarios\\Tutorials\\Second.XML",
    "scenarios\\tutorials\\notes.txt",
    "scenarios\\custom\\missions\\m1.xml",
    "maps\\multiplayer\\coast.xml",
    "Maps\\Multiplayer\\Coast.cvm",
    "maps\\single.xml",
    ".xml",
};

// Returns everything the collector holds, including names left from earlier calls, so a test that
// wants a fresh result must call Clear() first.
Names Collect(IFilesInspectorEntryCollector* collector, const Names& names = NAMES) {
    for (const std::string& name : names)
        collector->OnFile(name);
    return collector->GetFiles();
}

TEST(FilesInspectorEntryCollectorTest, CollectsTheNamesThatMatchThePatternWhateverTheirCase) {
    const struct {
        const char* pattern;
        Names collected;
    } cases[] = {
        {"scenarios\\tutorials\\;.xml",
         {"scenarios\\tutorials\\first.xml", "Scenarios\\Tutorials\\Second.XML"}},
        {"SCENARIOS\\Tutorials\\;.XML",
         {"scenarios\\tutorials\\first.xml", "Scenarios\\Tutorials\\Second.XML"}},
        // An empty suffix: everything under the folder.
        {"maps\\multiplayer\\;", {"maps\\multiplayer\\coast.xml", "Maps\\Multiplayer\\Coast.cvm"}},
        {";.cvm", {"Maps\\Multiplayer\\Coast.cvm"}},
        {"maps\\;.xml", {"maps\\multiplayer\\coast.xml", "maps\\single.xml"}},
        // Prefix and suffix may overlap in a short name.
        {"maps\\single.xml;single.xml", {"maps\\single.xml"}},
        {"scenarios\\custom\\chapters\\;.xml", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Collect(Collector(c.pattern)), c.collected) << c.pattern;
}

TEST(FilesInspectorEntryCollectorTest, WithoutAUsablePatternNothingIsCollected) {
    CRefPtr<CFilesInspectorEntryCollector> fresh = new CFilesInspectorEntryCollector;
    // A collector that was never configured takes no name, not even one that an empty prefix and
    // suffix would fit.
    EXPECT_EQ(Collect(fresh), Names{});

    CRefPtr<CFilesInspectorEntryCollector> neitherPart = Collector(";");
    EXPECT_EQ(Collect(neitherPart), Names{});

    // A mode no saved collector can have had.
    CRefPtr<CFilesInspectorEntryCollector> loaded = new CFilesInspectorEntryCollector;
    // The stream holds nothing but chunk 4 with the number 7, so the collector has no pattern
    // parts to fall back on.
    loaded->Serialize(Open(SavedStream(Chunk(4, Int32(7)))));
    EXPECT_EQ(Collect(loaded), Names{});
}

TEST(FilesInspectorEntryCollectorTest, APatternOfNeitherPartKeepsTheFormerModeAndNullChangesNothing) {
    CRefPtr<CFilesInspectorEntryCollector> collector = Collector(";.cvm");
    // Null leaves the suffix pattern in force, so Coast.cvm is still the one match.
    collector->Configure(nullptr);
    EXPECT_EQ(Collect(collector), Names{"Maps\\Multiplayer\\Coast.cvm"});

    collector->Clear();
    // Both parts are now empty but the suffix mode stays. Each name ends with an empty suffix, so
    // the whole list is kept, unlike with a new collector given the same pattern.
    collector->Configure(";");
    EXPECT_EQ(Collect(collector), NAMES);
}

TEST(FilesInspectorEntryCollectorTest, KeepsNamesSeenTwiceUntilClearedAndThePatternAfterwards) {
    CRefPtr<CFilesInspectorEntryCollector> collector = Collector(";.cvm");
    Collect(collector);
    // The first round left one Coast.cvm and the second adds it again, since names are not checked
    // for duplicates.
    EXPECT_EQ(Collect(collector), (Names{"Maps\\Multiplayer\\Coast.cvm", "Maps\\Multiplayer\\Coast.cvm"}));
    collector->Clear();
    EXPECT_EQ(collector->GetFiles(), Names{});
    EXPECT_EQ(Collect(collector), Names{"Maps\\Multiplayer\\Coast.cvm"});
}

TEST(FilesInspectorEntryCollectorTest, LosingItsLastOwnerEmptiesItForTheHoldersThatRemain) {
    CRefPtr<CFilesInspectorEntryCollector> holder = Collector(";.cvm");
    // The owner adds an owning reference to the ordinary one in holder, which keeps the object in
    // memory after the owner lets go.
    COwnerPtr<CFilesInspectorEntryCollector> owner = holder.Get();
    Collect(holder);
    owner.Reset();

    EXPECT_EQ(holder->IsValid(), 0);
    EXPECT_EQ(holder->GetFiles(), Names{});
    // The pattern went with the names: the same list now matches nothing until Configure() is
    // called again.
    EXPECT_EQ(Collect(holder), Names{});
    holder->Configure("maps\\;.xml");
    EXPECT_EQ(Collect(holder), (Names{"maps\\multiplayer\\coast.xml", "maps\\single.xml"}));
}

TEST(FilesInspectorEntryCollectorTest, ALoadedCollectorHoldsTheSavedNamesAndMatchesAsTheSavedOne) {
    for (const char* pattern : {"Maps\\Multiplayer\\;.XML", "maps\\multiplayer\\;", ";.cvm", ""}) {
        CRefPtr<CFilesInspectorEntryCollector> saved = Collector(pattern);
        Collect(saved);
        // Collecting twice puts repeated names into the save, so a load that dropped duplicates
        // would fail the comparison.
        Collect(saved);
        const Bytes bytes = Save([&](IStructureSaver* saver) { saved->Serialize(saver); });

        // The collector starts with a different pattern, so a part left over from before the load
        // would show in the second comparison.
        CRefPtr<CFilesInspectorEntryCollector> loaded = Collector("scenarios\\;");
        loaded->Serialize(Open(bytes));
        EXPECT_EQ(loaded->GetFiles(), saved->GetFiles()) << pattern;
        // With both lists emptied, the last check compares the patterns alone.
        saved->Clear();
        loaded->Clear();
        EXPECT_EQ(Collect(loaded), Collect(saved)) << pattern;
    }
}

}  // namespace
