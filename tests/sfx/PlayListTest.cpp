// Play lists: the names each order rule hands out, call after call, the
// shuffle's bag and the saved form.

#include "sfx/music/PlayList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "base/ModuleDescriptor.h"
#include "kavio/serial/ValueForms.h"
#include "platform/crt/Rand.h"
#include "tests/support/SaverTestSupport.h"

// Declared by hand so that the last-but-one test can go through the module's exported entry point
// and its object factory instead of making the list directly.
DLL_EXPORT SModuleDescriptor* GetModuleDescriptor();

namespace {

using Names = std::vector<std::string>;

// Text that takes the place of a null answer, since a std::string cannot be built from a null
// pointer. With it an exhausted or empty list can be written into the expected vectors like a
// name.
constexpr const char* NONE = "<null>";

// The next `count` answers; null shows as NONE.
Names Next(IPlayList* list, int count) {
    // The answers are copied into strings at once, so what the list does with its own storage
    // later cannot change them.
    Names names;
    for (int i = 0; i < count; ++i) {
        const char* name = list->GetNext();
        names.emplace_back(name != nullptr ? name : NONE);
    }
    return names;
}

// Sets the order first and then adds the names, so the names arrive under the rule being tested.
// The returned reference keeps the list alive for the caller.
CRefPtr<CPlayList> List(int mode, const Names& names) {
    CRefPtr<CPlayList> list = new CPlayList;
    list->SetMode(mode);
    for (const std::string& name : names)
        list->Add(name.c_str());
    return list;
}

// A seed after which the run-time's rand shuffles A, B, C into C, A, B:
// the first draw even, the second a multiple of 3.
unsigned int SeedShufflingIntoCAB() {
    // Tries seeds on a local state, so the generator the list draws from is left alone and the
    // test must still pass the answer to NCrt::srand. An even first draw swaps B with A, giving B,
    // A, C; a second draw divisible by 3 swaps C with the front, giving C, A, B.
    for (unsigned int seed = 1;; ++seed) {
        uint32_t state = seed;
        const int first = NCrt::RandStep(state);
        const int second = NCrt::RandStep(state);
        if (first % 2 == 0 && second % 3 == 0)
            return seed;
    }
}

TEST(PlayListTest, EachOrderHandsOutItsNames) {
    // One row is played in three steps: `before` answers are taken and dropped, `between` changes
    // the list if it is set, then as many answers as `answers` holds are compared.
    struct SCase {
        const char* what;
        int mode;
        Names names;
        std::function<void(IPlayList*)> between;  // after the first answers
        int before;
        Names answers;
    };
    // Rows with 4 answers taken first have run two names past their end, so a later Add no longer
    // helps while Clear starts afresh. The change to cyclic order comes after A was handed out,
    // hence B, C, A. Mode 3 matches no order rule and answers null even with names present.
    const SCase cases[] = {
        {"empty sequential", PLAY_LIST_SEQUENTIAL, {}, nullptr, 0, {NONE, NONE}},
        {"empty shuffled", PLAY_LIST_SHUFFLED, {}, nullptr, 0, {NONE, NONE}},
        {"empty cyclic", PLAY_LIST_CYCLIC, {}, nullptr, 0, {NONE, NONE}},
        {"unknown mode", 3, {"A", "B"}, nullptr, 0, {NONE, NONE}},
        {"cyclic", PLAY_LIST_CYCLIC, {"A", "B"}, nullptr, 0, {"A", "B", "A", "B", "A"}},
        {"sequential", PLAY_LIST_SEQUENTIAL, {"A", "B"}, nullptr, 0, {"A", "B", NONE, NONE}},
        {"sequential stays exhausted",
         PLAY_LIST_SEQUENTIAL,
         {"A", "B"},
         [](IPlayList* list) { list->Add("C"); },
         4,
         {NONE, NONE}},
        {"sequential after Clear",
         PLAY_LIST_SEQUENTIAL,
         {"A", "B"},
         [](IPlayList* list) {
             list->Clear();
             list->Add("C");
         },
         4,
         {"C", NONE}},
        {"sequential to cyclic keeps the position",
         PLAY_LIST_SEQUENTIAL,
         {"A", "B", "C"},
         [](IPlayList* list) { list->SetMode(PLAY_LIST_CYCLIC); },
         1,
         {"B", "C", "A"}},
        {"one name shuffled", PLAY_LIST_SHUFFLED, {"A"}, nullptr, 0, {"A", "A", "A"}},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.what);
        CRefPtr<CPlayList> list = List(row.mode, row.names);
        Next(list, row.before);
        if (row.between)
            row.between(list);
        EXPECT_EQ(Next(list, static_cast<int>(row.answers.size())), row.answers);
    }
}

TEST(PlayListTest, ShuffledOrderDealsEachShuffleButItsFirstName) {
    // The seed must be set before the first answer is asked for, as that is when the bag is
    // shuffled. From C, A, B the answers come off the back: B is passed over, then A and C follow.
    NCrt::srand(SeedShufflingIntoCAB());
    CRefPtr<CPlayList> list = List(PLAY_LIST_SHUFFLED, {"A", "B", "C"});
    EXPECT_EQ(Next(list, 2), (Names{"A", "C"}));
    // The bag ran empty: the next answer comes from a new shuffle.
    const char* third = list->GetNext();
    ASSERT_NE(third, nullptr);

    // Two names give at most two answers a shuffle, so twenty answers need at least ten shuffles.
    // Their order is left open; only a name from outside the list would fail.
    CRefPtr<CPlayList> two = List(PLAY_LIST_SHUFFLED, {"A", "B"});
    for (int i = 0; i < 20; ++i) {
        const std::string name = two->GetNext();
        EXPECT_TRUE(name == "A" || name == "B") << name;
    }
}

TEST(PlayListTest, ClearInShuffledOrderLetsTheOldBagOutFirst) {
    // After the answer A the bag still owes C. Clear drops the names but not the bag, so C comes
    // out once more although it is no longer in the list, and only the next shuffle deals X and Y.
    NCrt::srand(SeedShufflingIntoCAB());
    CRefPtr<CPlayList> list = List(PLAY_LIST_SHUFFLED, {"A", "B", "C"});
    EXPECT_EQ(Next(list, 1), Names{"A"});
    list->Clear();
    list->Add("X");
    list->Add("Y");
    EXPECT_EQ(Next(list, 1), Names{"C"});
    for (const std::string& name : Next(list, 6))
        EXPECT_TRUE(name == "X" || name == "Y") << name;

    // A single new name follows the old bag too.
    NCrt::srand(SeedShufflingIntoCAB());
    CRefPtr<CPlayList> single = List(PLAY_LIST_SHUFFLED, {"A", "B", "C"});
    Next(single, 1);
    single->Clear();
    single->Add("X");
    EXPECT_EQ(Next(single, 3), (Names{"C", "X", "X"}));
}

TEST(PlayListTest, ASavedListGoesOnWhereItStood) {
    NCrt::srand(SeedShufflingIntoCAB());
    CRefPtr<CPlayList> list = List(PLAY_LIST_SHUFFLED, {"music\\a", "music\\b", "music\\c"});
    list->GetNext();
    const Bytes saved = Save([&](IStructureSaver* saver) { list->Serialize(saver); });

    // Starts with another name and another order, so that a load which merely added to the list or
    // kept its mode would show.
    CRefPtr<CPlayList> loaded = List(PLAY_LIST_CYCLIC, {"stale"});
    loaded->Serialize(Open(saved));
    // The bag holds [c, a]: c next, then a refill.
    EXPECT_EQ(Next(loaded, 1), Names{"music\\c"});
    // The loaded list has given one answer since the load, so the original must give one too
    // before both are saved. Equal bytes then show that names, bag, position and mode agree.
    EXPECT_EQ(Save([&](IStructureSaver* saver) { loaded->Serialize(saver); }),
              Save([&](IStructureSaver* saver) {
                  list->GetNext();
                  list->Serialize(saver);
              }));

    // The form: names and bag as lists of strings, position, mode.
    CRefPtr<IStructureSaver> reader = Open(saved);
    ASSERT_TRUE(reader->StartChunk(CPlayList::CHUNK_NAMES));
    EXPECT_EQ(reader->CountChunks(CPlayList::CHUNK_LIST_NAME), 3);
    // Chunk counters start at 1, so 2 is the second name. It is still music\b, because shuffling
    // reorders the bag and leaves the names in the order they were added.
    reader->SetChunkCounter(2);
    std::string second;
    SerializeChunk(reader.Get(), CPlayList::CHUNK_LIST_NAME, second);
    EXPECT_EQ(second, "music\\b");
    reader->FinishChunk();
    // Neither a valid position nor a mode, so the values checked below can only come from the
    // saved bytes.
    int32_t position = -5;
    int32_t mode = -5;
    reader->DataChunk(CPlayList::CHUNK_POSITION, &position, 4);
    reader->DataChunk(CPlayList::CHUNK_MODE, &mode, 4);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(mode, PLAY_LIST_SHUFFLED);
}

// A list's form written by hand, as another build or a damaged file has it.
Bytes SavedList(const Names& names, int32_t position, int32_t mode) {
    // The same chunk calls read and write and take their value by address or reference, which is
    // why the names are copied in the loop. No bag is written, so this form suits the sequential
    // and cyclic orders.
    return Save([&](IStructureSaver* saver) {
        saver->StartChunk(CPlayList::CHUNK_NAMES);
        for (std::string name : names)
            SerializeChunk(saver, CPlayList::CHUNK_LIST_NAME, name);
        saver->FinishChunk();
        saver->DataChunk(CPlayList::CHUNK_POSITION, &position, 4);
        saver->DataChunk(CPlayList::CHUNK_MODE, &mode, 4);
    });
}

TEST(PlayListTest, ASavedPositionOutsideTheListAnswersWithinIt) {
    struct SCase {
        int32_t position;
        int32_t mode;
        const char* answer;
    };
    // The saved position is that of the last answer, and the next one is a step further: 1 leads
    // to index 2, which is C. In sequential order a step past the end answers null, so 5 leads to
    // 6 of 3 names.
    const SCase cases[] = {
        {-7, PLAY_LIST_SEQUENTIAL, NONE},
        {INT32_MAX, PLAY_LIST_SEQUENTIAL, NONE},
        {5, PLAY_LIST_SEQUENTIAL, NONE},
        {1, PLAY_LIST_SEQUENTIAL, "C"},
        // Taken as unsigned: (2^32 - 7 + 1) mod 3 and 2^31 mod 3.
        {-7, PLAY_LIST_CYCLIC, "B"},
        {INT32_MAX, PLAY_LIST_CYCLIC, "C"},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(testing::Message() << row.position << " in mode " << row.mode);
        CRefPtr<CPlayList> list = new CPlayList;
        list->Serialize(Open(SavedList({"A", "B", "C"}, row.position, row.mode)));
        EXPECT_EQ(Next(list, 1), Names{row.answer});
    }
}

TEST(PlayListTest, TheModuleMakesPlayListsAsItsSixthClass) {
    IObjectFactory* factory = GetModuleDescriptor()->Factory;
    // The factory fills an array of the caller's size, so the count is asked for first. The ids
    // are sorted before comparing, which leaves the factory free to list its classes in another
    // order.
    std::vector<SObjectTypeEntry> entries(static_cast<size_t>(factory->GetNumTypes()));
    factory->GetTypes(entries.data(), static_cast<int>(entries.size()));
    std::vector<int> ids;
    for (const SObjectTypeEntry& entry : entries)
        ids.push_back(entry.nTypeID);
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int>{0x10090001, 0x10090002, 0x10090003, 0x10090004, 0x10090005,
                                     CLASS_ID_PLAY_LIST}));
    CRefPtr<IRefCount> made = factory->CreateObject(CLASS_ID_PLAY_LIST);
    // A plain pointer into the object that `made` holds, so `made` must outlive it.
    auto* list = dynamic_cast<IPlayList*>(made.Get());
    ASSERT_NE(list, nullptr);
    list->Add("A");
    list->Add("B");
    EXPECT_EQ(Next(list, 3), (Names{"A", "B", "A"})) << "made in cyclic order";
}

TEST(PlayListTest, TheLastOwnerLeavingEmptiesTheList) {
    CRefPtr<CPlayList> list = List(PLAY_LIST_SEQUENTIAL, {"A", "B"});
    Next(list, 1);
    { COwnerPtr<CPlayList> owner = list.Get(); }
    list->Add("C");
    list->Add("D");
    // The third answer is C and not null: losing its last owner took the list back to cyclic order
    // as well as dropping A and B.
    EXPECT_EQ(Next(list, 3), (Names{"C", "D", "C"}));
}

}  // namespace
