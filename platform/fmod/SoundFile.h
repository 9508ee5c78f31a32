#pragma once
// Which decoder takes sound data: MPEG audio (by its frames or ID3 tag at
// the start, in a WAV, or in a file named .mp1, .mp2 or .mp3 that nothing
// else reads) goes to libmpg123, everything else to libsndfile. Data is
// refused that holds more than two channels, a rate OpenAL does not take or
// a WAV sample width the format does not define.

#include <cstddef>
#include <memory>
#include <string>

#include "platform/fmod/ISoundDecoder.h"

// The bytes, which outlive the decoder; null when no decoder takes them.
std::unique_ptr<ISoundDecoder> OpenSoundMemory(const unsigned char* data, size_t size);

// The file; null when no decoder takes it.
std::unique_ptr<ISoundDecoder> OpenSoundFile(const std::string& path);
