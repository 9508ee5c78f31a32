/*
 * Tests a table that maps names to shared, reference-counted resources: loading on demand,
 * reloading, clearing, and saving and reading back under three serial modes. The test resource
 * takes its contents from a map of files in memory and counts what happens to it in one global
 * record, which the fixture resets before each test. Saved tables are read back through a factory
 * that knows both test classes, and the checks then compare object identity, contents, load counts
 * and reference counts.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "base/KavioBinding.h"
#include "base/SavedStrings.h"
#include "base/share/BasicShare.h"
#include "kavio/ISaveLoadSystem.h"
#include "tests/support/SaverTestSupport.h"

namespace {

// The factory makes objects by these numbers, so they must differ for a saved object to come back
// as its own class.
constexpr int TEST_RESOURCE_TYPE = 0x7E5A0001;
constexpr int OTHER_OBJECT_TYPE = 0x7E5A0002;
constexpr ChunkID TABLE_CHUNK = 50;

// The files the test resources load from, and what happened to them.
struct SWorld {
    std::map<std::string, std::string> files;
    std::map<std::string, int> loads;
    int unloads = 0;
    int clears = 0;
    int deaths = 0;
};
// Global because the share and the factory make the resources themselves, and a test has no chance
// to hand them a record of its own.
SWorld world;

// A resource whose contents come only from its file or from another
// resource: it saves nothing of itself, as dialogs and textures do.
class CTestResource : public CTRefCount<ISharedResource> {
public:
    ~CTestResource() override { ++world.deaths; }

    // Takes the other's contents, leaving it empty.
    void SwapData(ISharedResource* other) override {
        // The cast is unchecked, so the other resource must be of this class too.
        auto* from = static_cast<CTestResource*>(other);
        contents = std::move(from->contents);
        // A moved-from string has unspecified contents, so it is cleared explicitly. A resource
        // swapped with itself would end up empty here, which the tests without a table chunk would
        // notice.
        from->contents.clear();
    }
    uint32_t GetRefCount() override { return GetRefCountWord(); }
    const char* GetSharedResourceName() override { return name.c_str(); }
    void SetSharedResourceName(const char* newName) override { name = newName; }
    bool Load(int /*flag*/) override {
        // Counted before the file is looked up, so failed attempts count as well.
        ++world.loads[name];
        const auto file = world.files.find(name);
        if (file == world.files.end())
            return false;
        contents = file->second;
        return true;
    }
    void Unload() override {
        ++world.unloads;
        contents.clear();
    }

    std::string name;
    std::string contents;

protected:
    // Counted apart from Unload, so that a test can tell a resource being invalidated from one
    // being reloaded.
    void ClearContents() override {
        ++world.clears;
        contents.clear();
    }
};

// Registered with the factory but not a CTestResource, for a table entry that holds an object of
// the wrong class.
class COtherObject : public CTRefCount<IRefCount> {};

using CTestShare = CBasicShare<CTestResource, TEST_RESOURCE_TYPE>;

struct BasicShareTest : ::testing::Test {
    static CBasicObjectFactory& Factory() {
        // Built on first use and kept for the rest of the run, since AddFactory is given its
        // address.
        static CBasicObjectFactory factory = [] {
            CBasicObjectFactory made;
            made.RegisterType<CTestResource>(TEST_RESOURCE_TYPE);
            made.RegisterType<COtherObject>(OTHER_OBJECT_TYPE);
            return made;
        }();
        return factory;
    }
    static void SetUpTestSuite() { GetKavioBinding().pSLS->AddFactory(&Factory()); }
    void SetUp() override { world = SWorld{}; }

    // The share's saved table.
    Bytes Saved(CTestShare& share) {
        return Save([&](IStructureSaver* saver) { share.Serialize(saver); }, &Factory());
    }
    // The opened saver is a temporary that goes at the end of the statement, so reference counts
    // can be checked exactly once this returns.
    void ReadInto(CTestShare& share, const Bytes& bytes) {
        // The saver holds what it loaded until it goes.
        share.Serialize(Open(bytes, &Factory()).Get());
    }

    CTestShare share{TABLE_CHUNK, ".res"};
};

TEST_F(BasicShareTest, GetLoadsOnceAndReloadsOnlyInReloadModeTwo) {
    world.files = {{"a", "alpha"}};
    CTestResource* a = share.Get("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name, "a");
    EXPECT_EQ(a->contents, "alpha");
    // Only the table's owning reference: nothing for the caller.
    EXPECT_EQ(a->GetRefCount(), 4096u);
    EXPECT_EQ(share.Get("a"), a);
    EXPECT_EQ(world.loads["a"], 1);

    world.files["a"] = "beta";
    share.SetReloadMode(SHARE_RELOAD_ALWAYS);
    // Each Get in this mode unloads and loads the same object in place: two calls make two unloads
    // and bring the loads from one to three, while pointers handed out earlier stay good.
    EXPECT_EQ(share.Get("a"), a);
    EXPECT_EQ(share.Get("a"), a);
    EXPECT_EQ(a->contents, "beta");
    EXPECT_EQ(world.unloads, 2);
    EXPECT_EQ(world.loads["a"], 3);
}

TEST_F(BasicShareTest, FailedLoadLeavesNoEntryAndIsTriedAgain) {
    EXPECT_EQ(share.Get("late"), nullptr);
    EXPECT_FALSE(share.Holds("late"));
    // The object made for the failed attempt is destroyed, not kept for the next one.
    EXPECT_EQ(world.deaths, 1);

    world.files["late"] = "here now";
    CTestResource* late = share.Get("late");
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->contents, "here now");
    EXPECT_EQ(world.loads["late"], 2);
}

TEST_F(BasicShareTest, ClearingDropsUnheldResourcesAndInvalidatesHeldOnes) {
    world.files = {{"held", "h"}, {"unheld", "u"}};
    CRefPtr<CTestResource> screen = share.Get("held");
    share.Get("unheld");
    // The table's owning reference counts 4096 and the one held by screen adds 1.
    EXPECT_EQ(screen->GetRefCount(), 4097u);

    // The resource at 4096 has no holder but the table and goes; the one at 4097 stays. The
    // dropped one is destroyed without ClearContents, so the clears remain 0.
    EXPECT_EQ(share.ClearUnreferenced(), 1);
    EXPECT_TRUE(share.Holds("held"));
    EXPECT_FALSE(share.Holds("unheld"));
    EXPECT_EQ(world.deaths, 1);
    EXPECT_EQ(world.clears, 0);

    // Here the held entry goes too. Its object lives on, emptied and invalid, until screen lets go
    // of it, which is why the deaths rise only after the Reset.
    EXPECT_EQ(share.ClearAll(), 1);
    EXPECT_FALSE(share.Holds("held"));
    EXPECT_EQ(screen->IsValid(), 0);
    EXPECT_EQ(screen->contents, "");
    EXPECT_EQ(world.clears, 1);
    EXPECT_EQ(world.deaths, 1);
    screen.Reset();
    EXPECT_EQ(world.deaths, 2);
}

TEST_F(BasicShareTest, SavedTableReadsBackAsTheSerialModeSays) {
    // The saved table carries no contents, so they show where a resource got them: "file a,
    // edited" means its file was read again, "file a" that it took over what the running table had
    // loaded.
    const struct {
        int mode;
        bool keepsUnsaved;     // "c", held only by the running table
        std::string contents;  // of "a" afterwards
        int loadsOfA;          // while the saved table is read
    } cases[] = {
        {SHARE_SERIAL_LOAD, false, "file a, edited", 1},
        {SHARE_SERIAL_KEEP_LOADED, false, "file a", 0},
        {SHARE_SERIAL_MERGE, true, "file a", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        world = SWorld{};
        world.files = {{"a", "file a"}, {"b", "file b"}, {"c", "file c"}};
        CTestShare saved{TABLE_CHUNK, ".res"};
        saved.Get("a");
        saved.Get("b");
        const Bytes bytes = Saved(saved);

        CTestShare running{TABLE_CHUNK, ".res"};
        CRefPtr<CTestResource> screen = running.Get("a");
        // A raw pointer that holds no reference: it may be compared only where the table keeps the
        // entry.
        CTestResource* c3 = running.Get("c");
        world.files["a"] = "file a, edited";
        // Forgets the loads of the set-up, so that only those caused by reading the table are
        // counted.
        world.loads.clear();
        running.SetSerialMode(c.mode);
        ReadInto(running, bytes);

        CTestResource* a = running.Get("a");
        CTestResource* b = running.Get("b");
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        // The table now has a new object even where the contents were kept. Since screen keeps the
        // old one alive, the two addresses cannot coincide by chance.
        EXPECT_NE(a, screen.Get());
        EXPECT_EQ(a->name, "a");
        EXPECT_EQ(a->contents, c.contents);
        EXPECT_EQ(world.loads["a"], c.loadsOfA);
        EXPECT_EQ(b->name, "b");
        EXPECT_EQ(b->contents, "file b");
        EXPECT_EQ(a->GetRefCount(), 4096u);
        // The replaced resource lost its owner: a screen still holding it
        // sees it cleared.
        EXPECT_EQ(screen->IsValid(), 0);
        EXPECT_EQ(running.Holds("c"), c.keepsUnsaved);
        if (c.keepsUnsaved) {
            EXPECT_EQ(running.Get("c"), c3);
        }
    }
}

TEST_F(BasicShareTest, EmptyAndMissingChunksByMode) {
    CTestShare empty{TABLE_CHUNK, ""};
    const Bytes emptyTable = Saved(empty);
    EXPECT_EQ(emptyTable, SavedStream(Chunk(TABLE_CHUNK, {})));
    // The chunk has another number, so the share finds no table of its own in the stream.
    const Bytes noTable = SavedStream(Chunk(TABLE_CHUNK + 1, {}));

    // An empty chunk is a saved table without entries, so the running entry goes unless the mode
    // merges. Without a chunk the entry stays in every mode, and SHARE_SERIAL_LOAD loads it once
    // more.
    const struct {
        int mode;
        // A reference, because the trace below tells the two streams apart by address.
        const Bytes& bytes;
        bool keepsEntry;
        int loads;  // of the kept entry
    } cases[] = {
        {SHARE_SERIAL_LOAD, emptyTable, false, 0},    {SHARE_SERIAL_KEEP_LOADED, emptyTable, false, 0},
        {SHARE_SERIAL_MERGE, emptyTable, true, 0},    {SHARE_SERIAL_LOAD, noTable, true, 1},
        {SHARE_SERIAL_KEEP_LOADED, noTable, true, 0}, {SHARE_SERIAL_MERGE, noTable, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << c.mode << (&c.bytes == &noTable ? ", no chunk" : ", empty"));
        world = SWorld{};
        world.files = {{"a", "file a"}};
        CTestShare running{TABLE_CHUNK, ""};
        CTestResource* a = running.Get("a");
        world.loads.clear();
        running.SetSerialMode(c.mode);
        ReadInto(running, c.bytes);

        EXPECT_EQ(running.Holds("a"), c.keepsEntry);
        EXPECT_EQ(world.loads["a"], c.loads);
        if (c.keepsEntry) {
            EXPECT_EQ(running.Get("a"), a);
            // Never emptied by taking over its own contents.
            EXPECT_EQ(a->contents, "file a");
        }
    }
}

TEST_F(BasicShareTest, EntriesWithoutAResourceOfTheClassAreFilledOnDemand) {
    world.files = {{"a", "file a"}, {"b", "file b"}};
    // "a" names an object of another class, "b" has no resource chunk.
    const Bytes bytes = Save(
        [](IStructureSaver* saver) {
            // Written by hand in the layout the share reads: inside the table chunk, a name chunk
            // followed by an optional resource chunk for each entry.
            saver->StartChunk(TABLE_CHUNK);
            std::string a = "a", b = "b";
            SerializeStringChunk(saver, CHUNK_SHARE_NAME, a);
            saver->StartChunk(CHUNK_SHARE_RESOURCE);
            saver->StoreObject(new COtherObject);
            saver->FinishChunk();
            SerializeStringChunk(saver, CHUNK_SHARE_NAME, b);
            saver->FinishChunk();
        },
        &Factory());
    share.SetSerialMode(SHARE_SERIAL_LOAD);
    ReadInto(share, bytes);
    EXPECT_TRUE(share.Holds("a"));
    EXPECT_TRUE(share.Holds("b"));
    // Reading keeps both names but loads nothing, even in this mode, as neither has a resource to
    // load into. The first Get makes one.
    EXPECT_EQ(world.loads.size(), 0u);

    ASSERT_NE(share.Get("a"), nullptr);
    EXPECT_EQ(share.Get("a")->contents, "file a");
    ASSERT_NE(share.Get("b"), nullptr);
    EXPECT_EQ(share.Get("b")->contents, "file b");
}

// A saved table naming one resource under `names` names.
Bytes OneResourceUnderNames(int names) {
    return Save(
        [names](IStructureSaver* saver) {
            saver->StartChunk(TABLE_CHUNK);
            auto* resource = new CTestResource;
            for (int i = 0; i < names; ++i) {
                std::string name = "name" + std::to_string(i);
                SerializeStringChunk(saver, CHUNK_SHARE_NAME, name);
                saver->StartChunk(CHUNK_SHARE_RESOURCE);
                // The same pointer is stored each time, so that all names read back as one object
                // whose count grows with every name.
                saver->StoreObject(resource);
                saver->FinishChunk();
            }
            saver->FinishChunk();
        },
        &BasicShareTest::Factory());
}

TEST_F(BasicShareTest, OneResourceNamedPastItsCountWordIsLeftOutOfTheLastNames) {
    // Each name adds one owning reference to a field that ends at REF_FIELD_MAX, and the last
    // REF_KEPT_FREE of them are not handed out to names.
    constexpr int READABLE = static_cast<int>(REF_FIELD_MAX - REF_KEPT_FREE);
    // The most names that all get the resource, one more than that, and one more than the field
    // itself could count.
    const int sizes[] = {READABLE, READABLE + 1, static_cast<int>(REF_FIELD_MAX) + 1};
    const int modes[] = {SHARE_SERIAL_LOAD, SHARE_SERIAL_KEEP_LOADED, SHARE_SERIAL_MERGE};
    for (const int names : sizes) {
        const Bytes bytes = OneResourceUnderNames(names);
        for (const int mode : modes) {
            SCOPED_TRACE(testing::Message() << names << " names, mode " << mode);
            CTestShare running{TABLE_CHUNK, ".res"};
            running.SetSerialMode(mode);
            // Read twice, so that the second read meets a table already full
            // of one resource.
            ReadInto(running, bytes);
            ReadInto(running, bytes);
            CTestResource* resource = nullptr;
            int named = 0;
            // Names without a resource are not visited, so this counts only those that share the
            // object.
            running.ForEach([&](const std::string& /*name*/, CTestResource* held) {
                resource = held;
                ++named;
            });
            ASSERT_NE(resource, nullptr);
            EXPECT_EQ(named, std::min(names, READABLE));
            // Holds after the second read as well, so the first read's references were given back
            // and none were added twice.
            EXPECT_EQ(resource->GetRefCount(), static_cast<uint32_t>(named) * REF_OWNING);
            // A name left without its resource stays, to be loaded anew on
            // demand, except where merging passes over such names.
            EXPECT_EQ(running.Holds("name" + std::to_string(names - 1)),
                      mode != SHARE_SERIAL_MERGE || names <= READABLE);
        }
    }
}

}  // namespace
