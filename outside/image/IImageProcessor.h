#pragma once
// The image module's service (singleton 0x10070002): makes, reads, scales,
// corrects, converts and writes images. Screenshots and movie frames go out
// through it as TGA; the map generator reads TGA profiles and writes its
// minimaps as DDS textures. Every image it returns is new, with no
// reference held: the caller takes the first one.
//
// Texture format codes are the graphics module's: TEXTURE_FORMAT_DXT1 (the
// "_c" files), TEXTURE_FORMAT_R5G6B5 ("_l"), TEXTURE_FORMAT_A8R8G8B8 ("_h").

#include "base/RefCount.h"

class IDataStream;
class IImage;
class IMultiLevelImage;

constexpr int IMAGE_MODULE_ID = 0x10070001;
constexpr int CLASS_ID_IMAGE_PROCESSOR = 0x10070002;
constexpr int SINGLETON_IMAGE_PROCESSOR = 0x10070002;

constexpr int TEXTURE_FORMAT_DXT1 = 1;
constexpr int TEXTURE_FORMAT_A8R8G8B8 = 6;
constexpr int TEXTURE_FORMAT_R5G6B5 = 9;
// The one format CreateImageWithFormat makes: 4-byte pixels.
constexpr int IMAGE_FORMAT_32BIT = 3;

// The largest width or height of an image, read, made or scaled.
constexpr int MAX_IMAGE_SIZE = 16384;

class IImageProcessor : public IRefCount {
public:
    // Reads a TGA file from the stream's position to its end (true colour,
    // grey or colour-mapped; plain or run-length coded; rows either way up).
    // Null for anything short, damaged or larger than MAX_IMAGE_SIZE.
    virtual IImage* LoadTGA(IDataStream* stream) = 0;
    // Reads a DDS file from the stream's position to its end with every mip
    // level it stores: DXT1 to DXT5 (DXT2 and DXT4 keep their colours as
    // stored), A8R8G8B8, A1R5G5B5, A4R4G4B4 and R5G6B5. Null for any other
    // format and for a short or damaged file.
    virtual IMultiLevelImage* LoadTexture(IDataStream* stream) = 0;
    // Writes the image as an uncompressed 32-bit TGA; true only when every
    // byte reached the stream.
    virtual bool SaveTGA(IDataStream* stream, IImage* image) = 0;
    // Writes an image from ConvertImage as a one-level DDS in its texture
    // format; false for any other image, or when the stream took less than
    // all of it.
    virtual bool SaveDDS(IDataStream* stream, IImage* image) = 0;
    // A new black image; null for a side below 1 or above MAX_IMAGE_SIZE.
    virtual IImage* CreateImage(int width, int height) = 0;
    // A new image of the given size resampled with a filter of stb's image
    // resizer, edges clamped: 0 its default (Catmull-Rom up, Mitchell down),
    // 1 box, 2 triangle, 3 cubic B-spline, 4 Catmull-Rom, 5 Mitchell; any
    // other method the default. Null for a null image or a bad size.
    virtual IImage* ScaleImage(IImage* image, int width, int height, int method) = 0;
    // A new image with every colour channel c (0 to 1) mapped to
    //   c' = ((c - 0.5) * (1 + contrast) + 0.5 + brightness) ^ (1 / gamma),
    // clamped to 0..1 before and after the power; alpha is kept. Gamma 0 or
    // 1 applies no power, so brightness 0, contrast 0 and gamma 0 or 1 give
    // a plain copy. Null for a null image, a negative gamma or a value that
    // is not finite.
    virtual IImage* CorrectColors(IImage* image, float brightness, float contrast, float gamma) = 0;
    // A new copy of the image tagged with a texture format for SaveDDS; the
    // pixels are encoded only when it is written. Null for another code.
    virtual IImage* ConvertImage(IImage* image, int format) = 0;
    // A new black image of 4-byte pixels for IMAGE_FORMAT_32BIT; null for
    // any other format or a bad size.
    virtual IImage* CreateImageWithFormat(int width, int height, int format) = 0;
};
