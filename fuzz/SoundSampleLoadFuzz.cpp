// Loads arbitrary bytes as a sample from memory through the sound layer and
// asks the sample it gives for its length and defaults before freeing it.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/fmod/fmod.h"

// libsndfile 1.2.0 loses the Vorbis header state of an Ogg file it fails to
// open, and hands back no file through which it could be freed; the leak is
// the system library's, not the layer's. Only allocations of that state are
// ignored, so a file the layer forgets to close still shows.
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_info_init\n"; }

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    // Should OpenAL Soft look for a device after all, it finds none to open.
    setenv("ALSOFT_DRIVERS", "null", 0);
    FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND);
    if (!FSOUND_Init(44100, 4, 0)) {
        // Every load would fail uninitialised and the run would prove nothing.
        std::fprintf(stderr, "FSOUND_Init failed with error %d\n", FSOUND_GetError());
        std::abort();
    }
    // The mixer and its thread end before the leak check at exit looks.
    std::atexit(FSOUND_Close);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > static_cast<size_t>(std::numeric_limits<int>::max()))
        return 0;
    FSOUND_SAMPLE* sample = FSOUND_Sample_Load(FSOUND_UNMANAGED, reinterpret_cast<const char*>(data),
                                               FSOUND_LOADMEMORY, static_cast<int>(size));
    if (!sample)
        return 0;
    volatile unsigned int length = FSOUND_Sample_GetLength(sample);
    (void)length;
    int frequency = 0;
    int volume = 0;
    int pan = 0;
    int priority = 0;
    // Only a null sample may refuse its defaults.
    if (!FSOUND_Sample_GetDefaults(sample, &frequency, &volume, &pan, &priority))
        __builtin_trap();
    FSOUND_Sample_Free(sample);
    return 0;
}
