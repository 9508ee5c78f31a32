#pragma once
// What the samples and the streams share of opening sound data: libsndfile
// takes a WAV of any sample width its header names, and plays one of a
// width the format does not define (7 bits, say) as loud noise. Such data is
// refused before libsndfile sees it.

#include <sndfile.h>

#include <cstddef>
#include <string>

// Whether the bytes, the start of a file, hold no WAV format header of a
// sample width the format does not define. A header past the bytes, or
// data that is no WAV, is left to libsndfile.
bool HasDefinedSampleWidth(const unsigned char* data, size_t size);

// The file opened for reading, or null when libsndfile cannot read it or
// its sample width is undefined.
SNDFILE* OpenSoundFile(const std::string& path, SF_INFO& info);
