/*
 * Answers the FSOUND_ functions from memory and keeps a text log of them. A call first passes its
 * arguments, already turned into text, to Record, which appends the line and runs the test's hook;
 * the call then takes the lock again and works out its answer from the fields the test programmed.
 * Two static objects carry the state: the one behind SoundLibraryCalls has the log and the
 * answers, the one behind Fakes has the samples, streams, end-callback threads and the lock that
 * guards both. Reset joins the threads before it clears either of them.
 */
#include "tests/support/RecordingSoundLibrary.h"

#include <algorithm>
#include <cinttypes>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>

// fmod.h only names these; the fakes need nothing but an identity.
struct FSOUND_SAMPLE {
    // The number in the log name, counted from 1: the sample with id 3 lies at index 2 of
    // SFakes::samples, and Sample(3) relies on that.
    int id;
};
struct FSOUND_STREAM {
    // Counted from 1 like a sample's id, but on a count of its own, so S1 and T1 can both exist.
    int id;
};

namespace {

// The engine holds the address of the inner `sample`, not of this struct; FindSample leads from
// that address back to the fake.
struct SFakeSample {
    FSOUND_SAMPLE sample;
    // A copy made at load time, so the caller may release its buffer afterwards.
    std::string bytes;
    // Changes the name in the log and nothing else: a freed sample is still found and still gets
    // the programmed answers.
    bool freed = false;
};

// The counterpart of SFakeSample; the engine's handle is the address of `stream`.
struct SFakeStream {
    FSOUND_STREAM stream;
    // Null until FSOUND_Stream_SetEndCallback succeeds; RunEndCallback answers false while it is
    // null.
    FSOUND_STREAMCALLBACK endCallback = nullptr;
    void* endUserData = nullptr;
    // Set by the first close and not taken back; from then on RunEndCallback refuses the stream.
    bool closed = false;
};

// Kept apart from SSoundLibraryCalls so that its header needs no complete
// sample type. Fakes live until Reset, never until their free, so that an
// address the engine still holds cannot come back as another sample.
struct SFakes {
    // Recursive: a programmed answer (isPlaying) may read the log.
    std::recursive_mutex lock;
    // The _any kind, since std::condition_variable waits on a plain std::mutex only. Logged calls
    // and finished end threads both notify it, so a waiter must check its own condition again. A
    // wait gives up one level of the recursive lock, so the waiting thread must not hold it
    // already.
    std::condition_variable_any changed;
    // Held by pointer, because the vector moves its elements when it grows while the engine keeps
    // the addresses handed out.
    std::vector<std::unique_ptr<SFakeSample>> samples;
    std::vector<std::unique_ptr<SFakeStream>> streams;
    std::vector<std::thread> endThreads;
    // How many of endThreads have finished their callback. It goes back to 0 in the same locked
    // step that empties endThreads; otherwise the two could not be compared.
    size_t endThreadsDone = 0;
};

// Built on first use. Threads in endThreads must be joined, by Reset or JoinEndThreads, before the
// program exits, since destroying a joinable std::thread ends the program.
SFakes& Fakes() {
    static SFakes fakes;
    return fakes;
}

using CGuard = std::lock_guard<std::recursive_mutex>;

// Compares addresses without reading through `sample`, so null, stale and foreign pointers may be
// passed and give null. The caller holds the lock.
SFakeSample* FindSample(const FSOUND_SAMPLE* sample) {
    for (const auto& fake : Fakes().samples) {
        if (&fake->sample == sample) {
            return fake.get();
        }
    }
    return nullptr;
}

// Works as FindSample does; closed streams are found too.
SFakeStream* FindStream(const FSOUND_STREAM* stream) {
    for (const auto& fake : Fakes().streams) {
        if (&fake->stream == stream) {
            return fake.get();
        }
    }
    return nullptr;
}

std::string Int(long long value) { return std::to_string(value); }

// %g keeps six significant digits: 0.1f reads "0.1", and 1.0000001f reads "1" just like 1.0f, so
// the log cannot tell such values apart.
std::string Float(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

// Null is caught first so that it reads "null" and not "0x0".
std::string Hex(const void* pointer) {
    if (pointer == nullptr) {
        return "null";
    }
    char text[32];
    std::snprintf(text, sizeof text, "0x%" PRIxPTR, reinterpret_cast<std::uintptr_t>(pointer));
    return text;
}

std::string Callback(FSOUND_STREAMCALLBACK callback) { return Hex(reinterpret_cast<const void*>(callback)); }

std::string Out(const void* pointer) { return pointer != nullptr ? "out" : "null"; }

// The text goes in unescaped: quotes, commas and backslashes stand in the log as they were passed.
std::string Text(const char* text) { return text != nullptr ? '"' + std::string(text) + '"' : "null"; }

// Reads three floats, so a pointer that is not null must lead to at least three. They are joined
// by the same comma that parts the arguments: {1, 2, 3} takes up three places in the line.
std::string Vector(const float* values) {
    if (values == nullptr) {
        return "null";
    }
    return Float(values[0]) + ',' + Float(values[1]) + ',' + Float(values[2]);
}

// Runs while the arguments are built, before the call does its work, so the name shows the state
// the call met: the first free of a sample logs "S1", a second one "S1(freed)".
std::string SampleName(const FSOUND_SAMPLE* sample) {
    const CGuard guard(Fakes().lock);
    const SFakeSample* fake = FindSample(sample);
    if (fake == nullptr) {
        return Hex(sample);
    }
    return 'S' + Int(fake->sample.id) + (fake->freed ? "(freed)" : "");
}

std::string StreamName(const FSOUND_STREAM* stream) {
    const CGuard guard(Fakes().lock);
    const SFakeStream* fake = FindStream(stream);
    if (fake == nullptr) {
        return Hex(stream);
    }
    return 'T' + Int(fake->stream.id) + (fake->closed ? "(closed)" : "");
}

// Writes the call down, then runs the test's hook with no lock held.
void Record(const char* function, std::initializer_list<std::string> arguments) {
    std::string line = function;
    line += '(';
    bool first = true;
    for (const std::string& argument : arguments) {
        if (!first) {
            line += ',';
        }
        line += argument;
        first = false;
    }
    line += ')';
    // A copy, so that the hook can run after the lock is released and stays whole even if it
    // replaces onCall. A hook that itself calls an FSOUND_ function comes through here again, so
    // it needs a condition that ends the recursion.
    std::function<void(const std::string&)> hook;
    {
        const CGuard guard(Fakes().lock);
        SoundLibraryCalls().calls.push_back(line);
        hook = SoundLibraryCalls().onCall;
        // Wakes WaitForCall, which looks for its line in the log again.
        Fakes().changed.notify_all();
    }
    if (hook)
        hook(line);
}

signed char Answer(bool result) { return result ? 1 : 0; }

// Reads a programmed field, so the caller holds the lock.
signed char CommandAnswer() { return Answer(SoundLibraryCalls().commandResult); }

// With playChannels {-1, 5}, two plays answer -1 and 5 whatever channel they ask for. After that,
// channel 7 answers 7 and leaves nextChannel alone, while two plays on a negative channel answer 0
// and then 1. The caller holds the lock.
int PlayAnswer(int channel) {
    SSoundLibraryCalls& library = SoundLibraryCalls();
    if (!library.playChannels.empty()) {
        const int answer = library.playChannels.front();
        library.playChannels.pop_front();
        return answer;
    }
    if (channel >= 0) {
        return channel;
    }
    return library.nextChannel++;
}

// Null for a negative number or one past the end. The pointer leads into the drivers vector and
// goes stale when the test changes that vector.
const SRecordingSoundDriver* FindDriver(int driver) {
    const auto& drivers = SoundLibraryCalls().drivers;
    if (driver < 0 || static_cast<size_t>(driver) >= drivers.size()) {
        return nullptr;
    }
    return &drivers[static_cast<size_t>(driver)];
}

}  // namespace

// The FSOUND_ functions are free functions with no object to carry a test's state, so they all
// share this one instance.
SSoundLibraryCalls& SoundLibraryCalls() {
    static SSoundLibraryCalls library;
    return library;
}

void SSoundLibraryCalls::Reset() {
    // A callback still running after this long has deadlocked; nothing
    // after it could be trusted.
    if (!JoinEndThreads(std::chrono::seconds(10))) {
        std::fprintf(stderr, "RecordingSoundLibrary: an end callback never returned\n");
        std::abort();
    }
    // Taken after the join: the end threads need this lock to run and to count themselves done, so
    // holding it during the wait would keep them from finishing.
    const CGuard guard(Fakes().lock);
    *this = SSoundLibraryCalls{};
    // Emptying the vectors also restarts the numbering, since ids come from their size: the next
    // sample is S1 again.
    Fakes().samples.clear();
    Fakes().streams.clear();
}

std::vector<std::string> SSoundLibraryCalls::TakeCalls() {
    const CGuard guard(Fakes().lock);
    std::vector<std::string> taken;
    // Copies nothing and empties the log in the same locked step, so a line from another thread
    // lands in this batch or in the next, and is not lost between them.
    taken.swap(calls);
    return taken;
}

std::vector<std::string> SSoundLibraryCalls::CopyCalls() const {
    const CGuard guard(Fakes().lock);
    return calls;
}

// Compares whole lines, arguments included. A line already in the log answers true at once; if the
// limit passes without it, the answer is false.
bool SSoundLibraryCalls::WaitForCall(const std::string& call, std::chrono::milliseconds limit) const {
    std::unique_lock<std::recursive_mutex> guard(Fakes().lock);
    return Fakes().changed.wait_for(
        guard, limit, [&] { return std::find(calls.begin(), calls.end(), call) != calls.end(); });
}

// Number 1 is index 0; 0, negative numbers and numbers past the end give null.
FSOUND_SAMPLE* SSoundLibraryCalls::Sample(int number) const {
    const CGuard guard(Fakes().lock);
    const auto& samples = Fakes().samples;
    if (number < 1 || static_cast<size_t>(number) > samples.size()) {
        return nullptr;
    }
    return &samples[static_cast<size_t>(number) - 1]->sample;
}

FSOUND_STREAM* SSoundLibraryCalls::Stream(int number) const {
    const CGuard guard(Fakes().lock);
    const auto& streams = Fakes().streams;
    if (number < 1 || static_cast<size_t>(number) > streams.size()) {
        return nullptr;
    }
    return &streams[static_cast<size_t>(number) - 1]->stream;
}

std::string SSoundLibraryCalls::SampleBytes(const FSOUND_SAMPLE* sample) const {
    const CGuard guard(Fakes().lock);
    const SFakeSample* fake = FindSample(sample);
    return fake != nullptr ? fake->bytes : std::string();
}

bool SSoundLibraryCalls::RunEndCallback(FSOUND_STREAM* stream) {
    FSOUND_STREAMCALLBACK callback = nullptr;
    void* userData = nullptr;
    {
        const CGuard guard(Fakes().lock);
        const SFakeStream* fake = FindStream(stream);
        if (fake == nullptr || fake->closed || fake->endCallback == nullptr) {
            return false;
        }
        // Copied out while locked, so a later change of the callback by another thread cannot mix
        // one callback with the user data of another.
        callback = fake->endCallback;
        userData = fake->endUserData;
    }
    // As the library does, with no lock held: the callback may close this
    // stream or open others, and a close from another thread meanwhile does
    // not hold it back.
    callback(stream, nullptr, 0, userData);
    return true;
}

void SSoundLibraryCalls::EndStreamOnThread(FSOUND_STREAM* stream) {
    // Held until the thread is in the vector: the new thread may start at once, but it needs this
    // lock to go on, so it cannot be counted as done before it is listed.
    const CGuard guard(Fakes().lock);
    Fakes().endThreads.emplace_back([this, stream] {
        RunEndCallback(stream);
        // Counted after the callback has returned, and also when there was no callback to run;
        // without that, JoinEndThreads would wait for this thread until its limit.
        const CGuard done(Fakes().lock);
        ++Fakes().endThreadsDone;
        Fakes().changed.notify_all();
    });
}

bool SSoundLibraryCalls::JoinEndThreads(std::chrono::milliseconds limit) {
    SFakes& fakes = Fakes();
    // The threads are moved here so that the joins run without the lock.
    std::vector<std::thread> finished;
    bool all = false;
    {
        std::unique_lock<std::recursive_mutex> guard(fakes.lock);
        // With no threads 0 equals 0, and the answer is true at once.
        all = fakes.changed.wait_for(guard, limit,
                                     [&] { return fakes.endThreadsDone == fakes.endThreads.size(); });
        // All or nothing: if two of three threads are done at the limit, none is joined, the
        // answer is false, and a later call can wait for all three again.
        if (all) {
            finished.swap(fakes.endThreads);
            fakes.endThreadsDone = 0;
        }
    }
    for (std::thread& thread : finished)
        thread.join();
    return all;
}

float FSOUND_GetVersion() {
    Record("FSOUND_GetVersion", {});
    // The answer is read after Record, so a hook that changes a programmed field changes the
    // answer of the very call it was told about.
    const CGuard guard(Fakes().lock);
    return SoundLibraryCalls().version;
}

signed char FSOUND_SetOutput(int outputType) {
    Record("FSOUND_SetOutput", {Int(outputType)});
    const CGuard guard(Fakes().lock);
    return CommandAnswer();
}

int FSOUND_GetNumDrivers() {
    Record("FSOUND_GetNumDrivers", {});
    const CGuard guard(Fakes().lock);
    return static_cast<int>(SoundLibraryCalls().drivers.size());
}

const char* FSOUND_GetDriverName(int driver) {
    Record("FSOUND_GetDriverName", {Int(driver)});
    const CGuard guard(Fakes().lock);
    const SRecordingSoundDriver* found = FindDriver(driver);
    // The text belongs to the drivers entry and is valid as long as that entry is unchanged.
    return found != nullptr ? found->name.c_str() : nullptr;
}

signed char FSOUND_GetDriverCaps(int driver, unsigned int* caps) {
    Record("FSOUND_GetDriverCaps", {Int(driver), Out(caps)});
    const CGuard guard(Fakes().lock);
    const SRecordingSoundDriver* found = FindDriver(driver);
    // A failed call leaves the caller's variable as it was.
    if (found == nullptr || caps == nullptr) {
        return 0;
    }
    *caps = found->caps;
    return 1;
}

signed char FSOUND_SetDriver(int driver) {
    Record("FSOUND_SetDriver", {Int(driver)});
    const CGuard guard(Fakes().lock);
    return CommandAnswer();
}

signed char FSOUND_SetHWND(void* window) {
    Record("FSOUND_SetHWND", {Hex(window)});
    const CGuard guard(Fakes().lock);
    return CommandAnswer();
}

signed char FSOUND_Init(int mixRate, int maxChannels, unsigned int flags) {
    // Int takes a long long, so unsigned flags stay positive: 0xFFFFFFFF reads 4294967295, not -1.
    Record("FSOUND_Init", {Int(mixRate), Int(maxChannels), Int(flags)});
    const CGuard guard(Fakes().lock);
    // Has a result of its own, so a test can let the start fail while the other commands succeed,
    // or the reverse.
    return Answer(SoundLibraryCalls().initResult);
}

// Leaves the fakes and the programmed answers in place; clearing them is the work of Reset.
void FSOUND_Close() { Record("FSOUND_Close", {}); }

int FSOUND_GetError() {
    Record("FSOUND_GetError", {});
    const CGuard guard(Fakes().lock);
    return SoundLibraryCalls().error;
}

void* FSOUND_GetOutputHandle() {
    Record("FSOUND_GetOutputHandle", {});
    const CGuard guard(Fakes().lock);
    return SoundLibraryCalls().outputHandle;
}

void FSOUND_3D_Listener_SetDistanceFactor(float scale) {
    Record("FSOUND_3D_Listener_SetDistanceFactor", {Float(scale)});
    const CGuard guard(Fakes().lock);
}

void FSOUND_3D_Listener_SetRolloffFactor(float scale) {
    Record("FSOUND_3D_Listener_SetRolloffFactor", {Float(scale)});
    const CGuard guard(Fakes().lock);
}

int FSOUND_PlaySoundEx(int channel, FSOUND_SAMPLE* sample, FSOUND_DSPUNIT* dsp, signed char startPaused) {
    Record("FSOUND_PlaySoundEx", {Int(channel), SampleName(sample), Hex(dsp), Int(startPaused)});
    const CGuard guard(Fakes().lock);
    // A null sample is refused before PlayAnswer, so it uses up neither a queued answer nor a
    // channel number.
    return sample != nullptr ? PlayAnswer(channel) : -1;
}

signed char FSOUND_StopSound(int channel) {
    Record("FSOUND_StopSound", {Int(channel)});
    const CGuard guard(Fakes().lock);
    // Does not touch playingChannels: a test that wants the channel to read as stopped takes it
    // out of the set itself.
    return channel >= 0 ? CommandAnswer() : 0;
}

signed char FSOUND_SetPaused(int channel, signed char paused) {
    Record("FSOUND_SetPaused", {Int(channel), Int(paused)});
    const CGuard guard(Fakes().lock);
    return channel >= 0 ? CommandAnswer() : 0;
}

signed char FSOUND_SetVolume(int channel, int volume) {
    Record("FSOUND_SetVolume", {Int(channel), Int(volume)});
    const CGuard guard(Fakes().lock);
    return channel >= 0 ? CommandAnswer() : 0;
}

signed char FSOUND_SetPan(int channel, int pan) {
    Record("FSOUND_SetPan", {Int(channel), Int(pan)});
    const CGuard guard(Fakes().lock);
    return channel >= 0 ? CommandAnswer() : 0;
}

signed char FSOUND_SetCurrentPosition(int channel, unsigned int offset) {
    Record("FSOUND_SetCurrentPosition", {Int(channel), Int(offset)});
    const CGuard guard(Fakes().lock);
    return channel >= 0 ? CommandAnswer() : 0;
}

unsigned int FSOUND_GetCurrentPosition(int channel) {
    Record("FSOUND_GetCurrentPosition", {Int(channel)});
    const CGuard guard(Fakes().lock);
    // One programmed value for all channels; the offset given to FSOUND_SetCurrentPosition is
    // logged but not kept.
    return channel >= 0 ? SoundLibraryCalls().currentPosition : 0;
}

signed char FSOUND_IsPlaying(int channel) {
    Record("FSOUND_IsPlaying", {Int(channel)});
    const CGuard guard(Fakes().lock);
    if (channel < 0) {
        return 0;
    }
    const SSoundLibraryCalls& library = SoundLibraryCalls();
    // The test's function runs under the lock here, unlike onCall, so it must not wait for another
    // thread that calls the library.
    if (library.isPlaying) {
        return Answer(library.isPlaying(channel));
    }
    return Answer(library.playingChannels.contains(channel));
}

FSOUND_SAMPLE* FSOUND_GetCurrentSample(int channel) {
    Record("FSOUND_GetCurrentSample", {Int(channel)});
    const CGuard guard(Fakes().lock);
    return channel >= 0 ? SoundLibraryCalls().currentSample : nullptr;
}

int FSOUND_GetChannelsPlaying() {
    Record("FSOUND_GetChannelsPlaying", {});
    const CGuard guard(Fakes().lock);
    return SoundLibraryCalls().channelsPlaying;
}

signed char FSOUND_3D_SetAttributes(int channel, const float* position, const float* velocity) {
    Record("FSOUND_3D_SetAttributes", {Int(channel), Vector(position), Vector(velocity)});
    const CGuard guard(Fakes().lock);
    return channel >= 0 ? CommandAnswer() : 0;
}

FSOUND_SAMPLE* FSOUND_Sample_Load(int index, const char* data, unsigned int mode, int length) {
    Record("FSOUND_Sample_Load", {Int(index), Hex(data), Int(mode), Int(length)});
    const CGuard guard(Fakes().lock);
    // A refused load makes no fake and uses up no number, so the next load that succeeds gets the
    // next name in line.
    if (SoundLibraryCalls().failSampleLoads || (mode & FSOUND_LOADMEMORY) == 0 || data == nullptr ||
        length <= 0) {
        return nullptr;
    }
    auto& samples = Fakes().samples;
    auto fake = std::make_unique<SFakeSample>();
    fake->sample.id = static_cast<int>(samples.size()) + 1;
    // Takes exactly `length` bytes, zeros included, which is what SampleBytes gives back.
    fake->bytes.assign(data, static_cast<size_t>(length));
    samples.push_back(std::move(fake));
    return &samples.back()->sample;
}

void FSOUND_Sample_Free(FSOUND_SAMPLE* sample) {
    Record("FSOUND_Sample_Free", {SampleName(sample)});
    const CGuard guard(Fakes().lock);
    if (SFakeSample* fake = FindSample(sample)) {
        fake->freed = true;
    }
}

signed char FSOUND_Sample_SetLoopMode(FSOUND_SAMPLE* sample, unsigned int loopMode) {
    Record("FSOUND_Sample_SetLoopMode", {SampleName(sample), Int(loopMode)});
    const CGuard guard(Fakes().lock);
    return sample != nullptr ? CommandAnswer() : 0;
}

signed char FSOUND_Sample_SetLoopPoints(FSOUND_SAMPLE* sample, int start, int end) {
    Record("FSOUND_Sample_SetLoopPoints", {SampleName(sample), Int(start), Int(end)});
    const CGuard guard(Fakes().lock);
    return sample != nullptr ? CommandAnswer() : 0;
}

unsigned int FSOUND_Sample_GetLength(FSOUND_SAMPLE* sample) {
    Record("FSOUND_Sample_GetLength", {SampleName(sample)});
    const CGuard guard(Fakes().lock);
    // The programmed length, the same for all samples and unrelated to the number of bytes loaded.
    return sample != nullptr ? SoundLibraryCalls().sampleLength : 0;
}

signed char FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* sample, int* frequency, int* volume, int* pan,
                                      int* priority) {
    Record("FSOUND_Sample_GetDefaults",
           {SampleName(sample), Out(frequency), Out(volume), Out(pan), Out(priority)});
    const CGuard guard(Fakes().lock);
    if (sample == nullptr) {
        return 0;
    }
    const SRecordingSampleDefaults& defaults = SoundLibraryCalls().sampleDefaults;
    // Each output may be null by itself; the others are still filled in.
    if (frequency != nullptr) {
        *frequency = defaults.frequency;
    }
    if (volume != nullptr) {
        *volume = defaults.volume;
    }
    if (pan != nullptr) {
        *pan = defaults.pan;
    }
    if (priority != nullptr) {
        *priority = defaults.priority;
    }
    return 1;
}

signed char FSOUND_Sample_SetMinMaxDistance(FSOUND_SAMPLE* sample, float minimum, float maximum) {
    Record("FSOUND_Sample_SetMinMaxDistance", {SampleName(sample), Float(minimum), Float(maximum)});
    const CGuard guard(Fakes().lock);
    return sample != nullptr ? CommandAnswer() : 0;
}

FSOUND_STREAM* FSOUND_Stream_OpenFile(const char* fileName, unsigned int mode, int length) {
    Record("FSOUND_Stream_OpenFile", {Text(fileName), Int(mode), Int(length)});
    const CGuard guard(Fakes().lock);
    // Must come before fileOpens, which takes a std::string, and a std::string cannot be made from
    // null.
    if (fileName == nullptr) {
        return nullptr;
    }
    const SSoundLibraryCalls& library = SoundLibraryCalls();
    if (library.fileOpens ? !library.fileOpens(fileName) : !library.openStreams) {
        return nullptr;
    }
    auto& streams = Fakes().streams;
    auto fake = std::make_unique<SFakeStream>();
    fake->stream.id = static_cast<int>(streams.size()) + 1;
    streams.push_back(std::move(fake));
    return &streams.back()->stream;
}

int FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream) {
    Record("FSOUND_Stream_Play", {Int(channel), StreamName(stream)});
    const CGuard guard(Fakes().lock);
    return stream != nullptr ? PlayAnswer(channel) : -1;
}

signed char FSOUND_Stream_SetEndCallback(FSOUND_STREAM* stream, FSOUND_STREAMCALLBACK callback,
                                         void* userData) {
    Record("FSOUND_Stream_SetEndCallback", {StreamName(stream), Callback(callback), Hex(userData)});
    const CGuard guard(Fakes().lock);
    // With commandResult false nothing is stored, so a callback set earlier stays in force.
    if (stream == nullptr || !SoundLibraryCalls().commandResult) {
        return 0;
    }
    // A stream that was not made here is answered with success, but there is no fake to store its
    // callback in.
    if (SFakeStream* fake = FindStream(stream)) {
        fake->endCallback = callback;
        fake->endUserData = userData;
    }
    return 1;
}

signed char FSOUND_Stream_SetSynchCallback(FSOUND_STREAM* stream, FSOUND_STREAMCALLBACK callback,
                                           void* userData) {
    Record("FSOUND_Stream_SetSynchCallback", {StreamName(stream), Callback(callback), Hex(userData)});
    const CGuard guard(Fakes().lock);
    // The callback is logged and not kept, so no function here ever runs it.
    return stream != nullptr ? CommandAnswer() : 0;
}

signed char FSOUND_Stream_Close(FSOUND_STREAM* stream) {
    Record("FSOUND_Stream_Close", {StreamName(stream)});
    const CGuard guard(Fakes().lock);
    if (stream == nullptr) {
        return 0;
    }
    // Marked closed even when commandResult makes the call answer 0, so the end callback no longer
    // runs after a close that reported failure.
    if (SFakeStream* fake = FindStream(stream)) {
        fake->closed = true;
    }
    return CommandAnswer();
}
