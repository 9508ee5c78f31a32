/*
 * Pins down how a stripe and its description are stored in the binary chunk form and in XML, and
 * what reading them gives back. Builders make filled records, which the helpers save in one form
 * and read into a fresh object; whole stripes are then compared by the bytes they save. Reading a
 * stripe also looks in the main data storage for the description its DescName names.
 * CDescriptionFolder mounts such a storage for the refresh test, while the plain round trip runs
 * without one and so sees the stored description.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "base/KavioBinding.h"
#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"
#include "game/map/stripes/VectorStripeObject.h"
#include "kavio/IDataStorage.h"
#include "kavio/ISaveLoadSystem.h"
#include "tests/game/map/MapRecordBytes.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TreeTestSupport.h"

namespace {

// Writing and reading a stripe must use the same chunk number, since the reader finds the record
// by it.
constexpr uint8_t STRIPE_CHUNK = 7;

// A data folder mounted as the main data storage while it lives. The storage
// is the folder "data" inside a temporary folder, so a file can lie just
// outside its root.
class CDescriptionFolder {
public:
    // The .keep file brings the folder "data" into being before a storage is created on it. The
    // storage is opened for reading only, so tests add their files through the temporary folder,
    // and may do so after mounting.
    CDescriptionFolder() {
        oFolder.Write("data/.keep", "");
        CRefPtr<IDataStorage> storage = GetKavioBinding().pSLS->CreateStorage(
            (oFolder.Windows("data") + "\\").c_str(), STREAM_ACCESS_READ, STORAGE_TYPE_FOLDER);
        GetKavioBinding().pSingleton->Register(SINGLETON_MAIN_STORAGE, storage);
    }
    // The destructor body runs before oFolder is destroyed, so the storage is unregistered while
    // its folder still exists. Later tests then find no main storage left over from this one.
    ~CDescriptionFolder() { GetKavioBinding().pSingleton->Remove(SINGLETON_MAIN_STORAGE); }
    // A copy would unregister the storage when it died, while the first object still relied on it.
    CDescriptionFolder(const CDescriptionFolder&) = delete;
    CDescriptionFolder& operator=(const CDescriptionFolder&) = delete;

    // `relative` below the temporary folder; the storage sees "data/...".
    void Write(const std::string& relative, const std::string& contents) const {
        oFolder.Write(relative, contents);
    }

private:
    CTempFolder oFolder;
};

// Each member gets a value other than its default, so one that is lost on the way comes back
// different. The fractions are exact in binary, which lets them be compared for equality.
SVSOLayer Layer(const std::string& texture, int numCells) {
    SVSOLayer layer;
    layer.OpacityCenter = 200;
    layer.OpacityBorder = 17;
    layer.StreamSpeed = 0.5f;
    layer.TextureStep = 0.25f;
    layer.NumCells = numCells;
    layer.Animated = true;
    layer.Texture = texture;
    layer.Disturbance = 0.125f;
    layer.RelWidth = 2.0f;
    return layer;
}

SVectorStripeObjectDesc Asphalt() {
    // The two colours are made of four different bytes each, so a swapped byte order or a dropped
    // alpha shows. The lists have different lengths, one border and two layers, so exchanging them
    // shows too.
    SVectorStripeObjectDesc desc;
    desc.Type = 1;
    desc.Priority = 3;
    desc.Passability = 0.5f;
    desc.AIClasses = 6;
    desc.Bottom = Layer("roads\\asphalt", 2);
    desc.BottomBorders = {Layer("roads\\kerb", 8)};
    desc.Layers = {Layer("roads\\marks", 1), Layer("roads\\dust", 3)};
    desc.MiniMapCenterColor = 0xFF406080;
    desc.MiniMapBorderColor = 0x80102030;
    desc.AmbientSound = "traffic";
    desc.SoilParams = 9;
    return desc;
}

// The position follows from x: Point(10, true) lies at (10, 20, 0.5). StripePointBytes spells out
// the same values as bytes, so the two must be changed together.
SVSOPoint Point(float x, bool keyPoint) {
    SVSOPoint point;
    point.Pos = {x, 2.0f * x, 0.5f};
    point.Norm = {0.0f, 0.0f, 1.0f};
    point.Radius = 3.0f;
    point.Width = 64.0f;
    point.KeyPoint = keyPoint;
    point.Opacity = 0.75f;
    return point;
}

SVectorStripeObject Road(const std::string& descName) {
    SVectorStripeObject road;
    // The cast assigns the description part alone; the members that belong to the stripe itself
    // are set one by one below.
    static_cast<SVectorStripeObjectDesc&>(road) = Asphalt();
    road.DescName = descName;
    road.Points = {Point(10.0f, true), Point(20.0f, false), Point(30.0f, true)};
    road.ControlPoints = {{10.0f, 20.0f, 0.0f}, {30.0f, 60.0f, 0.0f}};
    road.ID = 4;
    return road;
}

// Takes the stripe by value because the serializing call works on a record it may modify, while
// callers hold const ones.
Bytes SaveStripe(SVectorStripeObject stripe) {
    return Save([&](IStructureSaver* saver) { SerializeRecord(saver, STRIPE_CHUNK, stripe); });
}
std::string WriteStripe(SVectorStripeObject stripe) {
    return WriteTree([&](IDataTree* tree) { SerializeTreeRecord(tree, "Road", stripe); });
}

// Writes the stripe in the form and reads it into a fresh object.
SVectorStripeObject RoundTripStripe(const SVectorStripeObject& stripe, EForm form) {
    // Starts from defaults, so whatever matches afterwards came from the saved data or from a
    // description file.
    SVectorStripeObject read;
    if (form == EForm::BINARY)
        SerializeRecord(Open(SaveStripe(stripe)).Get(), STRIPE_CHUNK, read);
    else
        ReadTree(WriteStripe(stripe), [&](IDataTree* tree) { SerializeTreeRecord(tree, "Road", read); });
    return read;
}

// Two stripes are the same when they write the same bytes.
void ExpectSameStripe(const SVectorStripeObject& read, const SVectorStripeObject& expected) {
    // Saving covers the points and control points along with the description, so one comparison
    // checks them all.
    EXPECT_EQ(SaveStripe(read), SaveStripe(expected));
}

TEST(VectorStripeObjectTest, DefaultsAreThoseOfAnEmptyStripe) {
    const SVSOLayer layer;
    EXPECT_EQ(layer.OpacityCenter, 255);
    EXPECT_EQ(layer.OpacityBorder, 128);
    // Comparing bits pins the exact stored float: 0x3DCCCCCD is the float nearest 0.1, and
    // 0x3E99999A the one nearest 0.3.
    EXPECT_EQ(std::bit_cast<uint32_t>(layer.StreamSpeed), 0x3DCCCCCDu);
    EXPECT_EQ(std::bit_cast<uint32_t>(layer.TextureStep), 0x3DCCCCCDu);
    EXPECT_EQ(layer.NumCells, 4);
    EXPECT_FALSE(layer.Animated);
    EXPECT_EQ(std::bit_cast<uint32_t>(layer.Disturbance), 0x3E99999Au);
    EXPECT_EQ(layer.RelWidth, 1.0f);

    const SVectorStripeObject stripe;
    EXPECT_EQ(static_cast<const SVectorStripeObjectDesc&>(stripe), SVectorStripeObjectDesc());
    EXPECT_EQ(stripe.Passability, 1.0f);
    EXPECT_EQ(stripe.Bottom, SVSOLayer());
    EXPECT_TRUE(stripe.BottomBorders.empty() && stripe.Layers.empty());
    EXPECT_TRUE(stripe.DescName.empty() && stripe.Points.empty() && stripe.ControlPoints.empty());
    EXPECT_EQ(SVSOPoint().Opacity, 1.0f);
}

// Nine floats of 4 bytes and the 4 bytes of the key point make 40. The order is position, normal,
// radius, width, key point, opacity.
Bytes StripePointBytes(float x, uint8_t keyPoint) {
    return Concat({Float(x), Float(2.0f * x), Float(0.5f), Float(0.0f), Float(0.0f), Float(1.0f), Float(3.0f),
                   Float(64.0f), Bytes{keyPoint, 0, 0, 0}, Float(0.75f)});
}

// Points are 40-byte elements written field by field: KeyPoint one byte, 0 or
// 1, then three zero bytes; any other stored byte still reads as a key point.
TEST(VectorStripeObjectTest, PointsAreFortyBytesEachInOneBlock) {
    std::vector<SVSOPoint> points = {Point(10.0f, true), Point(20.0f, false), Point(30.0f, true)};
    // Three points give a block of 3 * 40 = 120 bytes after the count.
    const Bytes expected = RawVectorForm(
        2, 3, Concat({StripePointBytes(10.0f, 1), StripePointBytes(20.0f, 0), StripePointBytes(30.0f, 1)}));
    EXPECT_EQ(Save([&](IStructureSaver* saver) { SerializeRawVector(saver, 2, points); }),
              SavedStream(expected));

    std::vector<SVSOPoint> read;
    // The stored 7 is read as true, and saving the point again below yields 1: the byte is
    // normalised, not carried through.
    SerializeRawVector(Open(SavedStream(RawVectorForm(2, 1, StripePointBytes(10.0f, 7)))).Get(), 2, read);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(read[0].KeyPoint);
    EXPECT_EQ(read[0].Opacity, 0.75f);
    EXPECT_EQ(Save([&](IStructureSaver* saver) { SerializeRawVector(saver, 2, read); }),
              SavedStream(RawVectorForm(2, 1, StripePointBytes(10.0f, 1))));
}

// A stripe without points stores only their count, 0.
TEST(VectorStripeObjectTest, NoPointsStoreOnlyTheirCount) {
    const Bytes bytes = SaveStripe(SVectorStripeObject{});
    CRefPtr<IStructureSaver> saver = Open(bytes);
    ASSERT_TRUE(saver->StartChunk(STRIPE_CHUNK));
    // StartChunk steps inside, so the counts below concern the chunks within the points' own
    // chunk: the count is there once, the block of elements not at all.
    ASSERT_TRUE(saver->StartChunk(2));
    EXPECT_EQ(saver->CountChunks(1), 1);
    EXPECT_EQ(saver->CountChunks(2), 0);
}

TEST(VectorStripeObjectTest, BothFormsKeepEveryMemberWithoutADescriptionFile) {
    for (EForm form : {EForm::BINARY, EForm::XML}) {
        SCOPED_TRACE(form == EForm::BINARY ? "binary" : "XML");
        // No main data storage: a named description cannot be refreshed.
        const SVectorStripeObject road = Road("roads\\asphalt");
        const SVectorStripeObject read = RoundTripStripe(road, form);
        EXPECT_EQ(static_cast<const SVectorStripeObjectDesc&>(read), Asphalt());
        EXPECT_EQ(read.DescName, "roads\\asphalt");
        EXPECT_EQ(read.ID, 4);
        ASSERT_EQ(read.ControlPoints.size(), 2u);
        EXPECT_EQ(read.ControlPoints[1].y, 60.0f);
        ExpectSameStripe(read, road);
    }
}

TEST(VectorStripeObjectTest, ADescriptionHasItsKeysInOrderAndChunksInNumberOrder) {
    const std::string xml = WriteStripe(Road("r"));
    // Each search starts where the last key was found, so a key written too early is not found and
    // fails the test.
    size_t at = 0;
    // Numbers are attributes of the stripe's element, the rest its children.
    for (const char* key :
         {"Type=", "Priority=", "Passability=", "AIClasses=", "SoilParams=", "ID=", "<Bottom",
          "<BottomBorders", "<Layers", "<MiniMapCenterColor>806040ff<", "<MiniMapBorderColor>30201080<",
          "<AmbientSound", "<DescName", "<Points", "<ControlPoints"}) {
        const size_t found = xml.find(key, at);
        ASSERT_NE(found, std::string::npos) << key << " in " << xml;
        at = found;
    }
    SVectorStripeObjectDesc desc = Asphalt();
    const Bytes bytes = Save([&](IStructureSaver* saver) { SerializeRecord(saver, 1, desc); });
    CRefPtr<IStructureSaver> saver = Open(bytes);
    ASSERT_TRUE(saver->StartChunk(1));
    // Every number from 1 to 11 must occur exactly once, so a list with several entries may not
    // repeat its chunk.
    for (int id = 1; id <= 11; ++id)
        EXPECT_EQ(saver->CountChunks(static_cast<ChunkID>(id)), 1) << id;
    Bytes colour(4);
    saver->DataChunk(4, colour.data(), 4);
    // The centre colour 0xFF406080 is stored lowest byte first, giving 80 60 40 FF. The XML text
    // checked above spells the same four bytes in the same order.
    EXPECT_EQ(colour, (Bytes{0x80, 0x60, 0x40, 0xFF}));
}

// A layer that a list adds while reading starts from the layer defaults.
TEST(VectorStripeObjectTest, ALayerAddedByReadingKeepsItsDefaultsForMissingKeys) {
    SVectorStripeObjectDesc desc;
    // The item gives one key only, so the cell count 4 and border opacity 128 can come from
    // nowhere but the defaults.
    ReadTree("<base><D><Layers><item OpacityCenter=\"7\"/></Layers></D></base>",
             [&](IDataTree* tree) { SerializeTreeRecord(tree, "D", desc); });
    ASSERT_EQ(desc.Layers.size(), 1u);
    EXPECT_EQ(desc.Layers[0].OpacityCenter, 7);
    EXPECT_EQ(desc.Layers[0].NumCells, 4);
    EXPECT_EQ(desc.Layers[0].OpacityBorder, 128);
}

// Differs from Asphalt in what it sets and leaves the type, borders and colours at their defaults.
// A refresh that merged into the stored description instead of replacing it would leave Asphalt's
// type 1 or its kerb behind.
SVectorStripeObjectDesc Gravel() {
    SVectorStripeObjectDesc desc;
    desc.Passability = 0.25f;
    desc.Priority = 7;
    desc.Layers = {Layer("roads\\gravel", 5)};
    desc.AmbientSound = "crunch";
    return desc;
}

// Wraps the description in the element that a description file is expected to hold, using the
// shared name so that the two cannot drift apart.
std::string DescriptionFile(SVectorStripeObjectDesc desc) {
    return WriteTree(
        [&](IDataTree* tree) { SerializeTreeRecordAltEntry(tree, VSO_DESCRIPTION_ELEMENT, desc); });
}

// Reading a stripe takes its description from the file DescName names, or
// keeps the one the map stored when there is no file to take it from. The
// stripe's own members stay as stored.
TEST(VectorStripeObjectTest, ReadingRefreshesTheDescriptionFromItsFile) {
    const std::string gravel = DescriptionFile(Gravel());
    // A file that is present but yields no description gives the defaults, not the stored Asphalt;
    // Asphalt stays only where no file is taken at all.
    struct SCase {
        const char* what;
        // Two names are kept from matching a file that does exist. "..\outside" has its file
        // beside the storage root, and the empty name has "data/.xml", which is what adding the
        // extension to nothing would give. Both must end with the stored description.
        const char* descName;
        const char* file;  // below the temporary folder; the storage is "data"
        std::string contents;
        SVectorStripeObjectDesc expected;
    } cases[] = {
        {"the file's description", "roads\\gravel", "data/roads/gravel.xml", gravel, Gravel()},
        {"a file without the element", "roads\\bare", "data/roads/bare.xml",
         "<?xml version=\"1.0\"?><base><Other Type=\"3\"/></base>", SVectorStripeObjectDesc()},
        {"a file that does not parse", "roads\\broken", "data/roads/broken.xml", "<base><VSODescription",
         SVectorStripeObjectDesc()},
        {"a missing file", "roads\\missing", nullptr, "", Asphalt()},
        {"a name leaving the storage", "..\\outside", "outside.xml", gravel, Asphalt()},
        {"no name", "", "data/.xml", gravel, Asphalt()},
    };
    for (EForm form : {EForm::BINARY, EForm::XML}) {
        for (const SCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (form == EForm::BINARY ? ", binary" : ", XML"));
            // A new folder for each case and form keeps files of one case from serving another. It
            // must be mounted and filled before the round trip, because the description is looked
            // up while the stripe is read.
            CDescriptionFolder folder;
            if (c.file != nullptr)
                folder.Write(c.file, c.contents);
            const SVectorStripeObject road = Road(c.descName);
            const SVectorStripeObject read = RoundTripStripe(road, form);
            // Only the description part is exchanged, so the byte comparison also demands that
            // points, control points, ID and DescName are still those of the saved road.
            SVectorStripeObject expected = road;
            static_cast<SVectorStripeObjectDesc&>(expected) = c.expected;
            EXPECT_EQ(static_cast<const SVectorStripeObjectDesc&>(read), c.expected);
            ExpectSameStripe(read, expected);
        }
    }
}

}  // namespace
