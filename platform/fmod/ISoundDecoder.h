#pragma once
// Sound data decoded to 16-bit frames, one frame holding a value for each
// channel. The samples decode it whole, the streams chunk by chunk.

#include <cstdint>

class ISoundDecoder {
public:
    virtual ~ISoundDecoder() = default;

    virtual int Channels() const = 0;
    virtual int Frequency() const = 0;
    // The frames the data holds by its headers, which damaged data may not
    // hold; 0 when unknown. May read through the data to count them.
    virtual int64_t Frames() = 0;
    // Decodes up to `count` frames; fewer at the end of the data or where it
    // is damaged, 0 past it.
    virtual int64_t Read(int16_t* frames, int64_t count) = 0;
    // Back to the first frame; false when the data cannot go back.
    virtual bool Rewind() = 0;
};
