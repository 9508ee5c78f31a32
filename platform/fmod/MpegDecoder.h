#pragma once
// MPEG audio (MP3 above all) decoded by libmpg123 itself. libsndfile decodes
// it through libmpg123 too, but leaves the decoder's notices on stderr, past
// the debug output; here the decoder is quiet from its creation, and what it
// refuses shows in the answers alone.

#include <memory>
#include <string>

#include "platform/fmod/ISoundDecoder.h"
#include "platform/fmod/WaveHeader.h"

// The frames in the range of the bytes, which outlive the decoder; null when
// libmpg123 finds no frame of one or two channels there.
std::unique_ptr<ISoundDecoder> OpenMpegMemory(const unsigned char* data, SByteRange range);

// The frames in the range of the file.
std::unique_ptr<ISoundDecoder> OpenMpegFile(const std::string& path, SByteRange range);
