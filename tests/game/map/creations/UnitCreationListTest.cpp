/*
 * Checks a list of per-side aviation records: what a new, resized, copied or assigned list holds,
 * and how it is stored as binary chunks and as XML. One serialize function per form both writes
 * and reads, so ThroughSaver and ThroughTree write a list and read it back into an emptied one,
 * and FORMS lets a test loop over the two. Other tests build the stored bytes or text by hand,
 * with missing chunks, missing numbers or oversized lists. ExpectDefaultEntry holds the default
 * values in one place and also serves for entries that copying or reading adds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/map/creations/UnitCreationList.h"
#include "tests/support/RecordTrees.h"
#include "tests/support/SaverTestSupport.h"

namespace {

// Default names by slot index. Reading fills a blank slot with the name at the same index, so the
// order matters and the repeated Tb-3 has to stay.
const std::vector<std::string> DEFAULT_NAMES = {"Po_2", "Yak-7", "Tb-3", "Tb-3", "IL_2"};

// The chunk of the map that holds the list.
constexpr ChunkID UNIT_CREATIONS_CHUNK = 13;

// Gives one name per slot, blanks included, so comparing the result with a vector checks the
// number of slots and their order as well as the names.
std::vector<std::string> AircraftNames(const SAviationInfo& aviation) {
    std::vector<std::string> names;
    for (const SAircraftInfo& aircraft : aviation.Aircrafts)
        names.push_back(aircraft.Name);
    return names;
}

// The checks are EXPECTs, so one call reports its mismatches together, with what telling which
// entry they belong to. Comparing the names also fixes the slot count at five.
void ExpectDefaultEntry(const SUnitCreationInfo& entry, const std::string& what) {
    EXPECT_EQ(entry.PartyName, "USSR") << what;
    EXPECT_EQ(AircraftNames(entry.Aviation), DEFAULT_NAMES) << what;
    for (const SAircraftInfo& aircraft : entry.Aviation.Aircrafts) {
        EXPECT_EQ(aircraft.FormationSize, 1) << what;
        EXPECT_EQ(aircraft.Planes, 1) << what;
    }
    EXPECT_EQ(entry.Aviation.ParadropSoldierName, "USSR_rpd_43") << what;
    EXPECT_EQ(entry.Aviation.ParadropSoldierCount, 1) << what;
    EXPECT_EQ(entry.Aviation.RelaxTime, 30) << what;
    EXPECT_TRUE(entry.Aviation.AppearPoints.empty()) << what;
}

// Through the binary form and back, under the map's chunk.
SUnitCreationList ThroughSaver(SUnitCreationList& list) {
    const Bytes bytes =
        Save([&](IStructureSaver* saver) { SerializeUnitCreationList(saver, UNIT_CREATIONS_CHUNK, list); });
    SUnitCreationList read;
    // A new list already holds two default sides, and reading keeps entries that the data lacks.
    // Emptying the list first means that whatever the caller sees came from the bytes or from the
    // filling on reading.
    read.Units.clear();
    SerializeUnitCreationList(Open(bytes), UNIT_CREATIONS_CHUNK, read);
    return read;
}

// Through the XML form and back, under the map's element.
SUnitCreationList ThroughTree(SUnitCreationList& list) {
    const std::string text =
        WriteTree([&](IDataTree* tree) { SerializeTreeUnitCreationList(tree, "UnitCreations", list); });
    SUnitCreationList read;
    read.Units.clear();
    ReadTree(text, [&](IDataTree* tree) { SerializeTreeUnitCreationList(tree, "UnitCreations", read); });
    return read;
}

using Through = SUnitCreationList (*)(SUnitCreationList&);
// One row per stored form. The name labels failures, and some tests compare the pointer to pick
// hand-written input for that form.
const struct {
    const char* name;
    Through through;
} FORMS[] = {{"binary", ThroughSaver}, {"XML", ThroughTree}};

// Both sides get the same party name, so the defaults do not tell side 0 from side 1.
TEST(UnitCreationListTest, ANewListHoldsTwoSidesWithTheDefaults) {
    SUnitCreationList list;
    ASSERT_EQ(list.Units.size(), 2u);
    ExpectDefaultEntry(list.Units[0], "side 0");
    ExpectDefaultEntry(list.Units[1], "side 1");

    // A new entry has empty names until the defaults are filled in.
    list.Resize(3);
    ASSERT_EQ(list.Units.size(), 3u);
    EXPECT_EQ(list.Units[2].PartyName, "");
    // Five blank strings: the slots are there from the start and only their names are missing,
    // while the relax time of 30 is set without FillDefaults.
    EXPECT_EQ(AircraftNames(list.Units[2].Aviation), std::vector<std::string>(5));
    EXPECT_EQ(list.Units[2].Aviation.ParadropSoldierName, "");
    EXPECT_EQ(list.Units[2].Aviation.RelaxTime, 30);

    // Going down to one side drops the others, so the second side checked below was made by
    // FillDefaults, names and all. Clear, in contrast, leaves the list empty and adds nothing
    // back.
    list.Resize(1);
    list.FillDefaults();
    ASSERT_EQ(list.Units.size(), 2u);
    ExpectDefaultEntry(list.Units[1], "after a resize to 1");
    list.Clear();
    EXPECT_TRUE(list.Units.empty());
}

// Copying and assigning bring the slots up to five but do not cut a longer list: one slot becomes
// five, seven stay seven.
TEST(UnitCreationListTest, AviationsKeepFiveSlotsThroughEveryCopy) {
    SAviationInfo one;
    one.Aircrafts.resize(1);
    one.Aircrafts[0].Name = "Il_4";
    one.Aircrafts[0].Planes = 3;

    SAviationInfo assigned;
    // The target starts with seven slots to show that its old size plays no part: the result is
    // the source's one slot plus four new ones, so five.
    assigned.Aircrafts.resize(7);
    assigned = one;
    ASSERT_EQ(assigned.Aircrafts.size(), 5u);
    EXPECT_EQ(assigned.Aircrafts[0].Name, "Il_4");
    EXPECT_EQ(assigned.Aircrafts[0].Planes, 3);
    // A slot added by the copy is a new record, with a blank name and a formation of one. The
    // default names are not put in at this point.
    EXPECT_EQ(assigned.Aircrafts[4].Name, "");
    EXPECT_EQ(assigned.Aircrafts[4].FormationSize, 1);

    const SAviationInfo copied(one);
    EXPECT_EQ(copied.Aircrafts.size(), 5u);

    SAviationInfo seven;
    seven.Aircrafts.resize(7);
    EXPECT_EQ(SAviationInfo(seven).Aircrafts.size(), 7u);

    // A list copied from one with a single side gets its second side.
    SUnitCreationList single;
    // Resizing Units directly skips the filling, which leaves one side with two slots. The copy
    // then brings both counts up, to two sides and five slots.
    single.Units.resize(1);
    single.Units[0].PartyName = "German";
    single.Units[0].Aviation.Aircrafts.resize(2);
    const SUnitCreationList copy(single);
    ASSERT_EQ(copy.Units.size(), 2u);
    EXPECT_EQ(copy.Units[0].PartyName, "German");
    EXPECT_EQ(copy.Units[0].Aviation.Aircrafts.size(), 5u);
    // The side added by a list copy has its default names, unlike the slots added by copying an
    // aviation alone.
    ExpectDefaultEntry(copy.Units[1], "copied");
    SUnitCreationList target;
    // Four sides in the target and one in the source give two: the target's extra sides go, and
    // the missing second side is added.
    target.Units.resize(4);
    target = single;
    EXPECT_EQ(target.Units.size(), 2u);
}

// Entries as the files may hold them, read in both forms.
TEST(UnitCreationListTest, PartialEntriesReadWithTheirDefaultsFilledIn) {
    for (const auto& form : FORMS) {
        SUnitCreationList list;
        // Sides 0 and 1 exist already with default names; sides 2 and 3 are new and blank. So
        // Yak-7 in side 0 and Po_2 in side 1 are stored as real values, whereas the party of side
        // 2 and the aircraft of side 3 must come from the filling on reading.
        list.Units.resize(4);
        SUnitCreationInfo& twoSlots = list.Units[0];
        twoSlots.Aviation.Aircrafts.resize(2);
        twoSlots.Aviation.Aircrafts[0].Name = "Bf_109";
        twoSlots.Aviation.RelaxTime = -5;
        twoSlots.PartyName = "German";
        SUnitCreationInfo& sevenSlots = list.Units[1];
        sevenSlots.Aviation.Aircrafts.resize(7);
        sevenSlots.Aviation.Aircrafts[1].Name = "La_5";
        sevenSlots.Aviation.Aircrafts[6].FormationSize = 4;
        sevenSlots.Aviation.RelaxTime = 45;
        sevenSlots.PartyName = "USSR";
        list.Units[2].Aviation.RelaxTime = 0;
        list.Units[2].Aviation.ParadropSoldierName = "Ger_para";
        list.Units[2].Aviation.ParadropSoldierCount = 6;
        // No slots at all, which must still read back as five named ones.
        list.Units[3].Aviation.Aircrafts.clear();

        const SUnitCreationList read = form.through(list);
        ASSERT_EQ(read.Units.size(), 4u) << form.name;
        EXPECT_EQ(AircraftNames(read.Units[0].Aviation),
                  (std::vector<std::string>{"Bf_109", "Yak-7", "Tb-3", "Tb-3", "IL_2"}))
            << form.name;
        // Relax times of -5 and 0 both read as 20, which is not the 30 a new entry starts with,
        // while 45 passes unchanged. The two defaults have to stay apart.
        EXPECT_EQ(read.Units[0].Aviation.RelaxTime, 20) << form.name;
        EXPECT_EQ(read.Units[0].PartyName, "German") << form.name;
        // Names are filled by index and only where blank, so La_5 stays in slot 1. Slots 5 and 6
        // lie past the five default names: they are kept, but stay blank.
        EXPECT_EQ(AircraftNames(read.Units[1].Aviation),
                  (std::vector<std::string>{"Po_2", "La_5", "Tb-3", "Tb-3", "IL_2", "", ""}))
            << form.name;
        EXPECT_EQ(read.Units[1].Aviation.Aircrafts[6].FormationSize, 4) << form.name;
        EXPECT_EQ(read.Units[1].Aviation.RelaxTime, 45) << form.name;
        EXPECT_EQ(read.Units[1].PartyName, "USSR") << form.name;
        EXPECT_EQ(read.Units[2].Aviation.RelaxTime, 20) << form.name;
        EXPECT_EQ(read.Units[2].Aviation.ParadropSoldierName, "Ger_para") << form.name;
        EXPECT_EQ(read.Units[2].Aviation.ParadropSoldierCount, 6) << form.name;
        EXPECT_EQ(read.Units[2].PartyName, "USSR") << form.name;  // was empty
        EXPECT_EQ(AircraftNames(read.Units[3].Aviation), DEFAULT_NAMES) << form.name;
    }
}

// The values are picked so that a swapped field shows. For side 1, n is 2: 20 soldiers, relax time
// 102, names plane20 to plane24, formations 2 to 6, plane counts 4 to 8 and two appear points. The
// relax times are above zero because reading would replace a 0.
TEST(UnitCreationListTest, EveryFieldRoundTripsInBothForms) {
    for (const auto& form : FORMS) {
        SUnitCreationList list;
        list.Units.resize(3);
        for (size_t side = 0; side < 3; ++side) {
            SUnitCreationInfo& entry = list.Units[side];
            const int n = static_cast<int>(side) + 1;
            entry.PartyName = "party" + std::to_string(n);
            entry.Aviation.ParadropSoldierName = "soldier" + std::to_string(n);
            entry.Aviation.ParadropSoldierCount = 10 * n;
            entry.Aviation.RelaxTime = 100 + n;
            for (int slot = 0; slot < 5; ++slot) {
                // A new entry has five slots, so the indexes 0 to 4 are within bounds even for the
                // third side, which the resize has just added.
                SAircraftInfo& aircraft = entry.Aviation.Aircrafts[static_cast<size_t>(slot)];
                aircraft.Name = "plane" + std::to_string(10 * n + slot);
                aircraft.FormationSize = n + slot;
                aircraft.Planes = 2 * n + slot;
            }
            // The three sides get one, two and three points, so their lists differ in length. The
            // coordinates are exact as binary floats, which is why the values read back can be
            // compared without a tolerance.
            for (int k = 0; k < n; ++k)
                entry.Aviation.AppearPoints.push_back(
                    {0.5f * static_cast<float>(k), 64.0f * static_cast<float>(n), -2.25f});
        }
        const SUnitCreationList read = form.through(list);
        ASSERT_EQ(read.Units.size(), 3u) << form.name;
        for (size_t side = 0; side < 3; ++side) {
            const SUnitCreationInfo& want = list.Units[side];
            const SUnitCreationInfo& got = read.Units[side];
            EXPECT_EQ(got.PartyName, want.PartyName) << form.name;
            EXPECT_EQ(got.Aviation.ParadropSoldierName, want.Aviation.ParadropSoldierName) << form.name;
            EXPECT_EQ(got.Aviation.ParadropSoldierCount, want.Aviation.ParadropSoldierCount) << form.name;
            EXPECT_EQ(got.Aviation.RelaxTime, want.Aviation.RelaxTime) << form.name;
            ASSERT_EQ(got.Aviation.Aircrafts.size(), 5u) << form.name;
            for (size_t slot = 0; slot < 5; ++slot) {
                EXPECT_EQ(got.Aviation.Aircrafts[slot].Name, want.Aviation.Aircrafts[slot].Name) << form.name;
                EXPECT_EQ(got.Aviation.Aircrafts[slot].FormationSize,
                          want.Aviation.Aircrafts[slot].FormationSize)
                    << form.name;
                EXPECT_EQ(got.Aviation.Aircrafts[slot].Planes, want.Aviation.Aircrafts[slot].Planes)
                    << form.name;
            }
            // ASSERT ends the test on a wrong length, before the loop below can index past the end
            // of the points read.
            ASSERT_EQ(got.Aviation.AppearPoints.size(), want.Aviation.AppearPoints.size()) << form.name;
            for (size_t k = 0; k < want.Aviation.AppearPoints.size(); ++k) {
                EXPECT_EQ(got.Aviation.AppearPoints[k].x, want.Aviation.AppearPoints[k].x) << form.name;
                EXPECT_EQ(got.Aviation.AppearPoints[k].y, want.Aviation.AppearPoints[k].y) << form.name;
                EXPECT_EQ(got.Aviation.AppearPoints[k].z, want.Aviation.AppearPoints[k].z) << form.name;
            }
        }
    }
}

// A string as it is expected in the stream: the byte count in chunk 1 and the bytes in chunk 2,
// with no terminator. For Po_2 that is the number 4 and then four bytes.
Bytes String(const std::string& text) {
    return Concat(
        {Chunk(1, Int32(static_cast<int32_t>(text.size()))), Chunk(2, Bytes(text.begin(), text.end()))});
}

// The expected bytes are built from the inside out, apart from the code under test, so a changed
// chunk number or order fails here even if it would still round-trip.
TEST(UnitCreationListTest, TheBinaryFormLaysTheChunksOutInNumberOrder) {
    SUnitCreationList list;
    list.Units.resize(1);  // written as it is: a list is filled only on reading
    SAviationInfo& aviation = list.Units[0].Aviation;
    aviation.Aircrafts.resize(1);
    aviation.Aircrafts[0] = {"Po_2", 2, 3};
    aviation.ParadropSoldierName = "para";
    aviation.ParadropSoldierCount = 4;
    aviation.RelaxTime = 25;
    aviation.AppearPoints = {{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}};
    list.Units[0].PartyName = "USSR";

    const Bytes aircraft = Concat({Chunk(1, String("Po_2")), Chunk(2, Int32(2)), Chunk(3, Int32(3))});
    // A list carries no count here: its elements follow one another as chunks that share the
    // number 1, in list order.
    const Bytes points = Concat({Chunk(1, FloatBytes({1, 2, 3})), Chunk(1, FloatBytes({4, 5, 6}))});
    // The relax time, 25, is chunk 3 and the soldier count, 4, is chunk 5, with the points between
    // them. The different values make an exchange of the two visible.
    const Bytes aviationChunks = Concat({Chunk(1, Chunk(1, aircraft)), Chunk(2, String("para")),
                                         Chunk(3, Int32(25)), Chunk(4, points), Chunk(5, Int32(4))});
    const Bytes entry = Concat({Chunk(1, aviationChunks), Chunk(7, String("USSR"))});
    // From the outside in: the list's own chunk, chunk 1 for Units, then chunk 1 for its single
    // entry.
    EXPECT_EQ(
        Save([&](IStructureSaver* saver) { SerializeUnitCreationList(saver, UNIT_CREATIONS_CHUNK, list); }),
        SavedStream(Chunk(UNIT_CREATIONS_CHUNK, Chunk(1, Chunk(1, entry)))));
}

// A missing number reads as 0 in the binary form, so a missing relax time is
// then replaced; a missing name or list keeps what the new entry had.
TEST(UnitCreationListTest, MissingBinaryNumbersReadAsZero) {
    const Bytes aircraft = Chunk(1, String("Pe_2"));  // no formation size, no planes
    // The entry's aviation, its list of slots, the slot.
    const Bytes entry = Chunk(1, Chunk(1, Chunk(1, aircraft)));
    // The list is not emptied before this read. The data names one side, yet two come out, and the
    // second is a full default side.
    SUnitCreationList list;
    SerializeUnitCreationList(Open(SavedStream(Chunk(UNIT_CREATIONS_CHUNK, Chunk(1, Chunk(1, entry))))),
                              UNIT_CREATIONS_CHUNK, list);
    ASSERT_EQ(list.Units.size(), 2u);
    const SAviationInfo& aviation = list.Units[0].Aviation;
    ASSERT_EQ(aviation.Aircrafts.size(), 5u);
    EXPECT_EQ(aviation.Aircrafts[0].Name, "Pe_2");
    // Zeros stay for the formation, the planes and the soldier count; of the numbers checked here
    // only the relax time is replaced. Slot 1, which the data lacks, has the 1 of a new record
    // instead.
    EXPECT_EQ(aviation.Aircrafts[0].FormationSize, 0);
    EXPECT_EQ(aviation.Aircrafts[0].Planes, 0);
    EXPECT_EQ(aviation.Aircrafts[1].FormationSize, 1);  // padded
    EXPECT_EQ(aviation.RelaxTime, 20);
    EXPECT_EQ(aviation.ParadropSoldierCount, 0);
    EXPECT_EQ(aviation.ParadropSoldierName, "USSR_rpd_43");
    EXPECT_EQ(list.Units[0].PartyName, "USSR");
    ExpectDefaultEntry(list.Units[1], "appended");
}

// Tells two kinds of absence apart. Without the list's own chunk or element, the list is left as
// it was. With that chunk or element present but empty, the old entries stay and the list is
// filled up to two sides.
TEST(UnitCreationListTest, AMissingListKeepsItsEntriesAndAMissingSideListIsFilledUp) {
    SUnitCreationList three;
    three.Resize(3);
    three.Units[2].PartyName = "Allies";

    SUnitCreationList list = three;
    // The stream holds only chunk 1 and the list is looked for under 13, so nothing of it is read
    // and the third side keeps its name.
    SerializeUnitCreationList(Open(SavedStream(Chunk(1, Int32(5)))), UNIT_CREATIONS_CHUNK, list);
    ASSERT_EQ(list.Units.size(), 3u);
    EXPECT_EQ(list.Units[2].PartyName, "Allies");
    ReadTree("<?xml version=\"1.0\"?><base/>",
             [&](IDataTree* tree) { SerializeTreeUnitCreationList(tree, "UnitCreations", list); });
    ASSERT_EQ(list.Units.size(), 3u);

    // The list's chunk or element without its entries: the defaults are filled in.
    for (const auto& form : FORMS) {
        SUnitCreationList one;
        one.Units.resize(1);
        one.Units[0].PartyName = "Finns";
        // The input is written by hand for each form, as a round trip would store the entries too.
        // Comparing the function pointer tells which form this pass is for.
        if (form.through == ThroughSaver)
            SerializeUnitCreationList(Open(SavedStream(Chunk(UNIT_CREATIONS_CHUNK, {}))),
                                      UNIT_CREATIONS_CHUNK, one);
        else
            ReadTree("<?xml version=\"1.0\"?><base><UnitCreations/></base>",
                     [&](IDataTree* tree) { SerializeTreeUnitCreationList(tree, "UnitCreations", one); });
        ASSERT_EQ(one.Units.size(), 2u) << form.name;
        EXPECT_EQ(one.Units[0].PartyName, "Finns") << form.name;
        ExpectDefaultEntry(one.Units[1], form.name);
    }
}

// An empty entry or aircraft slot is two bytes of a packed map, or an empty
// item, and reads as a whole default record: a list claiming more sides than
// a map has players, or more slots than a side flies, keeps its first
// entries only, read as they are.
TEST(UnitCreationListTest, ListsClaimingMoreThanAMapHoldsKeepTheirFirst) {
    // Meant to exceed both limits while the input stays small: the empty elements take 2 * 99,999
    // = 199,998 bytes in the binary form.
    constexpr size_t CLAIMED = 100000;
    // The list's entries, or the slots of its one entry; each list's first
    // element is named.
    const auto manyEntries = [](const Bytes& first, const std::string& firstItem) {
        std::pair<Bytes, std::string> many{first, firstItem};
        for (size_t i = 1; i < CLAIMED; ++i) {
            many.first.insert(many.first.end(), {1, 0});
            many.second += "<item/>";
        }
        return many;
    };
    // This side has a party name but no aviation, so its aircraft slots must come from the new
    // entry.
    const auto [entries, entryItems] =
        manyEntries(Chunk(1, Chunk(7, String("Finns"))), "<item><PartyName>Finns</PartyName></item>");
    const auto [slots, slotItems] =
        manyEntries(Chunk(1, Chunk(1, String("Pe_2"))), "<item><Name>Pe_2</Name></item>");
    // One kind of oversized list: its input in both forms and the sizes expected after reading.
    // firstName can be a plain function pointer because the lambdas given for it capture nothing.
    struct SCase {
        const char* name;
        Bytes units;  // the list's chunk 1
        std::string unitItems;
        size_t entries, slots;
        // The first element's name, read as it is.
        std::string (*firstName)(const SUnitCreationList&);
        const char* first;
    };
    // In the first case the sides are cut, and side 0 has the usual slots. In the second a single
    // side holds too many slots: these are cut to MAX_AIRCRAFT_SLOTS, and the list is filled up to
    // two sides.
    const SCase cases[] = {
        {"sides", entries, entryItems, MAX_UNIT_CREATIONS, AIRCRAFT_SLOTS,
         [](const SUnitCreationList& list) { return list.Units[0].PartyName; }, "Finns"},
        {"aircraft slots", Chunk(1, Chunk(1, Chunk(1, slots))),
         "<item><Aviation><Aircrafts>" + slotItems + "</Aircrafts></Aviation></item>", 2, MAX_AIRCRAFT_SLOTS,
         [](const SUnitCreationList& list) { return list.Units[0].Aviation.Aircrafts[0].Name; }, "Pe_2"},
    };
    for (const SCase& c : cases) {
        for (const auto& form : FORMS) {
            SCOPED_TRACE(std::string(c.name) + ", " + form.name);
            SUnitCreationList list;
            if (form.through == ThroughSaver)
                SerializeUnitCreationList(Open(SavedStream(Chunk(UNIT_CREATIONS_CHUNK, Chunk(1, c.units)))),
                                          UNIT_CREATIONS_CHUNK, list);
            else
                ReadTree(
                    "<?xml version=\"1.0\"?><base><UnitCreations><Units>" + c.unitItems +
                        "</Units></UnitCreations></base>",
                    [&](IDataTree* tree) { SerializeTreeUnitCreationList(tree, "UnitCreations", list); });
            ASSERT_EQ(list.Units.size(), c.entries);
            ASSERT_EQ(list.Units[0].Aviation.Aircrafts.size(), c.slots);
            // Only the first element was given a name, so finding it at index 0 shows that the
            // tail was cut and not the head.
            EXPECT_EQ(c.firstName(list), c.first);
            // In the first case this entry was read from an empty element; in the second it is the
            // side added to reach two. Either way it must be a full default record.
            ExpectDefaultEntry(list.Units.back(), "the last kept");
        }
    }
}

TEST(UnitCreationListTest, TheXMLFormNamesEveryValue) {
    SUnitCreationList list;
    list.Units.resize(1);
    list.Units[0].Aviation.AppearPoints = {{1.5f, 2.0f, 0.0f}};
    const std::string text =
        WriteTree([&](IDataTree* tree) { SerializeTreeUnitCreationList(tree, "UnitCreations", list); });
    // Searching for fragments leaves the order and spacing of the elements open. They do pin the
    // layout: numbers are attributes, strings and lists are child elements, and 2.0 is written as
    // 2.
    for (const char* part :
         {"<UnitCreations>", "<Units>", "<Aviation ParadropSoldierCount=\"1\" RelaxTime=\"30\">",
          "<Aircrafts>", "<item FormationSize=\"1\" Planes=\"1\">", "<Name>Yak-7</Name>",
          "<ParadropSoldierName>USSR_rpd_43</ParadropSoldierName>", "<AppearPoints>",
          "<item x=\"1.5\" y=\"2\" z=\"0\"", "<PartyName>USSR</PartyName>"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

}  // namespace
