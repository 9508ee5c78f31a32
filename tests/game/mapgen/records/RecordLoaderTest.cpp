/*
 * Checks how LoadRMRecord finds a record's file in the main storage, reads it as XML or binary,
 * and reports the result. Each case writes at most one file into a temporary storage folder, loads
 * over a gradient that already holds the values of Earlier, and compares the return value and
 * every member. The result is true once the file could be read, even if it lacks the record; the
 * record then keeps its earlier values.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/mapgen/heights/VAGradient.h"
#include "game/mapgen/records/RecordLoader.h"
#include "tests/support/MainStorageFolder.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/TreeTestSupport.h"

namespace {

constexpr char ELEMENT[] = "Gradient";
constexpr ChunkID CHUNK = 3;

// Differs from Earlier in every member and component, so a half-loaded record matches neither.
SVAGradient Stored() {
    SVAGradient gradient;
    gradient.Heights = {0.0f, 1.5f, 3.0f};
    gradient.Range = {0.0f, 2.0f};
    gradient.HRange = {0.0f, 3.0f};
    return gradient;
}

// What the record held before the load; a load that reads nothing keeps it.
SVAGradient Earlier() {
    SVAGradient gradient;
    gradient.Heights = {7.0f};
    gradient.Range = {1.0f, 1.0f};
    gradient.HRange = {-1.0f, 7.0f};
    return gradient;
}

// The element name is a parameter so that a well-formed file without the wanted element can be
// made too. The gradient is a local variable because the serializer, which serves reading and
// writing, takes it by non-const reference.
std::string XmlFile(const char* element) {
    SVAGradient gradient = Stored();
    return WriteTree([&](IDataTree* tree) { SerializeTreeRecord(tree, element, gradient); });
}

// Saves under the given chunk number; CHUNK + 1, that is 4, gives a valid stream in which the
// loader's chunk 3 is absent.
std::string BinaryFile(ChunkID chunk) {
    SVAGradient gradient = Stored();
    const Bytes bytes = Save([&](IStructureSaver* saver) { SerializeRecord(saver, chunk, gradient); });
    return std::string(bytes.begin(), bytes.end());
}

TEST(RecordLoaderTest, LoadsTheRecordFromItsFileOrKeepsIt) {
    // The loaded and expected columns vary separately: a file lacking the element or chunk gives
    // true with Earlier, whereas a missing or unparsable file gives false with Earlier.
    const struct {
        const char* what;
        const char* name;  // as the loader gets it
        bool binary;
        const char* file;  // below the temporary folder; the storage is "data"
        std::string contents;
        bool loaded;
        SVAGradient expected;
    } cases[] = {
        {"the XML element", "heights\\hill", false, "data/heights/hill.xml", XmlFile(ELEMENT), true,
         Stored()},
        {"XML without the element", "heights\\hill", false, "data/heights/hill.xml", XmlFile("Other"), true,
         Earlier()},
        {"a missing XML file", "heights\\hill", false, nullptr, "", false, Earlier()},
        {"XML that does not parse", "heights\\hill", false, "data/heights/hill.xml",
         "<base><Gradient Range=", false, Earlier()},
        {"the binary chunk", "heights\\hill", true, "data/heights/hill.bin", BinaryFile(CHUNK), true,
         Stored()},
        {"a binary file without the chunk", "heights\\hill", true, "data/heights/hill.bin",
         BinaryFile(CHUNK + 1), true, Earlier()},
        {"the binary form asked, only XML there", "heights\\hill", true, "data/heights/hill.xml",
         XmlFile(ELEMENT), false, Earlier()},
        {"a name leaving the storage", "..\\hill", false, "hill.xml", XmlFile(ELEMENT), false, Earlier()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so a file written for one row cannot satisfy the next.
        CMainStorageFolder folder;
        if (c.file != nullptr)
            folder.Write(c.file, c.contents);
        SVAGradient gradient = Earlier();
        // The binary extension is passed in every case; the flag decides which form is looked for,
        // and there is no falling back from binary to XML.
        EXPECT_EQ(LoadRMRecord(c.name, ".bin", c.binary, CHUNK, ELEMENT, gradient), c.loaded);
        EXPECT_EQ(gradient.Heights, c.expected.Heights);
        EXPECT_EQ(gradient.Range.x, c.expected.Range.x);
        EXPECT_EQ(gradient.Range.y, c.expected.Range.y);
        EXPECT_EQ(gradient.HRange.x, c.expected.HRange.x);
        EXPECT_EQ(gradient.HRange.y, c.expected.HRange.y);
    }
}

// No CMainStorageFolder is created here, so the load has no storage to search; it must return
// false and leave the heights alone.
TEST(RecordLoaderTest, NothingLoadsWithoutAMainStorage) {
    SVAGradient gradient = Earlier();
    EXPECT_FALSE(LoadRMRecord("heights\\hill", "", false, CHUNK, ELEMENT, gradient));
    EXPECT_EQ(gradient.Heights, Earlier().Heights);
}

}  // namespace
