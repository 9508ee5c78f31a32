// The sound engine against the recording sound library: what it asks the
// library for, what it tells the debugger and the scene, and how its two
// channel tables follow the sounds it plays.
#include "sfx/engine/SoundEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "kavio/serial/ValueForms.h"
#include "tests/sfx/SoundTestDoubles.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/RecordingSoundLibrary.h"
#include "tests/support/RegistrySlot.h"
#include "tests/support/SaverTestSupport.h"

namespace {

using Calls = std::vector<std::string>;

// The recording library does not decode what it loads, so any bytes serve as a sound file.
constexpr const char* SOUND_FILE_BYTES = "RIFF-test-sound";
// 10 tiles of 32 * sqrt(2), halved.
constexpr float TEN_TILES = 10.0f * 32.0f * 1.4142135f * 0.5f;

// A made-up handle that is only passed along, so that it can be recognised in the recorded
// FSOUND_SetHWND call.
HWND TestWindow() { return reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234)); }

// For steps where the order of the calls is not part of what is tested, such as pausing all
// channels. The expected list must be in sorted order too.
Calls Sorted(Calls calls) {
    std::sort(calls.begin(), calls.end());
    return calls;
}

// Compares the whole call with its arguments, so a wrong volume or channel counts as not found.
bool Contains(const Calls& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Matches a function whatever its arguments are; the prefix ends with the opening bracket so that
// a longer function name does not match.
bool ContainsPrefix(const Calls& calls, const std::string& prefix) {
    return std::any_of(calls.begin(), calls.end(),
                       [&](const std::string& call) { return call.starts_with(prefix); });
}

// The output the engine chose: the SetOutput right after SetDriver.
std::string ChosenOutput(const Calls& calls) {
    const auto driver = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
        return call.starts_with("FSOUND_SetDriver(");
    });
    return driver != calls.end() && driver + 1 != calls.end() ? *(driver + 1) : "<none>";
}

// Members are destroyed in reverse order, so the engine lets go of its sounds while the sample,
// the sound files and the debug capture still exist.
class SoundEngineTest : public testing::Test {
protected:
    SoundEngineTest() {
        // The recording library is shared by the tests, so it is reset before anything else. The
        // file must be there before the sample loads, and that load makes it S1; a sample a test
        // loads later is therefore S2.
        SoundLibraryCalls().Reset();
        oFiles.Add("shot", SOUND_FILE_BYTES);
        pSample = CSoundFiles::Sample("shot");
        // Loaded once here, so that the calls of a play are the same for
        // every sound of the test.
        pSample->Load(0);
        SoundLibraryCalls().TakeCalls();
    }

    // Drops the calls and the debug line of the start, so a test sees only what it causes itself.
    // A failed ASSERT leaves just this helper; the failure is recorded but the test body runs on.
    void StartEngine() {
        ASSERT_TRUE(pEngine->Start(TestWindow(), 0, FSOUND_OUTPUT_DSOUND, 44100, 32));
        SoundLibraryCalls().TakeCalls();
        oDebug.Clear();
    }

    // Sounds made here share the loaded sample S1 and differ only in volume, pan and identity, so
    // the engine has to tell them apart by object and channel.
    CRefPtr<CTestSound> Sound(float volume = 1.0f, float pan = 0.0f) {
        return new CTestSound(pSample, volume, pan);
    }

    // Plays the sound and forgets the calls of the play.
    int Play(ISound* sound) {
        // The channel comes back so that a test can check which one the sound was given; the
        // recorded calls are lost, so tests about the play itself call PlaySound directly.
        const int channel = pEngine->PlaySound(sound, false, 0);
        SoundLibraryCalls().TakeCalls();
        return channel;
    }

    CDebugOutputCapture oDebug;
    CSoundFiles oFiles;
    CRefPtr<CSoundSample> pSample;
    CRefPtr<CSoundEngine> pEngine = new CSoundEngine;
};

// Starting

TEST_F(SoundEngineTest, StartListsTheDevicesThenOpensTheChosenOutput) {
    // The order matters: the version is checked first, the drivers are listed under an output, and
    // the driver, output and window are set before FSOUND_Init opens the device.
    ASSERT_TRUE(pEngine->Start(TestWindow(), 0, FSOUND_OUTPUT_DSOUND, 44100, 32));
    EXPECT_EQ(SoundLibraryCalls().TakeCalls(),
              (Calls{"FSOUND_GetVersion()", "FSOUND_SetOutput(2)", "FSOUND_GetNumDrivers()",
                     "FSOUND_GetDriverName(0)", "FSOUND_GetDriverCaps(0,out)", "FSOUND_SetDriver(0)",
                     "FSOUND_SetOutput(2)", "FSOUND_SetHWND(0x1234)", "FSOUND_Init(44100,32,1)"}));
    EXPECT_TRUE(pEngine->IsStarted());
    EXPECT_TRUE(pEngine->IsSFXEnabled());
    EXPECT_TRUE(pEngine->IsStreamsEnabled());
    ASSERT_EQ(pEngine->GetDrivers().size(), 1u);
    EXPECT_EQ(pEngine->GetDrivers()[0].name, "Test Driver");
}

TEST_F(SoundEngineTest, KeepsEveryDriverWithItsCapsBits) {
    // The caps 5 are binary 0101, so bits 0 and 2 must be set for the second driver and bits 1 and
    // 3 clear. The first driver has none, which shows that the bits are kept per driver.
    SoundLibraryCalls().drivers = {{"First", 0}, {"Second", 5}};
    ASSERT_TRUE(pEngine->Start(TestWindow(), 1, FSOUND_OUTPUT_DSOUND, 22050, 16));
    const Calls calls = SoundLibraryCalls().TakeCalls();
    EXPECT_TRUE(Contains(calls, "FSOUND_GetDriverName(1)"));
    EXPECT_TRUE(Contains(calls, "FSOUND_GetDriverCaps(1,out)"));
    EXPECT_TRUE(Contains(calls, "FSOUND_SetDriver(1)"));
    EXPECT_TRUE(Contains(calls, "FSOUND_Init(22050,16,1)"));
    const auto& drivers = pEngine->GetDrivers();
    ASSERT_EQ(drivers.size(), 2u);
    EXPECT_EQ(drivers[0].name, "First");
    EXPECT_EQ(drivers[1].name, "Second");
    for (int bit = 0; bit < 4; ++bit) {
        EXPECT_FALSE(drivers[0].flags[bit]) << bit;
        EXPECT_EQ(drivers[1].flags[bit], bit == 0 || bit == 2) << bit;
    }
}

TEST_F(SoundEngineTest, OutputTypeChoosesTheOutputAndSaysWhich) {
    // `active` tells whether effects and streams are enabled afterwards. Start itself succeeds in
    // all these rows, even with no sound output.
    struct SCase {
        unsigned int firstCaps;
        unsigned int secondCaps;
        int driver;
        int outputType;
        const char* output;
        const char* line;
        bool active;
    };
    // Type 3 needs caps bit 2, value 4, on the chosen driver, or it falls back to output 2. 0xB is
    // binary 1011, the other three low bits without that one, so it falls back. Driver 2 of two
    // drivers does not exist and has no caps to offer. Types outside 0 to 3 end in no sound.
    const SCase cases[] = {
        {0, 0, 0, 0, "FSOUND_SetOutput(0)", "FSOUND_OUTPUT_NOSOUND\n", false},
        {0, 0, 0, 1, "FSOUND_SetOutput(1)", "FSOUND_OUTPUT_WINMM\n", true},
        {0, 0, 0, 2, "FSOUND_SetOutput(2)", "FSOUND_OUTPUT_DSOUND\n", true},
        {4, 0, 0, 3, "FSOUND_SetOutput(3)", "FSOUND_OUTPUT_A3D\n", true},
        {0, 0, 0, 3, "FSOUND_SetOutput(2)", "FSOUND_OUTPUT_DSOUND(1)\n", true},
        {0xB, 0, 0, 3, "FSOUND_SetOutput(2)", "FSOUND_OUTPUT_DSOUND(1)\n", true},
        // The caps of the chosen driver count, not those of another.
        {0, 4, 1, 3, "FSOUND_SetOutput(3)", "FSOUND_OUTPUT_A3D\n", true},
        {4, 0, 1, 3, "FSOUND_SetOutput(2)", "FSOUND_OUTPUT_DSOUND(1)\n", true},
        {4, 4, 2, 3, "FSOUND_SetOutput(2)", "FSOUND_OUTPUT_DSOUND(1)\n", true},
        {4, 4, 0, 4, "FSOUND_SetOutput(0)", "FSOUND_OUTPUT_NOSOUND\n", false},
        {4, 4, 0, -1, "FSOUND_SetOutput(0)", "FSOUND_OUTPUT_NOSOUND\n", false},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(testing::Message() << "type " << row.outputType << " driver " << row.driver << " caps "
                                        << row.firstCaps << "/" << row.secondCaps);
        SoundLibraryCalls().drivers = {{"First", row.firstCaps}, {"Second", row.secondCaps}};
        SoundLibraryCalls().TakeCalls();
        oDebug.Clear();
        // A new engine for each row, so the drivers and the output of the row before cannot carry
        // over.
        CRefPtr<CSoundEngine> engine = new CSoundEngine;
        EXPECT_TRUE(engine->Start(TestWindow(), row.driver, row.outputType, 44100, 32));
        EXPECT_EQ(ChosenOutput(SoundLibraryCalls().TakeCalls()), row.output);
        EXPECT_EQ(oDebug.Text(), row.line);
        EXPECT_TRUE(engine->IsStarted());
        EXPECT_EQ(engine->IsSFXEnabled(), row.active);
        EXPECT_EQ(engine->IsStreamsEnabled(), row.active);
    }
}

TEST_F(SoundEngineTest, RefusesALibraryOlderThanThreePointFive) {
    // Just below the limit: the engine must stop after asking the version and touch nothing else
    // in the library.
    SoundLibraryCalls().version = 3.4f;
    EXPECT_FALSE(pEngine->Start(TestWindow(), 0, FSOUND_OUTPUT_DSOUND, 44100, 32));
    EXPECT_EQ(SoundLibraryCalls().TakeCalls(), Calls{"FSOUND_GetVersion()"});
    EXPECT_EQ(oDebug.Text(), "Error : You are using the wrong DLL version!\n");
    EXPECT_FALSE(pEngine->IsStarted());

    // The limit itself is accepted, and an engine that refused once can be started again.
    SoundLibraryCalls().version = 3.5f;
    EXPECT_TRUE(pEngine->Start(TestWindow(), 0, FSOUND_OUTPUT_DSOUND, 44100, 32));
}

// The program goes on without sound; it does not check the answer.
TEST_F(SoundEngineTest, FailedInitLeavesTheEngineSilentAndNotStarted) {
    SoundLibraryCalls().initResult = false;
    // Start answers true although the library failed, so a caller has to ask IsStarted to learn of
    // it. The output's name is already in the debug text because the output is chosen before
    // FSOUND_Init runs.
    EXPECT_TRUE(pEngine->Start(TestWindow(), 0, FSOUND_OUTPUT_DSOUND, 44100, 32));
    EXPECT_EQ(SoundLibraryCalls().TakeCalls().back(), "FSOUND_Init(44100,32,1)");
    EXPECT_EQ(oDebug.Text(), "FSOUND_OUTPUT_DSOUND\nNFMSound::Start():error!\n");
    EXPECT_FALSE(pEngine->IsStarted());
    EXPECT_FALSE(pEngine->IsSFXEnabled());
    EXPECT_FALSE(pEngine->IsStreamsEnabled());
}

TEST_F(SoundEngineTest, VolumeSettingsArePercentsClampedToAByte) {
    struct SCase {
        const char* percent;  // null: no such setting
        int volume;
    };
    // 50 percent of 255 is 127.5, cut to 127. Values outside 0 to 100 are held at the ends, and a
    // missing setting means full volume, not silence.
    const SCase cases[] = {{"50", 127}, {nullptr, 255}, {"300", 255}, {"-20", 0}, {"0", 0}, {"100", 255}};
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.percent != nullptr ? row.percent : "missing");
        // The settings stand before the engine is made and started, so it finds them whenever it
        // reads them. Effects and music get the same percent but are checked apart.
        CGlobalVarSlot effects("Sound.SFXVolume", row.percent);
        CGlobalVarSlot music("Sound.MusicVolume", row.percent);
        CRefPtr<CSoundEngine> engine = new CSoundEngine;
        ASSERT_TRUE(engine->Start(TestWindow(), 0, FSOUND_OUTPUT_DSOUND, 44100, 32));
        EXPECT_EQ(engine->GetSFXMasterVolume(), row.volume);
        EXPECT_EQ(engine->GetStreamMasterVolume(), row.volume);
    }
}

TEST_F(SoundEngineTest, ListenerDistanceSettingIsInHalfTileDiagonals) {
    struct SCase {
        const char* tiles;  // null: no such setting
        float distance;
    };
    // One tile counts 32 * sqrt(2) / 2, about 22.63, so 10 tiles are about 226.27 and 2.5 tiles a
    // quarter of that. A missing setting gives the same distance as 0.
    const SCase cases[] = {{"10", TEN_TILES}, {nullptr, 0.0f}, {"0", 0.0f}, {"2.5", TEN_TILES / 4.0f}};
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.tiles != nullptr ? row.tiles : "missing");
        CGlobalVarSlot distance("Sound.Listener.Distance", row.tiles);
        CRefPtr<CSoundEngine> engine = new CSoundEngine;
        ASSERT_TRUE(engine->Start(TestWindow(), 0, FSOUND_OUTPUT_DSOUND, 44100, 32));
        EXPECT_FLOAT_EQ(engine->GetListenerDistance(), row.distance);
    }
}

// Playing

TEST_F(SoundEngineTest, PlayStartsTheSamplePausedSetsItUpThenLetsItGo) {
    StartEngine();
    CRefPtr<CTestSound> sound = Sound();
    // The recording library hands out channels counting up from here, so the second sound below
    // gets 5. A start other than 0 shows that the engine uses the channel it was given.
    SoundLibraryCalls().nextChannel = 4;
    // The channel starts paused, the last argument of FSOUND_PlaySoundEx, and is released only
    // after volume and pan are set; otherwise the first moments would be heard with the wrong
    // ones. The loop mode belongs to the sample, so it is set before the play.
    EXPECT_EQ(pEngine->PlaySound(sound, false, 0), 4);
    EXPECT_EQ(SoundLibraryCalls().TakeCalls(),
              (Calls{"FSOUND_Sample_SetLoopMode(S1,1)", "FSOUND_PlaySoundEx(-1,S1,null,1)",
                     "FSOUND_SetVolume(4,255)", "FSOUND_SetPan(4,128)", "FSOUND_SetPaused(4,0)"}));
    // A play leaves its channel in three places: in the sound, in the table from sounds to
    // channels and in the table from channels to sounds.
    EXPECT_EQ(sound->GetChannel(), 4);
    EXPECT_TRUE(pEngine->IsPlaying(sound));
    EXPECT_EQ(pEngine->CountSoundChannels(), 1u);
    EXPECT_EQ(pEngine->CountChannelSounds(), 1u);

    // Looped, from a position: the position is set while the channel is
    // still paused.
    CRefPtr<CTestSound> looped = Sound();
    EXPECT_EQ(pEngine->PlaySound(looped, true, 500), 5);
    EXPECT_EQ(SoundLibraryCalls().TakeCalls(),
              (Calls{"FSOUND_Sample_SetLoopMode(S1,2)", "FSOUND_PlaySoundEx(-1,S1,null,1)",
                     "FSOUND_SetVolume(5,255)", "FSOUND_SetPan(5,128)", "FSOUND_SetCurrentPosition(5,500)",
                     "FSOUND_SetPaused(5,0)"}));
}

TEST_F(SoundEngineTest, A3DSoundIsPlacedBeforeItsVolumeAndPan) {
    StartEngine();
    CRefPtr<CTestSound> sound = Sound();
    const CVec3 place = {1.5f, -2.0f, 30.0f};
    // Giving the test sound a place makes the engine treat it as 3D. The place is set while the
    // channel is paused, so the sound does not start somewhere else and jump.
    sound->SetPosition(&place);
    EXPECT_EQ(pEngine->PlaySound(sound, false, 0), 0);
    EXPECT_EQ(SoundLibraryCalls().TakeCalls(),
              (Calls{"FSOUND_Sample_SetLoopMode(S1,1)", "FSOUND_PlaySoundEx(-1,S1,null,1)",
                     "FSOUND_3D_SetAttributes(0,1.5,-2,30,null)", "FSOUND_SetVolume(0,255)",
                     "FSOUND_SetPan(0,128)", "FSOUND_SetPaused(0,0)"}));
}

TEST_F(SoundEngineTest, FirstPlayLoadsTheSampleFromTheMainStorage) {
    StartEngine();
    oFiles.Add("boom", "boom-bytes");
    CRefPtr<CTestSound> sound = new CTestSound(CSoundFiles::Sample("boom"));
    EXPECT_EQ(pEngine->PlaySound(sound, false, 0), 0);
    const Calls calls = SoundLibraryCalls().TakeCalls();
    ASSERT_FALSE(calls.empty());
    // The middle of the call holds the address of the bytes, which differs from run to run, so
    // only its two ends are compared. The final 10 is the length of "boom-bytes".
    EXPECT_TRUE(calls[0].starts_with("FSOUND_Sample_Load(-2,")) << calls[0];
    EXPECT_TRUE(calls[0].ends_with(",32768,10)")) << calls[0];
    const auto play = std::find(calls.begin(), calls.end(), "FSOUND_PlaySoundEx(-1,S2,null,1)");
    ASSERT_NE(play, calls.end()) << testing::PrintToString(calls);
    // Searches only the calls before the play; getting `play` back means the distances were not
    // set in time. They have to be on the sample before a channel plays it.
    EXPECT_NE(std::find(calls.begin(), play, "FSOUND_Sample_SetMinMaxDistance(S2,45,1e+09)"), play)
        << testing::PrintToString(calls);
    EXPECT_EQ(SoundLibraryCalls().SampleBytes(SoundLibraryCalls().Sample(2)), "boom-bytes");
}

// The loop mode is set on the sample before a play loads it, and a load
// does not apply it: a sample loaded by a looped play loops from the next
// play on.
TEST_F(SoundEngineTest, ALoopedSoundLoopsFromItsSecondPlay) {
    StartEngine();
    oFiles.Add("engine", "engine-bytes");
    // Uses a sample of its own, since the fixture's sample is already loaded and would loop from
    // the first play.
    CRefPtr<CTestSound> sound = new CTestSound(CSoundFiles::Sample("engine"));
    ASSERT_EQ(pEngine->PlaySound(sound, true, 0), 0);
    // Tells whether the loop mode reached S2 before S2 was played. It also answers false when
    // there was no play at all, so the channel of each play is asserted first.
    const auto loopSet = [](const Calls& calls) {
        const auto play = std::find(calls.begin(), calls.end(), "FSOUND_PlaySoundEx(-1,S2,null,1)");
        return play != calls.end() &&
               std::find(calls.begin(), play, "FSOUND_Sample_SetLoopMode(S2,2)") != play;
    };
    EXPECT_FALSE(loopSet(SoundLibraryCalls().TakeCalls()));
    ASSERT_GE(pEngine->PlaySound(sound, true, 0), 0);
    EXPECT_TRUE(loopSet(SoundLibraryCalls().TakeCalls()));
}

TEST_F(SoundEngineTest, SoundsThatCannotPlayAnswerMinusOneAndChangeNothing) {
    // `prepare` runs on a started engine that already plays one sound, and may change the engine
    // or the library to bring the failure about. The plain pointer it returns lives only as long
    // as `keep`.
    struct SCase {
        const char* name;
        // Answers the sound to play, kept alive by `keep`.
        std::function<ISound*(CRefPtr<CTestSound>& keep)> prepare;
    };
    const SCase cases[] = {
        {"null sound", [](CRefPtr<CTestSound>&) -> ISound* { return nullptr; }},
        {"effects off",
         [this](CRefPtr<CTestSound>& keep) -> ISound* {
             pEngine->EnableSFX(false);
             keep = Sound();
             return keep;
         }},
        {"no sample",
         [](CRefPtr<CTestSound>& keep) -> ISound* {
             keep = new CTestSound;
             return keep;
         }},
        {"no sound file",
         [](CRefPtr<CTestSound>& keep) -> ISound* {
             keep = new CTestSound(CSoundFiles::Sample("missing"));
             return keep;
         }},
        {"sample refused",
         [](CRefPtr<CTestSound>& keep) -> ISound* {
             // Refusing loads matters only for a sample not yet loaded, so this row makes a new
             // one from the same file instead of using the fixture's.
             SoundLibraryCalls().failSampleLoads = true;
             keep = new CTestSound(CSoundFiles::Sample("shot"));
             return keep;
         }},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.name);
        // The row with effects off changes its engine and the last row changes the library, so
        // both are put back before a row begins.
        pEngine = new CSoundEngine;
        SoundLibraryCalls().failSampleLoads = false;
        StartEngine();
        CRefPtr<CTestSound> playing = Sound();
        ASSERT_GE(Play(playing), 0);
        CRefPtr<CTestSound> kept;
        ISound* sound = row.prepare(kept);
        // Counted after `prepare`, because switching effects off already empties the tables. The
        // comparison then covers the failed play alone: 0 entries in that row, 1 in the others.
        const size_t soundEntries = pEngine->CountSoundChannels();
        const size_t channelEntries = pEngine->CountChannelSounds();
        SoundLibraryCalls().TakeCalls();

        EXPECT_EQ(pEngine->PlaySound(sound, false, 0), -1);
        const Calls calls = SoundLibraryCalls().TakeCalls();
        EXPECT_FALSE(ContainsPrefix(calls, "FSOUND_PlaySoundEx(")) << testing::PrintToString(calls);
        EXPECT_FALSE(ContainsPrefix(calls, "FSOUND_SetVolume(")) << testing::PrintToString(calls);
        EXPECT_EQ(pEngine->CountSoundChannels(), soundEntries);
        EXPECT_EQ(pEngine->CountChannelSounds(), channelEntries);
        // In the first row this asks about a null pointer, which must answer false like a sound
        // that was never booked.
        EXPECT_FALSE(pEngine->IsPlaying(sound));
    }
}

TEST_F(SoundEngineTest, NoFreeChannelIsASoundErrorAndBooksNothing) {
    StartEngine();
    // The next play gets -1 from the library, its answer for no channel. The error code set below
    // must then turn up in the debug line.
    SoundLibraryCalls().playChannels = {-1};
    SoundLibraryCalls().error = 7;
    CRefPtr<CTestSound> sound = Sound();
    // A channel left from earlier. The failed play must overwrite it with -1, or the sound would
    // point at a channel that may belong to another.
    sound->SetChannel(3);
    EXPECT_EQ(pEngine->PlaySound(sound, false, 0), -1);
    EXPECT_EQ(oDebug.Text(), "Sound error 7\n");
    EXPECT_EQ(sound->GetChannel(), -1);
    EXPECT_FALSE(ContainsPrefix(SoundLibraryCalls().TakeCalls(), "FSOUND_SetVolume("));
    EXPECT_FALSE(pEngine->IsPlaying(sound));
    EXPECT_EQ(pEngine->CountSoundChannels(), 0u);
    EXPECT_EQ(pEngine->CountChannelSounds(), 0u);
}

// First play: the pan unclamped; UpdateSound: pan and volume clamped to a byte.
TEST_F(SoundEngineTest, VolumeAndPanOfAPlayAndOfAnUpdate) {
    struct SCase {
        float master;
        float volume;
        float pan;
        int playedVolume;
        int playedPan;
        int updatedVolume;
        int updatedPan;
    };
    // Pan becomes 128 + 127 * pan, cut to a whole number: 0.5 gives 191.5, so 191, and 2 gives
    // 382, which only an update holds at 255. The volume is multiplied by the stored master byte:
    // master 0.5 is 127, and half of that is 63.5, so 63.
    const SCase cases[] = {
        {1.0f, -1.0f, 0.0f, 255, 128, 255, 128},
        // Below 0 the master volume goes out as it is.
        {0.5f, -1.0f, 0.0f, 127, 128, 127, 128},
        {1.0f, 0.5f, 0.0f, 127, 128, 127, 128},
        {0.5f, 0.5f, 0.0f, 63, 128, 63, 128},
        {1.0f, 1.0f, 2.0f, 255, 382, 255, 255},
        {1.0f, 1.0f, -2.0f, 255, -126, 255, 0},
        {1.0f, 1.0f, 1.0f, 255, 255, 255, 255},
        {1.0f, 1.0f, -1.0f, 255, 1, 255, 1},
        {1.0f, 1.0f, 0.5f, 255, 191, 255, 191},
    };
    StartEngine();
    for (const SCase& row : cases) {
        SCOPED_TRACE(testing::Message()
                     << "master " << row.master << " volume " << row.volume << " pan " << row.pan);
        pEngine->SetSFXMasterVolume(row.master);
        CRefPtr<CTestSound> sound = Sound(row.volume, row.pan);
        const int channel = pEngine->PlaySound(sound, false, 0);
        ASSERT_GE(channel, 0);
        // Channels go on counting from row to row, so the expected calls are built from the
        // channel this play got.
        const std::string on = std::to_string(channel) + ",";
        const Calls played = SoundLibraryCalls().TakeCalls();
        EXPECT_TRUE(Contains(played, "FSOUND_SetVolume(" + on + std::to_string(row.playedVolume) + ")"))
            << testing::PrintToString(played);
        EXPECT_TRUE(Contains(played, "FSOUND_SetPan(" + on + std::to_string(row.playedPan) + ")"))
            << testing::PrintToString(played);

        pEngine->UpdateSound(sound);
        // The two calls may come in either order, but there must be no third: an update neither
        // restarts nor pauses the channel.
        EXPECT_EQ(Sorted(SoundLibraryCalls().TakeCalls()),
                  Sorted({"FSOUND_SetVolume(" + on + std::to_string(row.updatedVolume) + ")",
                          "FSOUND_SetPan(" + on + std::to_string(row.updatedPan) + ")"}));
        // Ends the sound and drops its calls, so the next row begins with nothing playing.
        pEngine->StopSoundByKey(sound);
        SoundLibraryCalls().TakeCalls();
    }
}

TEST_F(SoundEngineTest, UpdateSoundClampsALoudVolumeAndIgnoresSoundsNotPlaying) {
    StartEngine();
    CRefPtr<CTestSound> sound = Sound();
    const int channel = Play(sound);
    // Twice full volume would be 510, which does not fit the byte and is held at 255.
    sound->SetVolume(2.0f);
    pEngine->UpdateSound(sound);
    EXPECT_TRUE(
        Contains(SoundLibraryCalls().TakeCalls(), "FSOUND_SetVolume(" + std::to_string(channel) + ",255)"));

    // Never played, so it has no channel; the update must not reach the library, where it could
    // change another sound's channel.
    CRefPtr<CTestSound> idle = Sound();
    pEngine->UpdateSound(idle);
    EXPECT_EQ(SoundLibraryCalls().TakeCalls(), Calls{});
}

TEST_F(SoundEngineTest, MasterVolumeIsClampedToAByte) {
    struct SCase {
        float volume;
        int stored;
    };
    // The engine is not started here: the master volume can be set and read without a device. 0.5
    // * 255 is 127.5 and is stored as 127.
    const SCase cases[] = {{1.5f, 255}, {-1.0f, 0}, {0.5f, 127}, {1.0f, 255}, {0.0f, 0}};
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.volume);
        pEngine->SetSFXMasterVolume(row.volume);
        EXPECT_EQ(pEngine->GetSFXMasterVolume(), row.stored);
    }
}

TEST_F(SoundEngineTest, TheSameSoundTwiceHasTwoChannelsAndOneSoundEntry) {
    StartEngine();
    CRefPtr<CTestSound> sound = Sound();
    // Two plays of one object give channels 0 and 1. The table from channels to sounds has a line
    // for each, while the table from sounds to channels has room for one.
    EXPECT_EQ(Play(sound), 0);
    EXPECT_EQ(Play(sound), 1);
    EXPECT_EQ(pEngine->CountChannelSounds(), 2u);
    EXPECT_EQ(pEngine->CountSoundChannels(), 1u);
    // The sound's entry keeps its first channel.
    SoundLibraryCalls().currentPosition = 99;
    // The position is asked of channel 0, so the second play did not replace the first in the
    // sound's entry.
    EXPECT_EQ(pEngine->GetPosition(sound), 99u);
    EXPECT_EQ(SoundLibraryCalls().TakeCalls(), Calls{"FSOUND_GetCurrentPosition(0)"});

    // The first channel ends.
    SoundLibraryCalls().playingChannels = {1};
    SoundLibraryCalls().channelsPlaying = 1;
    pEngine->Update();
    // Channel 1 still plays the same sound, but the sound's only entry named channel 0 and went
    // with it. IsPlaying therefore says no while one channel is still booked.
    EXPECT_FALSE(pEngine->IsPlaying(sound));
    EXPECT_EQ(pEngine->CountChannelSounds(), 1u);
    EXPECT_EQ(pEngine->CountSoundChannels(), 0u);
}

// The library no longer counts a channel whose sound ended, so the count
// alone does not decide: only pausing everything holds the sweep back.
TEST_F(SoundEngineTest, UpdateSweepsEndedChannelsUnlessAllArePaused) {
    struct SCase {
        int channelsPlaying;
        bool paused;
        bool swept;
    };
    // The middle row has a library count of 0 with a channel still going and must sweep all the
    // same. The last row differs from the first only in the pause.
    const SCase cases[] = {{1, false, true}, {0, false, true}, {1, true, false}};
    for (const SCase& row : cases) {
        SCOPED_TRACE(testing::Message() << row.channelsPlaying << " playing, paused " << row.paused);
        pEngine = new CSoundEngine;
        StartEngine();
        // The library outlives the engine of a row, so its channel numbers and playing state are
        // set back by hand; the plays below count on channels 0 and 1.
        SoundLibraryCalls().nextChannel = 0;
        SoundLibraryCalls().playingChannels.clear();
        SoundLibraryCalls().channelsPlaying = 0;
        CRefPtr<CTestSound> ended = Sound();
        CRefPtr<CTestSound> going = Sound();
        ASSERT_EQ(Play(ended), 0);
        ASSERT_EQ(Play(going), 1);
        // Must come after both plays and before the end of channel 0 is feigned, so that the sweep
        // finds the pause already in force.
        pEngine->PauseAll(row.paused);
        SoundLibraryCalls().TakeCalls();
        // From here the library reports only channel 1 as playing, so `ended` is the one to sweep
        // and `going` must survive.
        SoundLibraryCalls().playingChannels = {1};
        SoundLibraryCalls().channelsPlaying = row.channelsPlaying;

        pEngine->Update();
        const Calls calls = SoundLibraryCalls().TakeCalls();
        EXPECT_EQ(pEngine->IsPlaying(ended), !row.swept);
        EXPECT_TRUE(pEngine->IsPlaying(going));
        EXPECT_EQ(pEngine->CountChannelSounds(), row.swept ? 1u : 2u);
        // The sweep also stops the channel in the library, although its sound has already ended,
        // and leaves the going one alone.
        EXPECT_EQ(Contains(calls, "FSOUND_StopSound(0)"), row.swept);
        EXPECT_FALSE(Contains(calls, "FSOUND_StopSound(1)"));
        if (!row.swept) {
            // While paused the engine does not even ask whether a channel plays, so no paused
            // sound can be mistaken for an ended one.
            EXPECT_FALSE(ContainsPrefix(calls, "FSOUND_IsPlaying(")) << testing::PrintToString(calls);
        }
    }
}

TEST_F(SoundEngineTest, UpdateStopsASoundItsOwnerLetGo) {
    StartEngine();
    // As the library does, a stopped channel no longer plays.
    SoundLibraryCalls().isPlaying = [](int channel) {
        // Reads the recorded calls, so a stop counts only until the next TakeCalls empties the
        // record. Until then the channel reports that it has ended.
        return !Contains(SoundLibraryCalls().calls, "FSOUND_StopSound(" + std::to_string(channel) + ")");
    };
    SoundLibraryCalls().channelsPlaying = 2;
    // Held by an owner, unlike `kept`, which has only a reference. The temporary that Sound
    // returns lives to the end of this statement, long enough for the owner to take hold.
    COwnerPtr<CTestSound> owned = Sound().Get();
    CRefPtr<CTestSound> kept = Sound();
    ASSERT_EQ(Play(owned), 0);
    ASSERT_EQ(Play(kept), 1);

    // The engine's own reference is not an owner and does not keep the sound playing: the next
    // Update stops its channel. `kept` never had an owner to lose, so it plays on.
    owned.Reset();
    pEngine->Update();
    const Calls calls = SoundLibraryCalls().TakeCalls();
    EXPECT_TRUE(Contains(calls, "FSOUND_StopSound(0)"));
    EXPECT_FALSE(Contains(calls, "FSOUND_StopSound(1)"));
    EXPECT_EQ(pEngine->CountChannelSounds(), 1u);
    EXPECT_EQ(pEngine->CountSoundChannels(), 1u);
    EXPECT_TRUE(pEngine->IsPlaying(kept));
}

TEST_F(SoundEngineTest, UpdateHandsTheChannelCountToTheScene) {
    CRefPtr<CDebugInfoScene> scene = new CDebugInfoScene;
    // The engine finds the scene through the singleton registry, so the scene must be registered
    // before Update runs.
    CRegistrySlot sceneSlot(SINGLETON_SCENE, scene.Get());
    StartEngine();
    // The count goes up and down and passes 0, so a value that is only raised, or skipped when
    // nothing plays, would show.
    for (const int count : {3, 0, 12}) {
        SoundLibraryCalls().channelsPlaying = count;
        pEngine->Update();
        EXPECT_EQ(scene->oInfo.mValues["SFX: num channels:"], std::to_string(count));
    }
    // The three updates wrote to the same key, so the scene shows one line that changes and not a
    // growing list.
    EXPECT_EQ(scene->oInfo.mValues.size(), 1u);
}

TEST_F(SoundEngineTest, PauseAllTouchesEveryChannelOncePerChange) {
    StartEngine();
    CRefPtr<CTestSound> first = Sound();
    CRefPtr<CTestSound> second = Sound();
    Play(first);
    Play(second);

    // Returns the state now in force, not whether anything changed. Asking for the state it is
    // already in makes no library calls, so a repeated pause is harmless to the channels.
    EXPECT_TRUE(pEngine->PauseAll(true));
    EXPECT_EQ(Sorted(SoundLibraryCalls().TakeCalls()),
              (Calls{"FSOUND_SetPaused(0,1)", "FSOUND_SetPaused(1,1)"}));
    EXPECT_TRUE(pEngine->IsPaused());
    EXPECT_TRUE(pEngine->PauseAll(true));
    EXPECT_EQ(SoundLibraryCalls().TakeCalls(), Calls{});

    EXPECT_FALSE(pEngine->PauseAll(false));
    EXPECT_EQ(Sorted(SoundLibraryCalls().TakeCalls()),
              (Calls{"FSOUND_SetPaused(0,0)", "FSOUND_SetPaused(1,0)"}));
    EXPECT_FALSE(pEngine->IsPaused());
    EXPECT_FALSE(pEngine->PauseAll(false));
    EXPECT_EQ(SoundLibraryCalls().TakeCalls(), Calls{});
}

TEST_F(SoundEngineTest, StoppingBySoundOrChannelForgetsBothEntries) {
    StartEngine();
    CRefPtr<CTestSound> first = Sound();
    CRefPtr<CTestSound> second = Sound();
    Play(first);
    Play(second);

    // -1 is what a failed play returns, so it may well be handed back here; it must reach neither
    // the library nor the tables.
    EXPECT_EQ(pEngine->StopChannel(-1), -1);
    EXPECT_EQ(SoundLibraryCalls().TakeCalls(), Calls{});
    EXPECT_EQ(pEngine->CountChannelSounds(), 2u);

    pEngine->StopSoundByKey(first);
    EXPECT_EQ(SoundLibraryCalls().TakeCalls(), Calls{"FSOUND_StopSound(0)"});
    EXPECT_FALSE(pEngine->IsPlaying(first));
    // Stopping twice must not stop the channel twice, since the library may have given it to
    // another sound in between.
    pEngine->StopSoundByKey(first);
    EXPECT_EQ(SoundLibraryCalls().TakeCalls(), Calls{});

    // Stopping by channel has to find the sound and remove its entry as well, or IsPlaying would
    // go on saying yes.
    EXPECT_EQ(pEngine->StopChannel(1), 0);
    EXPECT_EQ(SoundLibraryCalls().TakeCalls(), Calls{"FSOUND_StopSound(1)"});
    EXPECT_FALSE(pEngine->IsPlaying(second));
    EXPECT_EQ(pEngine->CountChannelSounds(), 0u);
    EXPECT_EQ(pEngine->CountSoundChannels(), 0u);
}

TEST_F(SoundEngineTest, PositionGoesThroughTheSoundsChannel) {
    StartEngine();
    // A channel other than 0, so that a position call which ignored the sound's entry would be
    // seen.
    SoundLibraryCalls().nextChannel = 6;
    CRefPtr<CTestSound> sound = Sound();
    Play(sound);
    SoundLibraryCalls().currentPosition = 777;
    EXPECT_EQ(pEngine->GetPosition(sound), 777u);
    pEngine->SetPosition(sound, 12);
    EXPECT_EQ(SoundLibraryCalls().TakeCalls(),
              (Calls{"FSOUND_GetCurrentPosition(6)", "FSOUND_SetCurrentPosition(6,12)"}));

    CRefPtr<CTestSound> idle = Sound();
    // A sound that is not playing is at position 0 and cannot be moved; neither call asks the
    // library, as there is no channel to name.
    EXPECT_EQ(pEngine->GetPosition(idle), 0u);
    pEngine->SetPosition(idle, 12);
    EXPECT_EQ(SoundLibraryCalls().TakeCalls(), Calls{});
}

TEST_F(SoundEngineTest, SwitchingEffectsOffStopsWhatPlaysAndEmptiesTheTables) {
    StartEngine();
    CRefPtr<CTestSound> first = Sound();
    CRefPtr<CTestSound> second = Sound();
    Play(first);
    Play(second);
    // Only channel 0 is still playing. It alone is stopped in the library, but both entries must
    // leave the tables.
    SoundLibraryCalls().playingChannels = {0};

    pEngine->EnableSFX(false);
    const Calls calls = SoundLibraryCalls().TakeCalls();
    EXPECT_TRUE(Contains(calls, "FSOUND_StopSound(0)"));
    EXPECT_FALSE(Contains(calls, "FSOUND_StopSound(1)"));
    EXPECT_EQ(pEngine->CountChannelSounds(), 0u);
    EXPECT_EQ(pEngine->CountSoundChannels(), 0u);
    EXPECT_FALSE(pEngine->IsSFXEnabled());
    EXPECT_EQ(pEngine->PlaySound(first, false, 0), -1);

    pEngine->EnableSFX(true);
    EXPECT_TRUE(pEngine->IsSFXEnabled());
    // A sound dropped by the switch is not spoiled: it can be played again once effects are back
    // on.
    EXPECT_GE(pEngine->PlaySound(first, false, 0), 0);
}

TEST_F(SoundEngineTest, StopEmptiesTheTablesAndClosesTheLibrary) {
    StartEngine();
    CRefPtr<CTestSound> first = Sound();
    CRefPtr<CTestSound> second = Sound();
    Play(first);
    Play(second);

    // FSOUND_Close must come exactly once, and no entry may outlast it, because the channel
    // numbers mean nothing after the library is closed.
    pEngine->Stop();
    const Calls calls = SoundLibraryCalls().TakeCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "FSOUND_Close()"), 1);
    EXPECT_EQ(pEngine->CountChannelSounds(), 0u);
    EXPECT_EQ(pEngine->CountSoundChannels(), 0u);
    EXPECT_FALSE(pEngine->IsPlaying(first));
}

// Saving

Bytes SaveEngine(CSoundEngine* engine) {
    // Serialize works both ways: the saver decides whether the engine's state is written, as here,
    // or read, as in LoadEngine.
    return Save([&](IStructureSaver* saver) { engine->Serialize(saver); });
}

void LoadEngine(CSoundEngine* engine, const Bytes& bytes) { engine->Serialize(Open(bytes)); }

TEST_F(SoundEngineTest, SavedStateReadsBackAndEmptiesTheChannelTables) {
    CGlobalVarSlot distance("Sound.Listener.Distance", "10");
    StartEngine();
    // Values a newly started engine does not have, so reading them back cannot succeed by chance.
    pEngine->SetStreamVolume(0.25f);
    pEngine->PauseAll(true);
    pEngine->PauseStream(true);
    const Bytes bytes = SaveEngine(pEngine);

    // Different in every value: no device, no distance, nothing paused, and
    // sounds playing.
    CGlobalVarSlot noDistance("Sound.Listener.Distance", nullptr);
    CRefPtr<CSoundEngine> loaded = new CSoundEngine;
    // Without a sound output effects count as disabled, yet the plays below still get channels and
    // entries. The load then has real entries to clear and a disabled state to replace.
    ASSERT_TRUE(loaded->Start(TestWindow(), 0, FSOUND_OUTPUT_NOSOUND, 44100, 32));
    CRefPtr<CTestSound> first = Sound();
    CRefPtr<CTestSound> second = Sound();
    ASSERT_GE(loaded->PlaySound(first, false, 0), 0);
    ASSERT_GE(loaded->PlaySound(second, false, 0), 0);
    ASSERT_FALSE(loaded->IsSFXEnabled());

    LoadEngine(loaded, bytes);
    EXPECT_EQ(loaded->CountChannelSounds(), 0u);
    EXPECT_EQ(loaded->CountSoundChannels(), 0u);
    EXPECT_FALSE(loaded->IsPlaying(first));
    EXPECT_FLOAT_EQ(loaded->GetStreamVolume(), 0.25f);
    // Taken from the saved bytes and not from the device this engine was started on.
    EXPECT_TRUE(loaded->IsSFXEnabled());
    EXPECT_FLOAT_EQ(loaded->GetListenerDistance(), TEN_TILES);
    EXPECT_TRUE(loaded->IsPaused());
    // The pause of the stream is read straight from its chunk; starting from false shows that the
    // true comes from the bytes.
    bool streamPaused = false;
    CRefPtr<IStructureSaver> reader = Open(bytes);
    SerializeChunk(reader.Get(), 13, streamPaused);
    EXPECT_TRUE(streamPaused);
    // Whatever is not visible from outside came back too.
    EXPECT_EQ(SaveEngine(loaded), bytes);
}

// A damaged saved game must not leave the music louder than full volume or
// below silence.
TEST_F(SoundEngineTest, ASavedStreamVolumeIsBroughtIntoRange) {
    constexpr ChunkID STREAM_VOLUME = 1;
    struct SCase {
        float saved;
        float loaded;
    };
    // Both ends hold, even for infinity. NaN needs a rule of its own, because comparisons with it
    // are false and a plain clamp would let it through; it becomes silence.
    const SCase cases[] = {
        {0.25f, 0.25f},
        {7.0f, 1.0f},
        {-3.0f, 0.0f},
        {std::numeric_limits<float>::infinity(), 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.saved);
        // Writes only the volume's chunk, so the load must also manage with the others absent. The
        // same engine is loaded in each row and takes the new value each time.
        LoadEngine(pEngine, Save([&](IStructureSaver* saver) {
                       float volume = row.saved;
                       SerializeChunk(saver, STREAM_VOLUME, volume);
                   }));
        EXPECT_EQ(pEngine->GetStreamVolume(), row.loaded);
    }
}

TEST_F(SoundEngineTest, ReservedBytesAreSavedAsZeros) {
    constexpr ChunkID RESERVED = 7;
    const Bytes dirty = Save([](IStructureSaver* saver) {
        uint8_t bytes[12];
        // Anything but zero, so that an engine which kept the loaded bytes and wrote them back
        // would be caught.
        std::fill(std::begin(bytes), std::end(bytes), uint8_t{0xAB});
        saver->DataChunk(RESERVED, bytes, sizeof(bytes));
    });
    LoadEngine(pEngine, dirty);

    CRefPtr<IStructureSaver> reader = Open(SaveEngine(pEngine));
    EXPECT_EQ(reader->GetChunkLength(RESERVED), 12);
    uint8_t written[12];
    // Filled with a second pattern, so the zeros checked below must have been read from the chunk
    // and were not there before.
    std::fill(std::begin(written), std::end(written), uint8_t{0xCD});
    EXPECT_TRUE(reader->DataChunk(RESERVED, written, sizeof(written)));
    EXPECT_TRUE(std::all_of(std::begin(written), std::end(written), [](uint8_t byte) { return byte == 0; }));
}

}  // namespace
