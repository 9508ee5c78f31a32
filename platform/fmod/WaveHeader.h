#pragma once
// What the layer reads itself of a WAV's header, from the start of a file,
// before a decoder sees the data.

#include <cstddef>
#include <cstdint>

struct SByteRange {
    uint64_t start = 0;
    uint64_t length = 0;
};

// Whether the bytes hold no WAV format header of a sample width the format
// does not define. libsndfile takes any width a header names, and plays one
// of 7 bits, say, as loud noise. A header past the bytes, or data that is no
// WAV, is left to the decoders.
bool HasDefinedSampleWidth(const unsigned char* data, size_t size);

// Whether the bytes start a WAV of MPEG Layer III frames (format tag 0x55);
// `frames` then holds where its data chunk says they lie, empty when the
// bytes hold no data chunk.
bool FindWaveMpegData(const unsigned char* data, size_t size, SByteRange& frames);
