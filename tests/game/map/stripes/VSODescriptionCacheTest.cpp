// The roads and rivers of one terrain read share one read of each description
// file, and what a description may bring into its stripes is bounded.
#include "game/map/stripes/VSODescriptionCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"
#include "game/map/terrain/TerrainInfo.h"
#include "tests/game/map/MapRecordBytes.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/MainStorageFolder.h"
#include "tests/support/OpenCountingStorage.h"
#include "tests/support/TreeTestSupport.h"

namespace NDescriptionLoads {
namespace {

constexpr ChunkID TERRAIN_CHUNK = 1;

// Description files in a main data storage that counts how often each opens.
class CCountedDescriptions {
public:
    CCountedDescriptions()
        : pStorage(new COpenCountingStorage(FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE))) {
        GetKavioBinding().pSingleton->Register(SINGLETON_MAIN_STORAGE, pStorage.Get());
    }

    // `descName` with '\' between folders, as stripes name descriptions.
    void Write(const std::string& descName, const std::string& contents) const {
        std::string path = "data/" + descName + DESCRIPTION_EXTENSION;
        for (char& c : path)
            if (c == '\\')
                c = '/';
        oFolder.Write(path, contents);
    }
    void Write(const std::string& descName, SVectorStripeObjectDesc desc) const {
        Write(descName, WriteTree([&](IDataTree* tree) {
                  SerializeTreeRecordAltEntry(tree, VSO_DESCRIPTION_ELEMENT, desc);
              }));
    }
    int Opens(const std::string& descName) const { return pStorage->Opens(descName + DESCRIPTION_EXTENSION); }
    int AllOpens() const { return pStorage->AllOpens(); }

private:
    CMainStorageFolder oFolder;
    CRefPtr<COpenCountingStorage> pStorage;
};

SVSOLayer Layer(const std::string& texture) {
    SVSOLayer layer;
    layer.Texture = texture;
    layer.NumCells = 2;
    return layer;
}

SVectorStripeObjectDesc OneLayer(int type, float passability, const std::string& texture) {
    SVectorStripeObjectDesc desc;
    desc.Type = type;
    desc.Passability = passability;
    desc.Layers = {Layer(texture)};
    return desc;
}

// What the map itself holds for every stripe.
SVectorStripeObjectDesc Stored() { return OneLayer(0, 0.75f, "stored"); }
SVectorStripeObjectDesc Brook() { return OneLayer(2, 1.0f, "rivers\\water"); }

SVectorStripeObjectDesc Gravel() {
    SVectorStripeObjectDesc desc;
    desc.Passability = 0.25f;
    desc.BottomBorders = {Layer("roads\\kerb")};
    desc.Layers = {Layer("roads\\gravel"), Layer("roads\\dust")};
    desc.AmbientSound = "crunch";
    return desc;
}

SVectorStripeObject StoredStripe(const std::string& descName, int id) {
    SVectorStripeObject stripe;
    static_cast<SVectorStripeObjectDesc&>(stripe) = Stored();
    stripe.DescName = descName;
    stripe.Points.resize(2);
    stripe.Points[1].Pos = {static_cast<float>(id), 1.0f, 0.0f};
    stripe.ControlPoints = {{static_cast<float>(id), 0.0f, 0.0f}};
    stripe.ID = id;
    return stripe;
}

// The stripe as stored, laid from `desc`.
SVectorStripeObject Laid(SVectorStripeObject stripe, const SVectorStripeObjectDesc& desc) {
    static_cast<SVectorStripeObjectDesc&>(stripe) = desc;
    return stripe;
}

// Writes the terrain in the form and reads it into a fresh one.
STerrainInfo RoundTrip(STerrainInfo terrain, EForm form) {
    STerrainInfo read;
    if (form == EForm::BINARY) {
        const Bytes bytes =
            Save([&](IStructureSaver* saver) { SerializeRecord(saver, TERRAIN_CHUNK, terrain); });
        SerializeRecord(Open(bytes).Get(), TERRAIN_CHUNK, read);
    } else {
        ReadTree(WriteTree([&](IDataTree* tree) { terrain.SerializeTree(tree); }),
                 [&](IDataTree* tree) { read.SerializeTree(tree); });
    }
    return read;
}

// Stripes are the same when they write the same bytes.
Bytes StripeBytes(std::vector<SVectorStripeObject> stripes) {
    return Save([&](IStructureSaver* saver) { SerializeRecordVector(saver, 1, stripes); });
}

void ExpectStripes(const std::vector<SVectorStripeObject>& read,
                   const std::vector<SVectorStripeObject>& expected) {
    ASSERT_EQ(read.size(), expected.size());
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(static_cast<const SVectorStripeObjectDesc&>(read[i]),
                  static_cast<const SVectorStripeObjectDesc&>(expected[i]))
            << "stripe " << i << " named \"" << read[i].DescName << "\"";
    EXPECT_EQ(StripeBytes(read), StripeBytes(expected));
}

// Every stripe of the terrain gets what a stripe read alone gets: the
// description of the file it names, the default one for a file without the
// element, or what the map holds when there is no file; yet each file opens
// once a read, however many stripes name it, and again on the next read.
TEST(VSODescriptionCacheTest, ATerrainReadsEachDescriptionOnceForAllItsStripes) {
    constexpr int GRAVEL_ROADS = 40;
    constexpr int BROOKS = 10;
    for (EForm form : {EForm::BINARY, EForm::XML}) {
        SCOPED_TRACE(form == EForm::BINARY ? "binary" : "XML");
        CCountedDescriptions files;
        files.Write("roads\\gravel", Gravel());
        files.Write("rivers\\brook", Brook());
        files.Write("roads\\bare", "<?xml version=\"1.0\"?><base><Other Type=\"3\"/></base>");
        STerrainInfo terrain;
        std::vector<SVectorStripeObject> roads, rivers;
        for (int i = 0; i < GRAVEL_ROADS; ++i)
            terrain.Roads.push_back(StoredStripe("roads\\gravel", i));
        for (const char* name : {"roads\\missing", "roads\\bare", "", "roads\\missing", "roads\\bare", ""})
            terrain.Roads.push_back(StoredStripe(name, static_cast<int>(terrain.Roads.size())));
        for (int i = 0; i < BROOKS; ++i)
            terrain.Rivers.push_back(StoredStripe("rivers\\brook", i));
        terrain.Rivers.push_back(StoredStripe("roads\\gravel", BROOKS));

        for (const SVectorStripeObject& road : terrain.Roads) {
            const std::string& name = road.DescName;
            roads.push_back(name == "roads\\gravel" ? Laid(road, Gravel())
                            : name == "roads\\bare" ? Laid(road, SVectorStripeObjectDesc())
                                                    : road);
        }
        for (const SVectorStripeObject& river : terrain.Rivers)
            rivers.push_back(Laid(river, river.DescName == "rivers\\brook" ? Brook() : Gravel()));

        const STerrainInfo read = RoundTrip(terrain, form);
        ExpectStripes(read.Roads, roads);
        ExpectStripes(read.Rivers, rivers);
        for (const char* name : {"roads\\gravel", "rivers\\brook", "roads\\bare", "roads\\missing"})
            EXPECT_EQ(files.Opens(name), 1) << name;
        EXPECT_EQ(files.AllOpens(), 4);

        files.Write("roads\\gravel", Brook());
        const STerrainInfo again = RoundTrip(terrain, form);
        EXPECT_EQ(static_cast<const SVectorStripeObjectDesc&>(again.Roads.front()), Brook());
        EXPECT_EQ(files.Opens("roads\\gravel"), 2);
    }
}

std::string Items(const char* list, size_t count) {
    std::string items;
    for (size_t i = 0; i < count; ++i)
        items += "<item/>";
    return std::string("<") + list + ">" + items + "</" + list + ">";
}

std::string DescriptionText(const std::string& inside) {
    return "<?xml version=\"1.0\"?><base><VSODescription>" + inside + "</VSODescription></base>";
}

// A few bytes of file can claim layers by the hundred, and every stripe laid
// from the description would carry a copy: a description that would add more
// than the bound to each stripe is refused like a missing file, once a read.
TEST(VSODescriptionCacheTest, ADescriptionThatWouldWeighDownEveryStripeIsRefused) {
    constexpr size_t MAX_BYTES = CVSODescriptionCache::MAX_DESCRIPTION_BYTES;
    const size_t fitting = MAX_BYTES / sizeof(SVSOLayer);
    SVectorStripeObjectDesc fittingLayers;
    fittingLayers.Layers.resize(fitting);
    SVectorStripeObjectDesc fittingBorders;
    fittingBorders.BottomBorders.resize(fitting);
    const struct {
        const char* what;
        std::string file;
        bool refused;
        SVectorStripeObjectDesc applied;
    } cases[] = {
        {"layers up to the bound", DescriptionText(Items("Layers", fitting)), false, fittingLayers},
        {"border layers up to the bound", DescriptionText(Items("BottomBorders", fitting)), false,
         fittingBorders},
        {"layers past the bound", DescriptionText(Items("Layers", fitting + 1)), true, {}},
        {"layers and border layers past the bound",
         DescriptionText(Items("BottomBorders", fitting / 2 + 1) + Items("Layers", fitting / 2 + 1)),
         true,
         {}},
        {"hundreds of layers", DescriptionText(Items("Layers", 500)), true, {}},
        {"a texture name past the bound",
         DescriptionText("<Layers><item><Texture>" + std::string(MAX_BYTES, 't') +
                         "</Texture></item></Layers>"),
         true,
         {}},
        {"a sound name past the bound",
         DescriptionText("<AmbientSound>" + std::string(MAX_BYTES + 1, 's') + "</AmbientSound>"),
         true,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CCountedDescriptions files;
        files.Write("roads\\heavy", c.file);
        STerrainInfo terrain;
        for (int i = 0; i < 3; ++i)
            terrain.Roads.push_back(StoredStripe("roads\\heavy", i));
        CDebugOutputCapture output;
        const STerrainInfo read = RoundTrip(terrain, EForm::BINARY);
        ASSERT_EQ(read.Roads.size(), 3u);
        for (const SVectorStripeObject& road : read.Roads)
            EXPECT_EQ(static_cast<const SVectorStripeObjectDesc&>(road), c.refused ? Stored() : c.applied);
        EXPECT_EQ(files.Opens("roads\\heavy"), 1);
        const size_t told = output.Text().find("Stripe description \"roads\\heavy\" would add");
        EXPECT_EQ(told != std::string::npos, c.refused) << output.Text();
        if (c.refused) {
            EXPECT_EQ(output.Text().find("Stripe description", told + 1), std::string::npos) << output.Text();
        }
    }
}

// Tiny stripes by the thousand naming one description near the bound would
// each carry a copy of it: what one read hands out in all stays within the
// budget its stripes' bytes give (a fixed one in XML), the stripes after
// keep what the map holds, and that is told once.
TEST(VSODescriptionCacheTest, AReadHandsOutNoMoreThanItsStripesBytesAllow) {
    constexpr size_t STRIPES = 3000;
    const size_t layers = CVSODescriptionCache::MAX_DESCRIPTION_BYTES / sizeof(SVSOLayer);
    const size_t bytes = layers * sizeof(SVSOLayer);
    SVectorStripeObjectDesc heavy;
    heavy.Layers.resize(layers);
    CCountedDescriptions files;
    files.Write("roads\\heavy", DescriptionText(Items("Layers", layers)));
    STerrainInfo terrain;
    for (size_t i = 0; i < STRIPES; ++i)
        terrain.Roads.push_back(StoredStripe("roads\\heavy", static_cast<int>(i)));
    const size_t terrainBytes =
        Save([&](IStructureSaver* saver) { SerializeRecord(saver, TERRAIN_CHUNK, terrain); }).size();
    for (EForm form : {EForm::BINARY, EForm::XML}) {
        SCOPED_TRACE(form == EForm::BINARY ? "binary" : "XML");
        const size_t budget = form == EForm::BINARY
                                  ? CVSODescriptionCache::MIN_LOAD_BYTES +
                                        CVSODescriptionCache::DESCRIPTION_BYTES_PER_STRIPE_BYTE * terrainBytes
                                  : CVSODescriptionCache::MAX_UNSIZED_LOAD_BYTES;
        CDebugOutputCapture output;
        const STerrainInfo read = RoundTrip(terrain, form);
        ASSERT_EQ(read.Roads.size(), STRIPES);
        const auto isHeavy = [&](const SVectorStripeObject& road) {
            return static_cast<const SVectorStripeObjectDesc&>(road) == heavy;
        };
        const size_t laid = std::count_if(read.Roads.begin(), read.Roads.end(), isHeavy);
        EXPECT_LE(laid * bytes, budget);
        EXPECT_GT(laid * bytes + bytes, std::min(budget, CVSODescriptionCache::MIN_LOAD_BYTES));
        for (size_t i = laid; i < STRIPES; ++i)
            ASSERT_EQ(static_cast<const SVectorStripeObjectDesc&>(read.Roads[i]), Stored()) << "stripe " << i;
        const std::string told = "Stripe descriptions have handed out";
        const size_t at = output.Text().find(told);
        EXPECT_NE(at, std::string::npos) << output.Text();
        EXPECT_EQ(output.Text().find(told, at + 1), std::string::npos);
    }
}

// Names spelt apart open files apart, so a read opens at most so many; the
// stripes naming the others keep what the map holds.
TEST(VSODescriptionCacheTest, ATerrainReadOpensABoundedNumberOfDescriptionFiles) {
    constexpr size_t MAX_FILES = CVSODescriptionCache::MAX_DESCRIPTION_FILES;
    CCountedDescriptions files;
    files.Write("roads\\gravel", Gravel());
    STerrainInfo terrain;
    terrain.Roads.push_back(StoredStripe("roads\\gravel", 0));
    for (size_t i = 1; i < MAX_FILES + 20; ++i)
        terrain.Roads.push_back(StoredStripe("roads\\r" + std::to_string(i), static_cast<int>(i)));
    terrain.Roads.push_back(StoredStripe("roads\\Gravel", static_cast<int>(terrain.Roads.size())));
    terrain.Roads.push_back(StoredStripe("roads\\gravel", static_cast<int>(terrain.Roads.size())));
    CDebugOutputCapture output;
    const STerrainInfo read = RoundTrip(terrain, EForm::BINARY);
    EXPECT_EQ(files.AllOpens(), static_cast<int>(MAX_FILES));
    ASSERT_EQ(read.Roads.size(), MAX_FILES + 22);
    // The first name was read; a spelling past the bound was not.
    EXPECT_EQ(static_cast<const SVectorStripeObjectDesc&>(read.Roads.front()), Gravel());
    EXPECT_EQ(static_cast<const SVectorStripeObjectDesc&>(read.Roads.back()), Gravel());
    EXPECT_EQ(static_cast<const SVectorStripeObjectDesc&>(read.Roads[MAX_FILES + 20]), Stored());
    const std::string told = "Stripes name more than " + std::to_string(MAX_FILES) + " description files";
    const size_t at = output.Text().find(told);
    EXPECT_NE(at, std::string::npos) << output.Text();
    EXPECT_EQ(output.Text().find(told, at + 1), std::string::npos);
}

}  // namespace
}  // namespace NDescriptionLoads
