#pragma once
// The sizes a TGA file's header claims, checked before the image module
// decodes the file: a run-length file of a few bytes may claim the largest
// picture, so a use that takes fewer pixels reads the header first and hands
// the stream to the image module only when the picture fits.

#include <cstdint>

class IDataStream;

// True when the picture at the stream's position fits `maxPixels`, or when
// the stream holds too few bytes for a header (the image module refuses
// those itself). False, with a line on the debugger naming the stream and
// the sizes, when it claims more. The stream's position is kept.
bool TGAPictureFits(IDataStream* stream, int64_t maxPixels);
