#pragma once
// Sound data that libsndfile decodes: WAV, Ogg Vorbis, FLAC and the other
// formats it reads, but for MPEG audio, which goes to libmpg123 directly.

#include <memory>
#include <string>

#include "platform/fmod/ISoundDecoder.h"

// The bytes, which outlive the decoder; null when libsndfile cannot read
// them.
std::unique_ptr<ISoundDecoder> OpenSndfileMemory(const unsigned char* data, size_t size);

// The file, its format told by its content alone (never by its name, from
// which libsndfile would guess MPEG audio); null when libsndfile cannot read
// it.
std::unique_ptr<ISoundDecoder> OpenSndfileFile(const std::string& path);
