#pragma once
// Keeps the FSOUND_ calls the sound module makes (system, drivers, channels, samples from memory, streams
// from files, 3D) over OpenAL Soft, libsndfile and libmpg123; drops everything else (DSP units, recording,
// CD, FX, reverb, geometry, file callbacks, most modes).
//
// System: Init opens the chosen OpenAL device (the default one for a driver
// index outside the list) with `maxChannels` sources, the channels 0 to n-1.
// Output FSOUND_OUTPUT_NOSOUND makes Init succeed without a device: OpenAL
// Soft mixes into a discarded buffer at the mix rate, so sounds start, play
// for their length and end, unheard. No platform handle crosses: the output
// handle is null. No driver has capability bit 2.
//
// Channels: a channel taken by FSOUND_PlaySoundEx or FSOUND_Stream_Play stays
// reserved until it is stopped or its sound ends by itself. Every call is
// harmless on -1, on a number outside the channels and on a channel that is
// free, and on null samples and streams: it does nothing and answers false,
// 0 or null. Volume is 0 to 255 (linear gain); pan 0 (left) to 255 (right),
// 128 centred, FSOUND_STEREOPAN leaving a stream's channels as recorded. A
// stereo sample cannot be panned by OpenAL: it always plays unpanned.
//
// 3D: FSOUND_3D_SetAttributes makes a channel positional until it is taken
// again; a channel never given attributes plays 2D, by volume and pan. The
// listener stands at the origin facing +z with +y up; positions are
// left-handed (x right, y up, z ahead) and reach OpenAL as (x, y, -z).
// Volume falls by OpenAL's clamped inverse distance: gain = min / (min +
// rolloff * (distance - min)) between the sample's minimum and maximum
// distance. The distance factor scales the speed of sound only.
//
// Samples: decoded at once from memory (WAV, OGG and what else libsndfile
// reads; MPEG audio by libmpg123, which writes nothing to stderr) to 16-bit
// frames of one or two channels, at most 8 MiB of them: a longer sound is
// refused before it is decoded, with a line to the debug output, and error
// FMOD_ERR_MEMORY. Malformed data, and WAV sample widths the format does not
// define, give null and FMOD_ERR_FILE_FORMAT. Once OpenAL holds a sample's
// frames the layer keeps no copy of its own, where OpenAL Soft can hand them
// back when the device closes. Lengths and positions count frames.
//
// Streams: files opened by their Windows-style path, decoded as the samples
// are (MP3, OGG, WAV; a file named .mp1, .mp2 or .mp3 that nothing else
// reads is tried as MPEG audio) on the layer's stream thread, which also runs
// the end callbacks with no lock of the layer held. A callback may play its
// own stream again, stop channels, close its own stream and open others.
// Closing a stream, or the system, never waits for a callback under way: a
// stream closed during its callback is freed once the callback returns. A
// stream opened with FSOUND_LOOP_NORMAL plays from its start again at its
// end, with no gap, and reports no end.
//
// Threads: the calls may come from any thread, FSOUND_Init from one at a
// time; FSOUND_Close also from two at once.

#include <cstdint>

struct FSOUND_SAMPLE;
struct FSOUND_STREAM;
struct FSOUND_DSPUNIT;

enum FSOUND_OUTPUTTYPES {
    FSOUND_OUTPUT_NOSOUND = 0,
    FSOUND_OUTPUT_WINMM = 1,
    FSOUND_OUTPUT_DSOUND = 2,
    FSOUND_OUTPUT_A3D = 3,
};

// What FSOUND_GetError answers after the last call that failed.
enum FMOD_ERRORS {
    FMOD_ERR_NONE = 0,
    FMOD_ERR_UNINITIALIZED = 2,
    FMOD_ERR_INIT = 3,
    FMOD_ERR_PLAY = 5,
    FMOD_ERR_FILE_NOTFOUND = 9,
    FMOD_ERR_FILE_FORMAT = 10,
    FMOD_ERR_FILE_BAD = 11,
    FMOD_ERR_MEMORY = 12,
    FMOD_ERR_INVALID_PARAM = 14,
    FMOD_ERR_CHANNEL_ALLOC = 16,
};

// Channel numbers given to the play calls.
constexpr int FSOUND_FREE = -1;
// The sample index of a sample nobody manages.
constexpr int FSOUND_UNMANAGED = -2;
constexpr int FSOUND_STEREOPAN = -1;

// Mode flags.
constexpr unsigned int FSOUND_LOOP_OFF = 0x1;
constexpr unsigned int FSOUND_LOOP_NORMAL = 0x2;
constexpr unsigned int FSOUND_LOADMEMORY = 0x8000;

// Runs on the stream thread; the answer is not used.
using FSOUND_STREAMCALLBACK = signed char (*)(FSOUND_STREAM* stream, void* buffer, int length,
                                              void* userData);

float FSOUND_GetVersion();
signed char FSOUND_SetOutput(int outputType);
int FSOUND_GetNumDrivers();
// Null for an index outside the list.
const char* FSOUND_GetDriverName(int driver);
signed char FSOUND_GetDriverCaps(int driver, unsigned int* caps);
signed char FSOUND_SetDriver(int driver);
signed char FSOUND_SetHWND(void* window);
// False when no device opens or the channels cannot be made.
signed char FSOUND_Init(int mixRate, int maxChannels, unsigned int flags);
// Stops every channel and closes the device. Samples and streams stay until
// they are freed or closed, and play again after the next FSOUND_Init.
void FSOUND_Close();
int FSOUND_GetError();
void* FSOUND_GetOutputHandle();
void FSOUND_3D_Listener_SetDistanceFactor(float scale);
void FSOUND_3D_Listener_SetRolloffFactor(float scale);

// FSOUND_FREE takes a free channel; -1 when none is free. No DSP unit is kept.
int FSOUND_PlaySoundEx(int channel, FSOUND_SAMPLE* sample, FSOUND_DSPUNIT* dsp, signed char startPaused);
signed char FSOUND_StopSound(int channel);
signed char FSOUND_SetPaused(int channel, signed char paused);
signed char FSOUND_SetVolume(int channel, int volume);
signed char FSOUND_SetPan(int channel, int pan);
signed char FSOUND_SetCurrentPosition(int channel, unsigned int offset);
unsigned int FSOUND_GetCurrentPosition(int channel);
// False once a sound that does not loop has ended, and for a free channel.
signed char FSOUND_IsPlaying(int channel);
FSOUND_SAMPLE* FSOUND_GetCurrentSample(int channel);
int FSOUND_GetChannelsPlaying();
// Position and velocity are 3 floats each; either may be null.
signed char FSOUND_3D_SetAttributes(int channel, const float* position, const float* velocity);

// Only FSOUND_LOADMEMORY loads: `data` holds `length` bytes, which are
// decoded before the call returns.
FSOUND_SAMPLE* FSOUND_Sample_Load(int index, const char* data, unsigned int mode, int length);
void FSOUND_Sample_Free(FSOUND_SAMPLE* sample);
signed char FSOUND_Sample_SetLoopMode(FSOUND_SAMPLE* sample, unsigned int loopMode);
// Frames, the end included; used by the channels the sample starts on once
// no channel plays it (OpenAL keeps a playing buffer's loop as it is).
signed char FSOUND_Sample_SetLoopPoints(FSOUND_SAMPLE* sample, int start, int end);
unsigned int FSOUND_Sample_GetLength(FSOUND_SAMPLE* sample);
// Each pointer may be null; a null sample leaves them untouched.
signed char FSOUND_Sample_GetDefaults(FSOUND_SAMPLE* sample, int* frequency, int* volume, int* pan,
                                      int* priority);
signed char FSOUND_Sample_SetMinMaxDistance(FSOUND_SAMPLE* sample, float minimum, float maximum);

// Null when the file is missing (FMOD_ERR_FILE_NOTFOUND) or cannot be
// decoded (FMOD_ERR_FILE_FORMAT).
FSOUND_STREAM* FSOUND_Stream_OpenFile(const char* fileName, unsigned int mode, int length);
// Plays from the start on a free channel (FSOUND_FREE), also after an end.
int FSOUND_Stream_Play(int channel, FSOUND_STREAM* stream);
signed char FSOUND_Stream_SetEndCallback(FSOUND_STREAM* stream, FSOUND_STREAMCALLBACK callback,
                                         void* userData);
// Only a null callback is kept: no synchronisation points are read.
signed char FSOUND_Stream_SetSynchCallback(FSOUND_STREAM* stream, FSOUND_STREAMCALLBACK callback,
                                           void* userData);
signed char FSOUND_Stream_Close(FSOUND_STREAM* stream);
