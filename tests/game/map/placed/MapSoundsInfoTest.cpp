/*
 * Checks that the list of map sounds keeps its values in the binary and the XML form. Sounds built
 * by one helper are written as a record under the map's chunk or under a named element, then read
 * into a list that already holds something else. Fixed text fragments and hand-built chunks pin
 * the layout, and a partly filled stream shows which values become zero and which stay.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/map/placed/MapSoundsInfo.h"
#include "game/map/serial/SaverForms.h"
#include "game/map/serial/TreeForms.h"
#include "tests/support/RecordTrees.h"
#include "tests/support/SaverTestSupport.h"

namespace {

// The map's chunk of its sounds.
constexpr ChunkID SOUNDS_CHUNK = 17;

// Only the name, the outer radius and the flag vary between sounds. The position uses fractions
// that a float holds exactly, so it can be compared without a tolerance.
SMapSoundInfo Sound(const std::string& name, int32_t maxRadius, bool mute) {
    SMapSoundInfo sound;
    sound.Sound = name;
    sound.Position = {1.5f, -2.0f, 3.25f};
    sound.Interval = 4000;
    sound.IntervalRandom = 500;
    sound.MinRadius = 100;
    sound.MaxRadius = maxRadius;
    sound.MuteDuringCombat = mute;
    return sound;
}

// The label is added to every message because the calls come from loops over forms and elements,
// where the line alone does not tell which one failed.
void ExpectSameSound(const SMapSoundInfo& got, const SMapSoundInfo& want, const std::string& what) {
    EXPECT_EQ(got.Sound, want.Sound) << what;
    EXPECT_EQ(got.Position.x, want.Position.x) << what;
    EXPECT_EQ(got.Position.y, want.Position.y) << what;
    EXPECT_EQ(got.Position.z, want.Position.z) << what;
    EXPECT_EQ(got.Interval, want.Interval) << what;
    EXPECT_EQ(got.IntervalRandom, want.IntervalRandom) << what;
    EXPECT_EQ(got.MinRadius, want.MinRadius) << what;
    EXPECT_EQ(got.MaxRadius, want.MaxRadius) << what;
    EXPECT_EQ(got.MuteDuringCombat, want.MuteDuringCombat) << what;
}

TEST(MapSoundsInfoTest, SoundsRoundTripInBothForms) {
    SMapSoundsInfo sounds;
    // The third sound is left at its defaults to show that an untouched element is stored as well
    // and does not shorten the list.
    sounds.Sounds = {Sound("birds", 1000, false), Sound("bells", 1000, true), SMapSoundInfo{}};
    const Bytes saved = Save([&](IStructureSaver* saver) { SerializeRecord(saver, SOUNDS_CHUNK, sounds); });
    const std::string text =
        WriteTree([&](IDataTree* tree) { SerializeTreeRecord(tree, "MapSounds", sounds); });
    for (const char* form : {"binary", "XML"}) {
        SMapSoundsInfo read;
        // Five elements before reading and three after: the stored list sets the size.
        read.Sounds.resize(5);
        if (std::string(form) == "binary")
            SerializeRecord(Open(saved), SOUNDS_CHUNK, read);
        else
            ReadTree(text, [&](IDataTree* tree) { SerializeTreeRecord(tree, "MapSounds", read); });
        // Stops the test on a wrong size, since the loop below indexes three elements.
        ASSERT_EQ(read.Sounds.size(), 3u) << form;
        for (size_t i = 0; i < 3; ++i)
            ExpectSameSound(read.Sounds[i], sounds.Sounds[i],
                            std::string(form) + " sound " + std::to_string(i));
    }
    // Numbers and the flag are attributes of the item, while the name and the position are child
    // elements. The flag is written as 0 or 1, and -2.0f as "-2" without a fraction.
    for (const char* part :
         {"<MapSounds><Sounds><item Interval=\"4000\" IntervalRandom=\"500\" MinRadius=\"100\""
          " MaxRadius=\"1000\" MuteDuringCombat=\"0\"><Sound>birds</Sound>",
          "<Position x=\"1.5\" y=\"-2\" z=\"3.25\"", "MuteDuringCombat=\"1\""})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

TEST(MapSoundsInfoTest, TheBinaryFormLaysTheChunksOutInNumberOrder) {
    SMapSoundsInfo sounds;
    sounds.Sounds = {Sound("wind", 1000, true)};
    // The seven fields take chunks 1 to 7. The flag is a single byte, unlike the numbers, which
    // take four.
    const Bytes sound =
        Concat({Chunk(1, Concat({Chunk(1, Int32(4)), Chunk(2, {'w', 'i', 'n', 'd'})})),
                Chunk(2, FloatBytes({1.5f, -2.0f, 3.25f})), Chunk(3, Int32(4000)), Chunk(4, Int32(500)),
                Chunk(5, Int32(100)), Chunk(6, Int32(1000)), Chunk(7, {1})});
    // Three levels enclose the fields: the record under SOUNDS_CHUNK, its list in chunk 1 and the
    // one element in another chunk 1.
    EXPECT_EQ(Save([&](IStructureSaver* saver) { SerializeRecord(saver, SOUNDS_CHUNK, sounds); }),
              SavedStream(Chunk(SOUNDS_CHUNK, Chunk(1, Chunk(1, sound)))));
}

// Outside the chunks the file holds, numbers read as 0 and the name keeps
// its value; a flag byte other than 0 or 1 still reads as a flag.
TEST(MapSoundsInfoTest, MissingBinaryValuesReadAsZero) {
    SMapSoundsInfo sounds;
    sounds.Sounds = {Sound("kept", 5, false)};
    // The stored element has only its outer radius and its flag. The old element is discarded
    // before reading, so "kept" does not survive and the interval becomes 0.
    SerializeRecord(Open(SavedStream(Chunk(
                        SOUNDS_CHUNK, Chunk(1, Chunk(1, Concat({Chunk(6, Int32(7)), Chunk(7, {0xFF})})))))),
                    SOUNDS_CHUNK, sounds);
    ASSERT_EQ(sounds.Sounds.size(), 1u);
    EXPECT_EQ(sounds.Sounds[0].Sound, "");  // a new element
    EXPECT_EQ(sounds.Sounds[0].Interval, 0);
    EXPECT_EQ(sounds.Sounds[0].MaxRadius, 7);
    EXPECT_TRUE(sounds.Sounds[0].MuteDuringCombat);

    // A missing list chunk leaves the sounds as they were.
    SerializeRecord(Open(SavedStream(Chunk(SOUNDS_CHUNK, {}))), SOUNDS_CHUNK, sounds);
    EXPECT_EQ(sounds.Sounds.size(), 1u);
    // Here even the outer chunk is absent, and the list is again left alone. The case before had
    // that chunk but no list in it.
    SerializeRecord(Open(SavedStream({})), SOUNDS_CHUNK, sounds);
    EXPECT_EQ(sounds.Sounds.size(), 1u);
}

}  // namespace
