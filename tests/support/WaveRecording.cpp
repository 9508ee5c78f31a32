/*
 * Makes sine tones in memory, and measures the tones that a playing process left in a wave file.
 * RecordTones drives the measuring: it writes a configuration, has RunCurrentTestAlone run the
 * same test in a child, and only after a clean exit passes the file through ReadRecording,
 * FindBursts and Measure. Bursts are counted in frames, while sample vectors are interleaved, so a
 * frame index is multiplied by the channel count before it is used. The memory callbacks share one
 * SMemoryFile, handed to them as the user pointer.
 */
#include "tests/support/WaveRecording.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sndfile.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <sstream>
#include <string_view>
#include <thread>

#include "tests/support/TempFolder.h"

extern char** environ;

namespace {

// A growing file in memory for libsndfile's virtual I/O; encoders seek back
// to fill in headers, so writes may land anywhere.
struct SMemoryFile {
    std::string bytes;
    sf_count_t position = 0;
};

SMemoryFile& FileOf(void* user) { return *static_cast<SMemoryFile*>(user); }

sf_count_t MemoryLength(void* user) { return static_cast<sf_count_t>(FileOf(user).bytes.size()); }

sf_count_t MemorySeek(sf_count_t offset, int whence, void* user) {
    SMemoryFile& file = FileOf(user);
    const sf_count_t base = whence == SEEK_CUR   ? file.position
                            : whence == SEEK_END ? static_cast<sf_count_t>(file.bytes.size())
                                                 : 0;
    // Held at 0 from below only: a position past the end is kept, where a read gives 0 bytes and a
    // write grows the file.
    file.position = std::max<sf_count_t>(0, base + offset);
    return file.position;
}

sf_count_t MemoryRead(void* buffer, sf_count_t count, void* user) {
    SMemoryFile& file = FileOf(user);
    const sf_count_t left =
        std::max<sf_count_t>(0, static_cast<sf_count_t>(file.bytes.size()) - file.position);
    // A read across the end is cut short: with 100 bytes, position 90 and count 20, it gives 10.
    const sf_count_t taken = std::min(count, left);
    std::memcpy(buffer, file.bytes.data() + file.position, static_cast<size_t>(taken));
    file.position += taken;
    return taken;
}

sf_count_t MemoryWrite(const void* buffer, sf_count_t count, void* user) {
    SMemoryFile& file = FileOf(user);
    const auto end = static_cast<size_t>(file.position + count);
    // Grows only when the write passes the end, so a header rewritten at the start leaves the
    // length as it is. A gap left by an earlier seek is filled with zeros.
    if (end > file.bytes.size())
        file.bytes.resize(end);
    std::memcpy(file.bytes.data() + file.position, buffer, static_cast<size_t>(count));
    file.position += count;
    return count;
}

sf_count_t MemoryTell(void* user) { return FileOf(user).position; }

}  // namespace

std::string EncodeTone(int format, int channels, int rate, int frames, double amplitude) {
    SF_VIRTUAL_IO io = {MemoryLength, MemorySeek, MemoryRead, MemoryWrite, MemoryTell};
    SMemoryFile file;
    SF_INFO info = {};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* encoder = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (encoder == nullptr)
        return {};
    std::vector<double> samples(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (int frame = 0; frame < frames; ++frame)
        for (int channel = 0; channel < channels; ++channel)
            samples[static_cast<size_t>(frame * channels + channel)] =
                amplitude * std::sin(2.0 * std::numbers::pi * TONE_HZ * frame / rate);
    const sf_count_t written = sf_writef_double(encoder, samples.data(), frames);
    // The close comes first in the test so that it runs even after a short write, and because it
    // may still write to the file: the bytes are complete only after it.
    if (sf_close(encoder) != 0 || written != frames)
        return {};
    return file.bytes;
}

std::string ToneWave(int frames, int channels, int rate) {
    return EncodeTone(SF_FORMAT_WAV | SF_FORMAT_PCM_16, channels, rate, frames);
}

std::optional<SRecording> ReadRecording(const std::filesystem::path& file) {
    SF_INFO info = {};
    SNDFILE* decoder = sf_open(file.c_str(), SFM_READ, &info);
    if (decoder == nullptr)
        return std::nullopt;
    SRecording recording;
    recording.rate = info.samplerate;
    recording.channels = info.channels;
    // sf_readf_float counts frames, so the buffer needs room for frames times channels values.
    recording.samples.resize(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t got = sf_readf_float(decoder, recording.samples.data(), info.frames);
    sf_close(decoder);
    if (got != info.frames)
        return std::nullopt;
    return recording;
}

std::string WaveWriterConfig(const std::filesystem::path& output) {
    // The quad layout gives the four channels that RecordTones insists on.
    return "[general]\n"
           "drivers = wave\n"
           "channels = quad\n"
           "sample-type = float32\n"
           "hrtf = false\n"
           "output-limiter = false\n"
           "dither = false\n"
           "[wave]\n"
           "file = " +
           output.string() + "\n";
}

std::vector<SBurst> FindBursts(const SRecording& recording) {
    // 441 frames at 44100. The rate must be at least 100, or the block is 0 and the loop below
    // never advances; the channel count must not be 0.
    const size_t block = static_cast<size_t>(recording.rate) / 100;
    const size_t frames = recording.samples.size() / static_cast<size_t>(recording.channels);
    std::vector<SBurst> bursts;
    bool inside = false;
    // A last stretch shorter than a block is not looked at.
    for (size_t start = 0; start + block <= frames; start += block) {
        float peak = 0;
        for (size_t i = start * recording.channels; i < (start + block) * recording.channels; ++i)
            peak = std::max(peak, std::fabs(recording.samples[i]));
        const bool sounding = peak > 0.005f;
        // One silent block ends a burst, so tones without a whole silent block between them count
        // as one. At 44100, sound in blocks 3 to 5 (from 0) gives first 1323 and end 2646.
        if (sounding && !inside)
            bursts.push_back({start, start + block});
        else if (sounding)
            bursts.back().end = start + block;
        inside = sounding;
    }
    return bursts;
}

SMeasure Measure(const SRecording& recording, const SBurst& burst) {
    SMeasure measure;
    // Taken from the whole burst, before the margins come off.
    measure.seconds = static_cast<double>(burst.end - burst.first) / recording.rate;
    // The edges hold the blocks cut in half and any ramp of the mixer.
    const size_t margin = static_cast<size_t>(recording.rate) * 30 / 1000;
    const size_t first = burst.first + margin;
    // A burst no longer than two margins (2646 frames at 44100) leaves an empty range, and with it
    // zero power and zero pitch.
    const size_t end = burst.end > first + margin ? burst.end - margin : first;
    const auto sample = [&](size_t frame, int channel) {
        return static_cast<double>(recording.samples[frame * recording.channels + channel]);
    };
    // At least 1, so that an empty range does not divide by zero.
    const double count = std::max<double>(1, static_cast<double>(end - first));
    // Channels past the fourth are ignored, and speakers the recording lacks keep a power of 0.
    const int speakers = std::min<int>(SPEAKERS, recording.channels);
    for (int speaker = 0; speaker < speakers; ++speaker) {
        for (size_t frame = first; frame < end; ++frame)
            measure.power[speaker] += sample(frame, speaker) * sample(frame, speaker);
        // The mean square: a steady sine of amplitude 0.5 comes to about 0.125.
        measure.power[speaker] /= count;
    }
    // Among equals the first wins, so an all-silent burst picks speaker 0, never a channel that is
    // not there.
    const int loudest = static_cast<int>(std::max_element(measure.power.begin(), measure.power.end()) -
                                         measure.power.begin());
    int rises = 0;
    // Each cycle of a sine crosses zero upwards once. In 22050 frames at 44100, 220 rises make 440
    // Hz, and one rise more or less shifts that by 2 Hz.
    for (size_t frame = first + 1; frame < end; ++frame)
        if (sample(frame - 1, loudest) < 0 && sample(frame, loudest) >= 0)
            ++rises;
    measure.hz = rises * recording.rate / count;
    return measure;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (done())
            return true;
        // Asked once more, since the condition may have come true after the check above. Once
        // `done` has answered true it is not called again, which the waitpid in
        // RunCurrentTestAlone relies on.
        if (std::chrono::steady_clock::now() > deadline)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::vector<SMeasure> RecordTones(const char* playingVariable, size_t tones,
                                  std::chrono::milliseconds limit) {
    CTempFolder folder;
    const auto output = folder.Path() / "mix.wav";
    folder.Write("alsoft.conf", WaveWriterConfig(output));
    // The child runs this same test, so the test must look at `playingVariable` before it calls
    // RecordTones, or each child would start another.
    const int status = RunCurrentTestAlone({"ALSOFT_CONF=" + (folder.Path() / "alsoft.conf").string(),
                                            "ALSOFT_DRIVERS=wave", std::string(playingVariable) + "=1"},
                                           limit);
    if (status != 0) {
        ADD_FAILURE() << "the playing process failed or was killed at its limit; its output is above";
        return {};
    }
    const auto recording = ReadRecording(output);
    // Also keeps a recording without channels from FindBursts, which divides by their number.
    if (!recording || recording->channels != SPEAKERS) {
        ADD_FAILURE() << "no quadraphonic wave file written to " << output;
        return {};
    }
    const std::vector<SBurst> bursts = FindBursts(*recording);
    if (bursts.size() != tones) {
        std::ostringstream found;
        for (const SBurst& burst : bursts)
            found << ' ' << burst.first << '-' << burst.end;
        ADD_FAILURE() << "tones found in the mix, in frames:" << found.str();
        return {};
    }
    std::vector<SMeasure> measures;
    for (const SBurst& burst : bursts)
        measures.push_back(Measure(*recording, burst));
    return measures;
}

int RunCurrentTestAlone(const std::vector<std::string>& settings, std::chrono::milliseconds limit) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // No test is under way, so there is none to name in the filter.
    if (test == nullptr)
        return -1;
    const std::string filter = std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    std::string program = "/proc/self/exe";
    std::vector<char*> arguments = {program.data(), const_cast<char*>(filter.c_str()), nullptr};
    std::vector<std::string> environment(settings);
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view line(*entry);
        const std::string_view name = line.substr(0, line.find('=') + 1);
        // The name keeps its '=', so a setting "AB=1" replaces "AB=0" but leaves "A=0" alone.
        if (std::none_of(settings.begin(), settings.end(),
                         [&](const std::string& setting) { return setting.starts_with(name); }))
            environment.emplace_back(line);
    }
    // Pointers are taken only once `environment` is complete, as its growth could move the
    // strings.
    std::vector<char*> pointers;
    for (std::string& entry : environment)
        pointers.push_back(entry.data());
    pointers.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, program.c_str(), nullptr, nullptr, arguments.data(), pointers.data()) != 0)
        return -1;
    int status = 0;
    // With WNOHANG, waitpid answers 0 while the child runs and its id once it has ended, which
    // also reaps it.
    const bool ended = WaitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; }, limit);
    // SIGKILL cannot be caught, so the blocking wait after it ends soon and leaves no zombie.
    if (!ended) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        return -1;
    }
    // A child ended by a signal, such as a crash, has no exit status and counts as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
