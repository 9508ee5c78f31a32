// The engine's melodies over the recording library: which file a name
// opens, how a melody starts, what follows its end, stopping, and the
// stream's volumes and pause. Fades are in StreamFadeOffTest.cpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/sfx/StreamTestSupport.h"
#include "tests/support/SaverTestSupport.h"

namespace {

using Calls = std::vector<std::string>;

// Builds the text that the recording library is expected to log for an open: the path in quotes,
// then a mode that depends only on the loop flag, then 0. It must match that log character for
// character, because the tests compare whole strings.
std::string OpenCall(const std::string& file, bool looped) {
    return "FSOUND_Stream_OpenFile(\"" + file + "\"," + (looped ? "8194" : "8193") + ",0)";
}

// Keeps the logged order, so comparing the result with a list also checks that the .mp3 is tried
// before the .ogg.
Calls Opens(const Calls& calls) {
    Calls opens;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(opens),
                 [](const std::string& call) { return call.starts_with("FSOUND_Stream_OpenFile("); });
    return opens;
}

// Looks for the channel as the first of several arguments. For channel 1 the text is "(1,": the
// bracket keeps out later arguments and the comma keeps out channel 10. Stream calls are left out,
// since the question is who touches the channel itself.
bool OnChannel(const Calls& calls, int channel) {
    std::string on = "(";
    on += std::to_string(channel);
    on += ',';
    return std::any_of(calls.begin(), calls.end(), [&](const std::string& call) {
        return call.starts_with("FSOUND_") && call.find(on) != std::string::npos &&
               !call.starts_with("FSOUND_Stream_");
    });
}

class SoundStreamsTest : public StreamTestBase {};

TEST_F(SoundStreamsTest, ANameOpensAPlainFileOfTheDataFolderOrNothing) {
    // Refusing the .mp3 makes the fallback visible: both opens are logged and the second one
    // succeeds.
    const auto onlyOgg = [](const std::string& file) { return file.ends_with(".ogg"); };
    const auto none = [](const std::string&) { return false; };
    struct SCase {
        const char* what;
        const char* folder;
        const char* name;
        bool looped;
        std::function<bool(const std::string&)> opens;  // null: every file opens
        // The opens in the order they are made. An empty list means that the name is refused
        // before the library is asked for any file.
        Calls tried;
        bool plays;
    };
    // The refused rows put ".." first, in the middle and last, with either kind of slash, and add
    // rooted, drive and empty names. A new rule for names needs its row here. The row with
    // "D:\\Data" expects exactly one separator to be put between folder and name.
    const SCase cases[] = {
        {"mp3", DATA_FOLDER, "music\\a", false, nullptr, {OpenCall(MelodyFile("music\\a"), false)}, true},
        {"looped", DATA_FOLDER, "music\\a", true, nullptr, {OpenCall(MelodyFile("music\\a"), true)}, true},
        {"only ogg",
         DATA_FOLDER,
         "music\\a",
         false,
         onlyOgg,
         {OpenCall(MelodyFile("music\\a"), false), OpenCall(MelodyFile("music\\a", ".ogg"), false)},
         true},
        {"neither",
         DATA_FOLDER,
         "music\\a",
         false,
         none,
         {OpenCall(MelodyFile("music\\a"), false), OpenCall(MelodyFile("music\\a", ".ogg"), false)},
         false},
        {"folder without separator",
         "D:\\Data",
         "a",
         false,
         nullptr,
         {OpenCall("D:\\Data\\a.mp3", false)},
         true},
        {"parent", DATA_FOLDER, "..\\a", false, nullptr, {}, false},
        {"parent further in", DATA_FOLDER, "music\\..\\..\\a", false, nullptr, {}, false},
        {"parent with slashes", DATA_FOLDER, "music/../a", false, nullptr, {}, false},
        {"parent last", DATA_FOLDER, "music\\..", false, nullptr, {}, false},
        {"absolute", DATA_FOLDER, "\\music\\a", false, nullptr, {}, false},
        {"absolute with slash", DATA_FOLDER, "/music/a", false, nullptr, {}, false},
        {"drive", DATA_FOLDER, "D:\\music\\a", false, nullptr, {}, false},
        {"empty", DATA_FOLDER, "", false, nullptr, {}, false},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.what);
        // Several rows play the same name, and a melody that is already playing goes on without a
        // new open, so the last row's melody has to go first.
        pEngine->StopStream(0);
        pStorage->SetName(row.folder);
        Library().fileOpens = row.opens;
        // Drops what the stop above logged, so that only the calls of this row's PlayStream are
        // compared.
        TakeCalls();

        pEngine->PlayStream(row.name, row.looped, 0);
        EXPECT_EQ(Opens(TakeCalls()), row.tried);
        EXPECT_EQ(pEngine->IsStreamPlaying(), row.plays);
        // The engine keeps the name as it was asked for, without folder or extension, whichever of
        // the two files opened. A failed or refused request leaves the name empty.
        EXPECT_EQ(pEngine->GetCurrentMelody().name, row.plays ? row.name : "");
    }
}

TEST_F(SoundStreamsTest, AMelodyStartsOnAFreeChannelAtTheMasterVolume) {
    struct SCase {
        const char* what;
        float master;
        bool paused;
        Calls calls;
    };
    const SCase cases[] = {
        {"playing",
         1.0f,
         false,
         {OpenCall(MelodyFile("a"), false), "FSOUND_Stream_Play(-1,T1)", "FSOUND_SetPan(0,-1)",
          "FSOUND_SetVolume(0,255)", "FSOUND_Stream_SetEndCallback(T1,set)"}},
        {"half the master volume, paused",
         0.5f,
         true,
         {OpenCall(MelodyFile("a"), false), "FSOUND_Stream_Play(-1,T1)", "FSOUND_SetPan(0,-1)",
          "FSOUND_SetVolume(0,127)", "FSOUND_Stream_SetEndCallback(T1,set)", "FSOUND_SetPaused(0,1)"}},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.what);
        // A cleared library and a new engine for each row are what let both rows expect stream T1
        // on channel 0.
        Library().Reset();
        Library().openStreams = true;
        pEngine = new CSoundEngine;
        ASSERT_TRUE(pEngine->Start(nullptr, 0, FSOUND_OUTPUT_DSOUND, 44100, 32));
        // Set before the start to show that it does not carry over: the melody begins at stream
        // volume 1, so the channel gets the master volume alone, 255 or 127. Had the 0.25 been
        // kept, the first row would send 63.
        pEngine->SetStreamVolume(0.25f);
        pEngine->SetStreamMasterVolume(row.master);
        // Nothing plays yet, so the pause is only remembered. It reaches the channel as the last
        // call of the start.
        pEngine->PauseStream(row.paused);
        TakeCalls();

        pEngine->PlayStream("a", false, 0);
        EXPECT_EQ(TakeCalls(), row.calls);
        EXPECT_TRUE(pEngine->IsStreamPlaying());
        EXPECT_FLOAT_EQ(pEngine->GetStreamVolume(), 1.0f);
        // The largest value stands for "no end yet" as long as a melody plays.
        EXPECT_EQ(pEngine->GetStreamEndTime(), UINT32_MAX);
        pEngine->Stop();
    }
}

TEST_F(SoundStreamsTest, TheMelodyThatPlaysGoesOnAndStartsAgainOnceEnded) {
    Play("a");
    // Asking for the name that is playing changes nothing: neither the loop flag nor the fade time
    // of the new request is taken up, as the checks below show.
    pEngine->PlayStream("a", true, 2000);
    pEngine->PlayStream("a", false, 0);
    EXPECT_EQ(TakeCalls(), Calls{});
    EXPECT_FALSE(pEngine->GetFadeOff().IsRunning());
    EXPECT_FALSE(pEngine->GetCurrentMelody().looped);

    // Plays the library's part when a stream runs out. The result tells whether the engine had a
    // callback set on that stream.
    ASSERT_TRUE(Library().RunEndCallback(Library().Stream(1)));
    EXPECT_FALSE(pEngine->IsStreamPlaying());
    TakeCalls();
    pEngine->PlayStream("a", false, 0);
    const Calls calls = TakeCalls();
    // An ended melody is not replayed from its old stream: the file is opened afresh, and the old
    // stream T1 is closed only now, not when it ended.
    EXPECT_EQ(Opens(calls), Calls{OpenCall(MelodyFile("a"), false)});
    EXPECT_NE(std::find(calls.begin(), calls.end(), "FSOUND_Stream_Close(T1)"), calls.end());
    EXPECT_TRUE(pEngine->IsStreamPlaying());
}

TEST_F(SoundStreamsTest, WhatFollowsAMelodysEnd) {
    struct SCase {
        const char* what;
        bool looped;
        const char* queued;  // null: nothing queued
        bool paused;
        // Compared when it has entries or when silence is to follow. An empty list beside a melody
        // in `playing` means that the calls are not checked.
        Calls calls;
        const char* playing;  // null: silence
    };
    const SCase cases[] = {
        {"silence", false, nullptr, false, {}, nullptr},
        {"the looped melody again",
         true,
         nullptr,
         false,
         {"FSOUND_Stream_Play(-1,T1)", "FSOUND_SetPan(1,-1)", "FSOUND_SetVolume(1,255)",
          "FSOUND_Stream_SetEndCallback(T1,set)"},
         "a"},
        {"the looped melody again, paused",
         true,
         nullptr,
         true,
         {"FSOUND_Stream_Play(-1,T1)", "FSOUND_SetPan(1,-1)", "FSOUND_SetVolume(1,255)",
          "FSOUND_Stream_SetEndCallback(T1,set)", "FSOUND_SetPaused(1,1)"},
         "a"},
        {"the queued melody",
         false,
         "b",
         false,
         {"FSOUND_Stream_SetEndCallback(T1,null,null)", "FSOUND_Stream_SetSynchCallback(T1,null,null)",
          "FSOUND_Stream_Close(T1)", OpenCall(MelodyFile("b"), false), "FSOUND_Stream_Play(-1,T2)",
          "FSOUND_SetPan(1,-1)", "FSOUND_SetVolume(1,255)", "FSOUND_Stream_SetEndCallback(T2,set)"},
         "b"},
        {"the queued melody before a looped one", true, "b", false, {}, "b"},
    };
    // With no engine to fade, a fade request only queues.
    UnpublishEngine();
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.what);
        // The last row's melody is stopped before the library is cleared, while its stream is
        // still known there. The pause is lifted as well, since one row leaves it on.
        pEngine->StopStream(0);
        pEngine->PauseStream(false);
        Library().Reset();
        Library().openStreams = true;
        // The engine takes the time in Update, so the clock moves on first. Each row then has an
        // end time of its own, and one left over from the row before cannot pass the last check.
        pTimer->nRealTime += 1000;
        pEngine->Update();
        pEngine->PlayStream("a", row.looped, 0);
        pEngine->PauseStream(row.paused);
        // The fade time is what makes this a queued request; with 0 the new melody would replace
        // "a" at once.
        if (row.queued != nullptr)
            pEngine->PlayStream(row.queued, false, 2000);
        EXPECT_TRUE(pEngine->IsStreamPlaying());
        EXPECT_EQ(pEngine->GetCurrentMelody().name, "a");
        TakeCalls();

        // A looped melody is started again on its open stream T1, while a queued one closes T1 and
        // opens T2. Either way the library hands out a new channel, so the calls name 1 instead of
        // 0.
        ASSERT_TRUE(Library().RunEndCallback(Library().Stream(1)));
        const Calls calls = TakeCalls();
        if (!row.calls.empty() || row.playing == nullptr) {
            EXPECT_EQ(calls, row.calls);
        }
        EXPECT_EQ(pEngine->IsStreamPlaying(), row.playing != nullptr);
        EXPECT_EQ(pEngine->GetCurrentMelody().name, row.playing != nullptr ? row.playing : "");
        EXPECT_EQ(pEngine->GetQueuedMelody().name, "");
        // The end time is noted only when silence follows. If another melody takes over, the value
        // stays at "no end yet".
        EXPECT_EQ(pEngine->GetStreamEndTime(), row.playing != nullptr ? UINT32_MAX : pTimer->nRealTime);
    }
}

TEST_F(SoundStreamsTest, StoppingAtOnceSilencesEvenALoopedMelody) {
    pTimer->nRealTime = 7000;
    // Without this step the engine would not have seen 7000, which the end time below must equal.
    pEngine->Update();
    Play("a", true);
    pEngine->StopStream(0);
    // The callbacks are cleared before the sound is stopped. An end reported with the callback
    // still set would start the looped melody again.
    EXPECT_EQ(TakeCalls(), (Calls{"FSOUND_Stream_SetEndCallback(T1,null,null)",
                                  "FSOUND_Stream_SetSynchCallback(T1,null,null)", "FSOUND_StopSound(0)",
                                  "FSOUND_Stream_Close(T1)"}));
    EXPECT_FALSE(pEngine->IsStreamPlaying());
    EXPECT_EQ(pEngine->GetCurrentMelody().name, "");
    EXPECT_EQ(pEngine->GetStreamEndTime(), 7000u);
    EXPECT_FALSE(Library().RunEndCallback(Library().Stream(1)));

    // A fade with nothing playing is no fade.
    pTimer->nRealTime = 9000;
    pEngine->Update();
    TakeCalls();
    // Despite the fade time this acts as an immediate stop: no library call, no fade, and the end
    // time moves from 7000 to 9000 although nothing was playing.
    pEngine->StopStream(1000);
    EXPECT_EQ(TakeCalls(), Calls{});
    EXPECT_FALSE(pEngine->GetFadeOff().IsRunning());
    EXPECT_EQ(pEngine->GetStreamEndTime(), 9000u);
}

TEST_F(SoundStreamsTest, StreamVolumesAreClampedAndReachThePlayingChannel) {
    struct SCase {
        const char* what;
        std::function<void(CSoundEngine*)> set;
        float volume;
        int master;
        // Volume times master on the 0 to 255 scale, with the fraction cut off: 0.5 gives 127.5,
        // sent as 127, and both halved give 63.
        int sent;  // -1: nothing sent
    };
    const SCase cases[] = {
        {"volume 2", [](CSoundEngine* e) { e->SetStreamVolume(2.0f); }, 1.0f, 255, 255},
        {"volume -1", [](CSoundEngine* e) { e->SetStreamVolume(-1.0f); }, 0.0f, 255, 0},
        {"volume 0.5", [](CSoundEngine* e) { e->SetStreamVolume(0.5f); }, 0.5f, 255, 127},
        {"master 0.5", [](CSoundEngine* e) { e->SetStreamMasterVolume(0.5f); }, 1.0f, 127, 127},
        {"master 1.5", [](CSoundEngine* e) { e->SetStreamMasterVolume(1.5f); }, 1.0f, 255, 255},
        {"master -1", [](CSoundEngine* e) { e->SetStreamMasterVolume(-1.0f); }, 1.0f, 0, 0},
        {"both halved",
         [](CSoundEngine* e) {
             e->SetStreamVolume(0.5f);
             e->SetStreamMasterVolume(0.5f);
         },
         0.5f, 127, 63},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.what);
        // The silent pass checks that a volume is kept and clamped even when there is no channel
        // to send it to.
        for (const bool playing : {true, false}) {
            SCOPED_TRACE(playing ? "playing" : "silent");
            pEngine->StopStream(0);
            pEngine->SetStreamMasterVolume(1.0f);
            pEngine->SetStreamVolume(1.0f);
            if (playing)
                Play("a");
            TakeCalls();
            // The library numbers channels upwards and is not reset between rows, so the playing
            // channel is the one it handed out last.
            const int channel = playing ? Library().nextChannel - 1 : 0;

            row.set(pEngine);
            EXPECT_FLOAT_EQ(pEngine->GetStreamVolume(), row.volume);
            EXPECT_EQ(pEngine->GetStreamMasterVolume(), row.master);
            const Calls calls = TakeCalls();
            const Calls sent = {"FSOUND_SetVolume(" + std::to_string(channel) + "," +
                                std::to_string(row.sent) + ")"};
            // Only the last call counts, because "both halved" sends twice: 127 after the first
            // setter, then 63.
            EXPECT_EQ(calls.empty() ? calls : Calls{calls.back()}, playing ? sent : Calls{});
        }
    }
}

TEST_F(SoundStreamsTest, PausingTouchesThePlayingChannelOncePerChange) {
    Play("a");
    EXPECT_TRUE(pEngine->PauseStream(true));
    // PauseStream returns the state now in force, so a repeated request still returns true, but it
    // sends nothing to the channel.
    EXPECT_TRUE(pEngine->PauseStream(true));
    EXPECT_EQ(TakeCalls(), Calls{"FSOUND_SetPaused(0,1)"});
    EXPECT_FALSE(pEngine->PauseStream(false));
    EXPECT_EQ(TakeCalls(), Calls{"FSOUND_SetPaused(0,0)"});
}

// Once a melody has ended by itself the library hands its channel to other
// sounds; the engine keeps the number but must not act on it.
TEST_F(SoundStreamsTest, AnEndedMelodysChannelIsLeftToOtherSounds) {
    Play("a");
    ASSERT_TRUE(Library().RunEndCallback(Library().Stream(1)));
    TakeCalls();
    // From here to the next play, each call changes a value that would be sent to the channel if
    // the melody were still playing.
    pEngine->SetStreamVolume(0.5f);
    pEngine->SetStreamMasterVolume(0.2f);
    pEngine->PauseStream(true);
    pEngine->PauseStream(false);
    pEngine->PlayStream("b", false, 0);
    const Calls calls = TakeCalls();
    // The search stops where T2 starts, so what the new melody does with its own channel is not
    // counted.
    EXPECT_FALSE(
        OnChannel({calls.begin(), std::find(calls.begin(), calls.end(), "FSOUND_Stream_Play(-1,T2)")}, 0))
        << testing::PrintToString(calls);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "FSOUND_Stream_Close(T1)"), calls.end());
}

TEST_F(SoundStreamsTest, StreamsSwitchedOffCloseTheMelodyAndPlayNothing) {
    Play("a");
    pEngine->EnableStreams(false);
    EXPECT_FALSE(pEngine->IsStreamPlaying());
    EXPECT_EQ(TakeCalls(), (Calls{"FSOUND_Stream_SetEndCallback(T1,null,null)",
                                  "FSOUND_Stream_SetSynchCallback(T1,null,null)", "FSOUND_StopSound(0)",
                                  "FSOUND_Stream_Close(T1)"}));
    // A request made while streams are off is dropped without even an open, so it has to be made
    // again after they are switched on.
    pEngine->PlayStream("b", false, 0);
    EXPECT_EQ(TakeCalls(), Calls{});
    pEngine->EnableStreams(true);
    pEngine->PlayStream("b", false, 0);
    EXPECT_TRUE(pEngine->IsStreamPlaying());
}

// After the last melody ended, the queued one waits more than 15 s of real
// time for the engine's step.
TEST_F(SoundStreamsTest, AQueuedMelodyWaitsFifteenSecondsAfterTheLastEnd) {
    UnpublishEngine();
    Play("a");
    pEngine->PlayStream("b", false, 2000);
    // A melody that cannot open takes the place of the one playing.
    Library().fileOpens = [](const std::string& file) { return file.find("missing") == std::string::npos; };
    // With no fade time this replaces "a" at once and then fails to open, which leaves silence
    // with "b" still queued.
    pEngine->PlayStream("missing", false, 0);
    ASSERT_EQ(pEngine->GetQueuedMelody().name, "b");
    ASSERT_FALSE(pEngine->IsStreamPlaying());
    // No end was seen yet: the rule waits for one.
    pTimer->nRealTime += 100000;
    pEngine->Update();
    EXPECT_FALSE(pEngine->IsStreamPlaying());

    const Bytes saved = Save([&](IStructureSaver* saver) { pEngine->Serialize(saver); });
    pTimer->nRealTime = 50000;
    // The clock is stepped before loading because the loaded engine counts the silence from its
    // current time: the end time becomes 50000, not a value from the save.
    pEngine->Update();
    pEngine->Serialize(Open(saved));
    EXPECT_EQ(pEngine->GetStreamEndTime(), 50000u);
    EXPECT_EQ(pEngine->GetQueuedMelody().name, "b");
    // 65000 - 50000 is exactly 15000 ms, which is not yet enough. One millisecond more starts "b"
    // and empties the queue.
    pTimer->nRealTime = 65000;
    pEngine->Update();
    EXPECT_FALSE(pEngine->IsStreamPlaying());
    pTimer->nRealTime = 65001;
    pEngine->Update();
    EXPECT_TRUE(pEngine->IsStreamPlaying());
    EXPECT_EQ(pEngine->GetCurrentMelody().name, "b");
    EXPECT_EQ(pEngine->GetQueuedMelody().name, "");
}

}  // namespace
