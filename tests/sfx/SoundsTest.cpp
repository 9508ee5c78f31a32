// Samples and the 2D and 3D sounds over them, against the recording sound
// library: when a sample loads and what it tells the library, what each kind
// of sound keeps of a use, and how both travel in saved games.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"
#include "kavio/IStructureSaver.h"
#include "sfx/sounds/Sound2D.h"
#include "sfx/sounds/Sound3D.h"
#include "sfx/sounds/SoundSample.h"
#include "tests/sfx/SoundTestDoubles.h"
#include "tests/support/RecordingSoundLibrary.h"
#include "tests/support/SaverTestSupport.h"

// Drives samples and sounds through their public methods and compares the text of the library
// calls they cause. Taking the calls also empties the record, so an expectation covers what
// happened since the previous take, and the order of the takes is part of each test. The fixture
// prepares the factories, resets the record and supplies two small files; the tests then build
// sounds over samples that are still unloaded or already loaded. Saved-game tests write either
// real sounds or hand-made forms, and read both back through the module's own factory.
DLL_EXPORT SModuleDescriptor* GetModuleDescriptor();

namespace {

using Calls = std::vector<std::string>;

// The two contents differ in length, 10 and 11 bytes. The length is the last argument of the load
// call, so the call text alone tells which file was loaded.
constexpr const char* SHOT_BYTES = "shot-bytes";
constexpr const char* STEP_BYTES = "step-bytes!";
// The fixture adds no file of this name; the test of failed loads adds it halfway through.
constexpr const char* MISSING = "missing";

// The saved form of the sounds, as the stream lays it out.
constexpr ChunkID CHUNK_BASE = 1;
// Numbers count within their enclosing chunk, so the sample's 1 inside the base chunk does not
// clash with the base chunk's own 1. The 2D and 3D fields start at 2 because the base chunk stands
// beside them as 1.
constexpr ChunkID CHUNK_BASE_SAMPLE = 1;
constexpr ChunkID CHUNK_BASE_CHANNEL = 2;
constexpr ChunkID CHUNK_2D_VOLUME = 2;
constexpr ChunkID CHUNK_2D_PAN = 3;
constexpr ChunkID CHUNK_3D_POSITION = 2;
constexpr ChunkID CHUNK_3D_FLAG = 3;
constexpr ChunkID CHUNK_3D_VALUE = 4;
constexpr ChunkID CHUNK_3D_SECOND_VECTOR = 5;
constexpr ChunkID CHUNK_MAIN_OBJECT = 1;

// The calls since the last take. A load's buffer address says nothing and
// reads "data"; freeing no sample is harmless to the library, so whether a
// first load asks for it is left open.
Calls Taken() {
    Calls calls = SoundLibraryCalls().TakeCalls();
    std::erase(calls, "FSOUND_Sample_Free(null)");
    const std::string load = "FSOUND_Sample_Load(-2,";
    for (std::string& call : calls) {
        // For "FSOUND_Sample_Load(-2,<address>,32768,10)" the search starts behind the prefix and
        // finds the comma after the address, which gives "FSOUND_Sample_Load(-2,data,32768,10)". A
        // load call without that second comma would make substr throw.
        if (call.starts_with(load))
            call = load + "data" + call.substr(call.find(',', load.size()));
    }
    return calls;
}

// For checks where the arguments do not matter, mostly that a kind of call did not happen. It
// looks at calls already taken, so the caller has used up the record by then.
bool HasCallStarting(const Calls& calls, const std::string& prefix) {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const std::string& call) { return call.starts_with(prefix); });
}

// Whole floats print without a decimal point, so a vector of 1, 3 and 2 reads "1,3,2" and can be
// compared as text.
std::string Text(const CVec3& vector) {
    return testing::PrintToString(vector.x) + "," + testing::PrintToString(vector.y) + "," +
           testing::PrintToString(vector.z);
}

std::string PositionOf(ISound* sound) {
    // Starts from a value no test expects: a GetPosition that wrote nothing would show as
    // "-7,-7,-7" instead of passing for the origin.
    CVec3 position = {-7.0f, -7.0f, -7.0f};
    sound->GetPosition(&position);
    return Text(position);
}

// The module's classes as a loaded module has them: in the common factory,
// which the sounds ask for the class of what a saved game hands them.
IObjectFactory* ModuleClasses() {
    // The static initializer runs once per process, so the factory is added to the common one a
    // single time although every fixture calls this.
    static IObjectFactory* const factory = [] {
        IObjectFactory* classes = GetModuleDescriptor()->Factory;
        GetKavioBinding().pSLS->AddFactory(classes);
        return classes;
    }();
    return factory;
}

// Writes what the test gives in place of the saved form of the class it is
// registered as, for streams a sound would never write.
template <int CLASS_ID>
class CSavedForm : public CTRefCount<IRefCount> {
public:
    // Leaves the function empty, for an object made without a writer. Serialize tests for that,
    // since calling an empty std::function throws.
    CSavedForm() = default;
    // The tests pass lambdas that capture locals by reference, so a form must be saved while those
    // locals still live.
    explicit CSavedForm(std::function<void(IStructureSaver*)> write) : oWrite(std::move(write)) {}

    int Serialize(IStructureSaver* saver) override {
        if (oWrite)
            oWrite(saver);
        return 0;
    }

private:
    std::function<void(IStructureSaver*)> oWrite;
};

using CSaved2DForm = CSavedForm<CLASS_ID_SOUND_2D>;
using CSaved3DForm = CSavedForm<CLASS_ID_SOUND_3D>;

// Only for writing: the hand-made forms stand as the sounds' classes.
IObjectFactory* HandMadeClasses() {
    // Each sound id is registered for two types, the real sound and its hand-made form. One stream
    // can therefore hold a form and, inside it, a real sound in the sample's place. Reading goes
    // through the module's factory instead, where the ids stand for the real classes.
    static CBasicObjectFactory factory;
    static const bool registered = [] {
        factory.RegisterType<CSoundSample>(CLASS_ID_SOUND_SAMPLE);
        factory.RegisterType<CSound2D>(CLASS_ID_SOUND_2D);
        factory.RegisterType<CSound3D>(CLASS_ID_SOUND_3D);
        factory.RegisterType<CSaved2DForm>(CLASS_ID_SOUND_2D);
        factory.RegisterType<CSaved3DForm>(CLASS_ID_SOUND_3D);
        return true;
    }();
    (void)registered;
    return &factory;
}

// The factory has to know the class of the object and of whatever it stores in turn: the module's
// for real sounds, the hand-made one for forms. The bytes can be compared directly to show that
// two objects save alike.
Bytes SaveObject(IRefCount* object, IObjectFactory* factory) {
    return Save(
        [&](IStructureSaver* saver) {
            saver->StartChunk(CHUNK_MAIN_OBJECT);
            saver->StoreObject(object);
            saver->FinishChunk();
        },
        factory);
}

// Gives null when the main chunk is missing or the object is not a T. A wrong or null object also
// records a failure, but a non-fatal one, so the chunk is still finished; callers assert on the
// result before using it.
template <class T>
CRefPtr<T> LoadObject(const Bytes& bytes) {
    CRefPtr<IStructureSaver> reader = Open(bytes, ModuleClasses());
    CRefPtr<T> object;
    if (reader->StartChunk(CHUNK_MAIN_OBJECT)) {
        IRefCount* loaded = reader->LoadObject();
        EXPECT_NE(dynamic_cast<T*>(loaded), nullptr) << "not of the expected class";
        object = dynamic_cast<T*>(loaded);
        reader->FinishChunk();
    }
    return object;
}

// The common part of a sound's form, by hand.
void WriteBase(IStructureSaver* saver, IRefCount* sample, int channel) {
    // The sample and the channel are nested in the base chunk, and the last FinishChunk closes it,
    // so the fields a form writes next become its siblings. The sample is any object or null,
    // which lets a test write what a sound itself would not hold.
    saver->StartChunk(CHUNK_BASE);
    saver->StartChunk(CHUNK_BASE_SAMPLE);
    saver->StoreObject(sample);
    saver->FinishChunk();
    saver->DataChunk(CHUNK_BASE_CHANNEL, &channel, sizeof(channel));
    saver->FinishChunk();
}

// The two return values differ, so what Accept gives back tells which visit ran. Visits are
// appended rather than overwritten, so a second visit would show in the text. The sound pointer is
// not owned.
class CRecordingVisitor final : public ISFXVisitor {
public:
    static constexpr int CHANNEL_2D = 7;
    static constexpr int CHANNEL_3D = 8;

    int Visit2D(ISound* sound) override {
        sVisits += "2D;";
        pSound = sound;
        return CHANNEL_2D;
    }
    int Visit3D(ISound* sound, const CVec3* position) override {
        sVisits += "3D(" + Text(*position) + ");";
        pSound = sound;
        return CHANNEL_3D;
    }

    std::string sVisits;
    ISound* pSound = nullptr;
};

// GoogleTest makes a new fixture for each test, so files and recorded calls start afresh while the
// factories live on. After a reset the library's samples count from S1 again, which the expected
// texts rely on.
class SoundsTest : public testing::Test {
protected:
    SoundsTest() {
        // Registering makes sample objects, whose calls are not the test's.
        ModuleClasses();
        HandMadeClasses();
        SoundLibraryCalls().Reset();
        oFiles.Add("shot", SHOT_BYTES);
        oFiles.Add("step", STEP_BYTES);
    }

    template <class T>
    static CRefPtr<T> SoundOf(CSoundSample* sample) {
        // Attaching a sample causes no library call, so a sound can be built over an unloaded
        // sample without disturbing the record. The sound keeps the sample alive, which is why
        // callers may pass a temporary.
        CRefPtr<T> sound = new T;
        sound->SetSample(sample);
        return sound;
    }

    // Loads the sample and forgets the calls of the load.
    static CRefPtr<CSoundSample> Loaded(const char* name) {
        CRefPtr<CSoundSample> sample = CSoundFiles::Sample(name);
        // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void.
        EXPECT_TRUE(sample->Load(0)) << name;
        SoundLibraryCalls().TakeCalls();
        return sample;
    }

    CSoundFiles oFiles;
};

// Loading and the sample's settings

TEST_F(SoundsTest, MinDistanceWaitsForTheLoadThenAppliesAtOnceToEverySoundOfTheSample) {
    CRefPtr<CSoundSample> sample = CSoundFiles::Sample("shot");
    CRefPtr<CSound3D> placed = SoundOf<CSound3D>(sample);
    CRefPtr<CSound2D> flat = SoundOf<CSound2D>(sample);

    // The distance belongs to the sample, not the sound: it is given through the 3D sound and
    // appears in the load that the 2D sound's GetLength causes, in place of the default 45.
    placed->SetMinDistance(12.5f);
    EXPECT_EQ(Taken(), Calls{});

    EXPECT_EQ(flat->GetLength(), SoundLibraryCalls().sampleLength);
    EXPECT_EQ(Taken(),
              (Calls{"FSOUND_Sample_Load(-2,data,32768,10)", "FSOUND_Sample_SetMinMaxDistance(S1,12.5,1e+09)",
                     "FSOUND_Sample_GetLength(S1)"}));
    EXPECT_EQ(SoundLibraryCalls().SampleBytes(SoundLibraryCalls().Sample(1)), SHOT_BYTES);

    flat->SetMinDistance(30.0f);
    EXPECT_EQ(Taken(), Calls{"FSOUND_Sample_SetMinMaxDistance(S1,30,1e+09)"});
    // Once loaded, no use loads it again.
    placed->GetLength();
    EXPECT_EQ(Taken(), Calls{"FSOUND_Sample_GetLength(S1)"});
}

// A true from Load does not prove that a library sample exists: Load(0) loads at once, while
// Load(1) also answers true and leaves GetFMODSample null.
TEST_F(SoundsTest, LoadedSampleKeepsTheDefaultMinDistance) {
    CRefPtr<CSoundSample> sample = CSoundFiles::Sample("step");
    EXPECT_TRUE(sample->Load(0));
    EXPECT_EQ(Taken(), (Calls{"FSOUND_Sample_Load(-2,data,32768,11)",
                              "FSOUND_Sample_SetMinMaxDistance(S1,45,1e+09)"}));
    // Deferred: nothing happens, and the answer is yes.
    CRefPtr<CSoundSample> deferred = CSoundFiles::Sample("shot");
    EXPECT_TRUE(deferred->Load(1));
    EXPECT_EQ(deferred->GetFMODSample(), nullptr);
    EXPECT_EQ(Taken(), Calls{});
}

// The engine sets the loop before each play, the first one included; the
// load that play makes does not apply it.
TEST_F(SoundsTest, LoopedFlagReachesOnlyALoadedSample) {
    CRefPtr<CSoundSample> sample = CSoundFiles::Sample("shot");
    sample->SetLooped(true);
    EXPECT_EQ(Taken(), Calls{});
    ASSERT_TRUE(sample->Load(0));
    EXPECT_FALSE(HasCallStarting(Taken(), "FSOUND_Sample_SetLoopMode"));

    sample->SetLooped(true);
    sample->SetLooped(false);
    // Looping on gives mode 2 and looping off gives mode 1. The SetLooped made before the load has
    // left no trace, so it must be repeated once the sample is loaded.
    EXPECT_EQ(Taken(), (Calls{"FSOUND_Sample_SetLoopMode(S1,2)", "FSOUND_Sample_SetLoopMode(S1,1)"}));
}

// A -1 for either end means that it is not given, while 0 is a real start: (0, 500) sets points,
// (-1, 500) and (0, -1) do not. The looped flag has no say in this, since (10, 20) sets points
// with looping off.
TEST_F(SoundsTest, SetLoopLoadsTheSampleAndSetsLoopPointsOnlyWhenBothAreGiven) {
    struct SCase {
        bool looped;
        int start;
        int end;
        Calls loopCalls;
    };
    const SCase cases[] = {
        {true, -1, 500, {"FSOUND_Sample_SetLoopMode(S1,2)"}},
        {false, -1, 500, {"FSOUND_Sample_SetLoopMode(S1,1)"}},
        {true, 0, -1, {"FSOUND_Sample_SetLoopMode(S1,2)"}},
        {true, -1, -1, {"FSOUND_Sample_SetLoopMode(S1,2)"}},
        {true, 0, 500, {"FSOUND_Sample_SetLoopMode(S1,2)", "FSOUND_Sample_SetLoopPoints(S1,0,500)"}},
        {false, 10, 20, {"FSOUND_Sample_SetLoopMode(S1,1)", "FSOUND_Sample_SetLoopPoints(S1,10,20)"}},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(testing::Message() << row.looped << " " << row.start << " " << row.end);
        for (bool threeD : {false, true}) {
            SCOPED_TRACE(threeD ? "3D" : "2D");
            // Resetting for each row and kind makes the new sample S1 again, so the same expected
            // calls serve them all.
            SoundLibraryCalls().Reset();
            CRefPtr<CSoundSample> sample = CSoundFiles::Sample("shot");
            // Both branches are cast so that they share the type ISound*. The temporary from
            // SoundOf lives to the end of this statement, long enough for the new pointer to take
            // its own reference.
            CRefPtr<ISound> sound = threeD ? static_cast<ISound*>(SoundOf<CSound3D>(sample).Get())
                                           : static_cast<ISound*>(SoundOf<CSound2D>(sample).Get());
            sound->SetLoop(row.looped, row.start, row.end);
            Calls expected = {"FSOUND_Sample_Load(-2,data,32768,10)",
                              "FSOUND_Sample_SetMinMaxDistance(S1,45,1e+09)"};
            expected.insert(expected.end(), row.loopCalls.begin(), row.loopCalls.end());
            EXPECT_EQ(Taken(), expected);

            // Loaded now: the next call goes straight to the sample.
            sound->SetLoop(row.looped, row.start, row.end);
            // The mode and any loop points are sent again although nothing changed; what
            // disappears is the load and the distance that follows it.
            EXPECT_EQ(Taken(), row.loopCalls);
        }
    }
}

TEST_F(SoundsTest, LengthAndFrequencyComeFromTheLoadedSample) {
    SoundLibraryCalls().sampleLength = 1234;
    // Any value other than 44000 would do: that is the answer without a library sample, so 22050
    // proves that the library was asked.
    SoundLibraryCalls().sampleDefaults.frequency = 22050;
    CRefPtr<CSoundSample> sample = CSoundFiles::Sample("shot");
    CRefPtr<CSound2D> flat = SoundOf<CSound2D>(sample);
    CRefPtr<CSound3D> placed = SoundOf<CSound3D>(sample);

    EXPECT_EQ(placed->GetFrequency(), 22050);
    EXPECT_EQ(Taken(),
              (Calls{"FSOUND_Sample_Load(-2,data,32768,10)", "FSOUND_Sample_SetMinMaxDistance(S1,45,1e+09)",
                     "FSOUND_Sample_GetDefaults(S1,out,null,null,null)"}));
    EXPECT_EQ(flat->GetLength(), 1234u);
    EXPECT_EQ(flat->GetFrequency(), 22050);
    EXPECT_EQ(placed->GetLength(), 1234u);
    // Three questions give three calls, even for a length asked twice: the answers are not cached
    // in the sample or in the sounds.
    EXPECT_EQ(Taken(),
              (Calls{"FSOUND_Sample_GetLength(S1)", "FSOUND_Sample_GetDefaults(S1,out,null,null,null)",
                     "FSOUND_Sample_GetLength(S1)"}));
}

// A failed load is not remembered: the next use tries again.
TEST_F(SoundsTest, SampleThatDoesNotLoadGives44000AndIsTriedAgain) {
    struct SCase {
        const char* why;
        const char* name;
        bool decoderFails;
    };
    const SCase cases[] = {{"missing file", MISSING, false}, {"undecodable file", "shot", true}};
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.why);
        SoundLibraryCalls().Reset();
        // Set before the failing load on purpose: getting 44000 while the library would say 22050
        // shows that the fallback was used.
        SoundLibraryCalls().sampleDefaults.frequency = 22050;
        SoundLibraryCalls().failSampleLoads = row.decoderFails;
        CRefPtr<CSoundSample> sample = CSoundFiles::Sample(row.name);
        CRefPtr<CSound3D> sound = SoundOf<CSound3D>(sample);

        EXPECT_FALSE(sample->Load(0));
        EXPECT_EQ(sound->GetFrequency(), 44000);
        EXPECT_EQ(sample->GetFMODSample(), nullptr);
        // The distance may be sent only with a library sample in hand, so a failed load must end
        // before that step.
        EXPECT_FALSE(HasCallStarting(Taken(), "FSOUND_Sample_SetMinMaxDistance"));

        // Removes the cause of the failure: the first row gets its file now, the second gets its
        // decoder back below. GetFrequency then loads by itself, with no further Load from the
        // test.
        if (!row.decoderFails)
            oFiles.Add(MISSING, "late-bytes");
        SoundLibraryCalls().failSampleLoads = false;
        EXPECT_EQ(sound->GetFrequency(), 22050);
        EXPECT_NE(sample->GetFMODSample(), nullptr);
    }
}

TEST_F(SoundsTest, SoundWithoutSampleAsksTheLibraryNothing) {
    CRefPtr<CSound2D> flat = new CSound2D;
    CRefPtr<CSound3D> placed = new CSound3D;
    for (ISound* sound : {static_cast<ISound*>(flat.Get()), static_cast<ISound*>(placed.Get())}) {
        SCOPED_TRACE(sound == flat.Get() ? "2D" : "3D");
        EXPECT_EQ(sound->GetLength(), 0u);
        EXPECT_EQ(sound->GetFrequency(), 44000);
        sound->SetLoop(true, 0, 500);
        sound->SetMinDistance(10.0f);
        const CVec3 place = {1.0f, 2.0f, 3.0f};
        sound->SetPosition(&place);
        // Takes the raw record instead of Taken, which would drop a free of null; here even that
        // call would fail the test.
        EXPECT_EQ(SoundLibraryCalls().TakeCalls(), Calls{});
    }
    EXPECT_EQ(flat->GetSample(), nullptr);
    EXPECT_EQ(flat->GetChannel(), -1);
}

// What a sound keeps of one use

TEST_F(SoundsTest, ThreeDSoundKeepsItsPlaceInLibraryOrderAndPlaysFullAndCentred) {
    CRefPtr<CSound3D> sound = SoundOf<CSound3D>(CSoundFiles::Sample("shot"));
    EXPECT_EQ(PositionOf(sound), "0,0,0");
    const CVec3 place = {1.0f, 2.0f, 3.0f};
    sound->SetPosition(&place);
    // SetPosition exchanges y and z, so (1, 2, 3) is kept as (1, 3, 2), and GetPosition does not
    // change it back. Passing its result to SetPosition would exchange them a second time.
    EXPECT_EQ(PositionOf(sound), "1,3,2");

    // A 3D sound accepts both calls and ignores them: volume stays 1 and pan stays 0.
    sound->SetVolume(0.25f);
    sound->SetPan(-0.5f);
    EXPECT_FLOAT_EQ(sound->GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(sound->GetPan(), 0.0f);

    CRecordingVisitor visitor;
    EXPECT_EQ(sound->Accept(&visitor), CRecordingVisitor::CHANNEL_3D);
    EXPECT_EQ(visitor.sVisits, "3D(1,3,2);");
    EXPECT_EQ(visitor.pSound, sound.Get());
}

TEST_F(SoundsTest, TwoDSoundKeepsVolumeAndPanAndHasNoPlace) {
    CRefPtr<CSound2D> sound = SoundOf<CSound2D>(CSoundFiles::Sample("shot"));
    EXPECT_FLOAT_EQ(sound->GetVolume(), 1.0f);
    EXPECT_FLOAT_EQ(sound->GetPan(), 0.0f);
    sound->SetVolume(0.25f);
    sound->SetPan(-0.5f);
    EXPECT_FLOAT_EQ(sound->GetVolume(), 0.25f);
    EXPECT_FLOAT_EQ(sound->GetPan(), -0.5f);
    // A negative volume is kept as given, not clamped to 0.
    sound->SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(sound->GetVolume(), -1.0f);

    const CVec3 place = {1.0f, 2.0f, 3.0f};
    // The place is dropped, yet GetPosition still writes zeros to its output, so a caller never
    // reads an unset vector from a 2D sound.
    sound->SetPosition(&place);
    EXPECT_EQ(PositionOf(sound), "0,0,0");

    CRecordingVisitor visitor;
    EXPECT_EQ(sound->Accept(&visitor), CRecordingVisitor::CHANNEL_2D);
    EXPECT_EQ(visitor.sVisits, "2D;");
    EXPECT_EQ(visitor.pSound, sound.Get());
}

// Only a channel that still plays this sound's sample is moved; one that
// another sound took since, or that ended, is left alone.
TEST_F(SoundsTest, SetPositionMovesTheChannelOnlyWhileItPlaysThisSample) {
    enum ECurrent { THIS_SAMPLE, OTHER_SAMPLE, NO_SAMPLE };
    struct SCase {
        const char* what;
        int channel;
        bool playing;
        ECurrent current;
        bool moved;
    };
    // Moving needs a channel other than -1, that channel playing, and this very sample on it. Each
    // failing row breaks just one of these: in the last, -1 is listed as playing with the right
    // sample, so the channel number alone must stop the move.
    const SCase cases[] = {
        {"plays this sample", 3, true, THIS_SAMPLE, true},
        {"reused for another sample", 3, true, OTHER_SAMPLE, false},
        {"reused and holding none", 3, true, NO_SAMPLE, false},
        {"ended", 3, false, THIS_SAMPLE, false},
        {"never played", -1, true, THIS_SAMPLE, false},
    };
    CRefPtr<CSoundSample> sample = Loaded("shot");
    CRefPtr<CSoundSample> other = Loaded("step");
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.what);
        CRefPtr<CSound3D> sound = SoundOf<CSound3D>(sample);
        sound->SetChannel(row.channel);
        SoundLibraryCalls().playingChannels.clear();
        if (row.playing)
            SoundLibraryCalls().playingChannels.insert(row.channel);
        SoundLibraryCalls().currentSample = row.current == THIS_SAMPLE    ? sample->GetFMODSample()
                                            : row.current == OTHER_SAMPLE ? other->GetFMODSample()
                                                                          : nullptr;

        const CVec3 place = {1.0f, 2.0f, 3.0f};
        sound->SetPosition(&place);
        const Calls calls = Taken();
        // Searches for the call instead of comparing the whole list, which leaves open what the
        // sound asks the library before it moves the channel.
        if (row.moved) {
            EXPECT_NE(std::find(calls.begin(), calls.end(), "FSOUND_3D_SetAttributes(3,1,3,2,null)"),
                      calls.end())
                << testing::PrintToString(calls);
        } else {
            EXPECT_FALSE(HasCallStarting(calls, "FSOUND_3D_SetAttributes")) << testing::PrintToString(calls);
        }
        // The place is kept whether or not a channel was moved, and a channel that no longer
        // matches is not forgotten.
        EXPECT_EQ(PositionOf(sound), "1,3,2");
        EXPECT_EQ(sound->GetChannel(), row.channel);
    }
}

// Sharing and emptying

TEST_F(SoundsTest, SwapDataExchangesOnlyTheLibrarySamples) {
    CRefPtr<CSoundSample> shot = Loaded("shot");
    CRefPtr<CSoundSample> step = Loaded("step");
    FSOUND_SAMPLE* const shotSample = shot->GetFMODSample();
    FSOUND_SAMPLE* const stepSample = step->GetFMODSample();
    ASSERT_NE(shotSample, stepSample);

    // Names stay behind, so afterwards "shot" holds the library sample made from the step file.
    // The exchange itself needs no library call.
    shot->SwapData(step);
    EXPECT_EQ(shot->GetFMODSample(), stepSample);
    EXPECT_EQ(step->GetFMODSample(), shotSample);
    EXPECT_STREQ(shot->GetSharedResourceName(), "shot");
    EXPECT_STREQ(step->GetSharedResourceName(), "step");
    EXPECT_EQ(Taken(), Calls{});

    // With an unloaded one, the unloaded side ends up loading again.
    CRefPtr<CSoundSample> fresh = CSoundFiles::Sample("shot");
    fresh->SwapData(shot);
    EXPECT_EQ(fresh->GetFMODSample(), stepSample);
    EXPECT_EQ(shot->GetFMODSample(), nullptr);
    // The side left empty loads by its own name, so it gets the shot bytes again and not those it
    // held before the exchange.
    EXPECT_TRUE(shot->Load(0));
    EXPECT_EQ(SoundLibraryCalls().SampleBytes(shot->GetFMODSample()), SHOT_BYTES);
}

// The manager's table holds the owning reference; when it goes while
// sounds still hold the sample, the sample frees its library sample and
// can never load again.
TEST_F(SoundsTest, LastOwningReferenceEmptiesTheSampleSoundsStillHold) {
    CRefPtr<CSoundSample> sample = Loaded("shot");
    CRefPtr<CSound2D> sound = SoundOf<CSound2D>(sample);
    // A plain pointer, since the test must drop its own reference. It stays valid as long as the
    // sound holds the sample, and must not be used after the sound is reset below.
    CSoundSample* const held = sample.Get();
    {
        // Takes the owning reference that the manager's table would have. Dropping the test's
        // ordinary reference inside the block frees nothing; the end of the block does.
        COwnerPtr<CSoundSample> table = held;
        sample.Reset();
        ASSERT_EQ(Taken(), Calls{});
    }
    EXPECT_EQ(Taken(), Calls{"FSOUND_Sample_Free(S1)"});
    ASSERT_EQ(sound->GetSample(), held);
    EXPECT_EQ(held->IsValid(), 0);
    EXPECT_STREQ(held->GetSharedResourceName(), "");
    EXPECT_EQ(held->GetFMODSample(), nullptr);

    // Neither a direct Load nor a use through the sound reaches the library. This differs from a
    // failed load, which the next use tries again.
    EXPECT_FALSE(held->Load(0));
    sound->GetLength();
    EXPECT_FALSE(HasCallStarting(Taken(), "FSOUND_Sample_Load"));

    sound.Reset();
    EXPECT_FALSE(HasCallStarting(Taken(), "FSOUND_Sample_Free(S1"));
}

// No owning reference was ever taken here, so this free comes from the sample's destruction, the
// other way a library sample is given back.
TEST_F(SoundsTest, DestroyingALoadedSampleFreesItOnce) {
    CRefPtr<CSoundSample> sample = Loaded("shot");
    sample.Reset();
    EXPECT_EQ(Taken(), Calls{"FSOUND_Sample_Free(S1)"});
}

// Saved games

TEST_F(SoundsTest, TwoDSoundRoundTripsWithItsSampleByReference) {
    CRefPtr<CSound2D> sound = SoundOf<CSound2D>(CSoundFiles::Sample("shot"));
    sound->SetVolume(0.25f);
    sound->SetPan(-0.75f);
    sound->SetChannel(6);
    const Bytes bytes = SaveObject(sound, ModuleClasses());

    CRefPtr<CSound2D> loaded = LoadObject<CSound2D>(bytes);
    ASSERT_TRUE(loaded);
    EXPECT_FLOAT_EQ(loaded->GetVolume(), 0.25f);
    EXPECT_FLOAT_EQ(loaded->GetPan(), -0.75f);
    EXPECT_EQ(loaded->GetChannel(), 6);
    ASSERT_NE(loaded->GetSample(), nullptr);
    // Reading makes a new sample object instead of finding the one in use. Saving the loaded sound
    // again must still give the same bytes.
    EXPECT_NE(loaded->GetSample(), sound->GetSample());
    EXPECT_EQ(SaveObject(loaded, ModuleClasses()), bytes);
}

TEST_F(SoundsTest, ThreeDSoundRoundTripsWithEveryField) {
    // Already in library order: the stream holds the place as the sound keeps it, and reading does
    // not exchange y and z as SetPosition does.
    const CVec3 position = {1.0f, 3.0f, 2.0f};
    const CVec3 second = {-4.5f, 5.0f, 6.25f};
    CRefPtr<CSoundSample> sample = CSoundFiles::Sample("shot");
    CRefPtr<CSaved3DForm> form = new CSaved3DForm([&](IStructureSaver* saver) {
        WriteBase(saver, sample, 9);
        CVec3 place = position;
        saver->DataChunk(CHUNK_3D_POSITION, &place, sizeof(place));
        uint8_t flag = 1;
        saver->DataChunk(CHUNK_3D_FLAG, &flag, sizeof(flag));
        // Four different bytes, so a value that is cut short or reordered changes the bytes saved
        // again below.
        int32_t value = 0x12345678;
        saver->DataChunk(CHUNK_3D_VALUE, &value, sizeof(value));
        CVec3 vector = second;
        saver->DataChunk(CHUNK_3D_SECOND_VECTOR, &vector, sizeof(vector));
    });
    const Bytes bytes = SaveObject(form, HandMadeClasses());

    CRefPtr<CSound3D> loaded = LoadObject<CSound3D>(bytes);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(PositionOf(loaded), "1,3,2");
    EXPECT_EQ(loaded->GetChannel(), 9);
    ASSERT_NE(loaded->GetSample(), nullptr);
    // The flag, the value and the second vector show only in its own form.
    EXPECT_EQ(SaveObject(loaded, ModuleClasses()), bytes);
}

// The engine's tables are emptied when a game loads, so the restored channel
// may be playing another sound by now.
TEST_F(SoundsTest, RestoredChannelIsNotMovedForAnotherSoundsSample) {
    CRefPtr<CSoundSample> playing = Loaded("shot");
    CRefPtr<CSound3D> sound = SoundOf<CSound3D>(playing);
    sound->SetChannel(3);
    CRefPtr<CSound3D> loaded = LoadObject<CSound3D>(SaveObject(sound, ModuleClasses()));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetChannel(), 3);
    SoundLibraryCalls().playingChannels = {3};
    // The channel plays the sample of the saved sound, while the loaded sound has a sample object
    // of its own. The channel number matches and the sample does not.
    SoundLibraryCalls().currentSample = playing->GetFMODSample();
    SoundLibraryCalls().TakeCalls();

    const CVec3 place = {4.0f, 5.0f, 6.0f};
    loaded->SetPosition(&place);
    EXPECT_FALSE(HasCallStarting(Taken(), "FSOUND_3D_SetAttributes"));
    EXPECT_EQ(PositionOf(loaded), "4,6,5");
}

// A restored sample takes over the library sample of its name, so a channel
// still playing an earlier sound of the same file holds that very sample:
// only a play after the load gives the sound a channel it may move.
TEST_F(SoundsTest, RestoredChannelIsNotMovedForAnEarlierSoundOfTheSameFile) {
    CRefPtr<CSoundSample> playing = Loaded("shot");
    CRefPtr<CSound3D> sound = SoundOf<CSound3D>(playing);
    sound->SetChannel(3);
    CRefPtr<CSound3D> loaded = LoadObject<CSound3D>(SaveObject(sound, ModuleClasses()));
    ASSERT_TRUE(loaded && loaded->GetSample());
    // Hands the library sample to the restored one. Channel, playing state and sample now all
    // match, so the one thing left to hold the move back is that the channel came from a save.
    loaded->GetSample()->SwapData(playing);
    SoundLibraryCalls().playingChannels = {3};
    SoundLibraryCalls().currentSample = loaded->GetSample()->GetFMODSample();
    // A null here would let the next check pass merely because no sample matched.
    ASSERT_NE(SoundLibraryCalls().currentSample, nullptr);
    SoundLibraryCalls().TakeCalls();

    const CVec3 place = {4.0f, 5.0f, 6.0f};
    loaded->SetPosition(&place);
    EXPECT_FALSE(HasCallStarting(Taken(), "FSOUND_3D_SetAttributes"));
    // The same number as before, yet it allows the move: a sound must tell a channel set by a play
    // from one read from a save, and the number alone cannot.
    loaded->SetChannel(3);
    loaded->SetPosition(&place);
    EXPECT_TRUE(HasCallStarting(Taken(), "FSOUND_3D_SetAttributes"));
}

// A damaged save may hold any object where the sample goes.
TEST_F(SoundsTest, SavedSampleReferenceIsTakenOnlyWhenItIsASample) {
    struct SCase {
        const char* what;
        std::function<CRefPtr<IRefCount>()> make;
        bool kept;
    };
    const SCase cases[] = {
        {"sample", [] { return CRefPtr<IRefCount>(CSoundFiles::Sample("shot").Get()); }, true},
        {"2D sound", [] { return CRefPtr<IRefCount>(new CSound2D); }, false},
        {"3D sound", [] { return CRefPtr<IRefCount>(new CSound3D); }, false},
        {"nothing", [] { return CRefPtr<IRefCount>(); }, false},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.what);
        // Must outlive the save below, because the form's lambda refers to it and writes it only
        // then.
        CRefPtr<IRefCount> held = row.make();
        CRefPtr<CSaved2DForm> form = new CSaved2DForm([&](IStructureSaver* saver) {
            WriteBase(saver, held, 4);
            float volume = 0.5f;
            saver->DataChunk(CHUNK_2D_VOLUME, &volume, sizeof(volume));
            float pan = 0.25f;
            saver->DataChunk(CHUNK_2D_PAN, &pan, sizeof(pan));
        });
        CRefPtr<CSound2D> loaded = LoadObject<CSound2D>(SaveObject(form, HandMadeClasses()));
        ASSERT_TRUE(loaded);
        // An object of the wrong class leaves the sound without a sample instead of making the
        // whole load fail.
        EXPECT_EQ(loaded->GetSample() != nullptr, row.kept);
        // The rest of the form reads all the same.
        EXPECT_EQ(loaded->GetChannel(), 4);
        EXPECT_FLOAT_EQ(loaded->GetVolume(), 0.5f);
        EXPECT_FLOAT_EQ(loaded->GetPan(), 0.25f);
    }
}

}  // namespace
