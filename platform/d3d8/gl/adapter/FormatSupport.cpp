#include "platform/d3d8/gl/adapter/FormatSupport.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<SDepthFormat, 4> DEPTH_FORMATS = {{
    {D3DFMT_D16, GL_DEPTH_COMPONENT16, 16, 0},
    {D3DFMT_D24X8, GL_DEPTH_COMPONENT24, 24, 0},
    {D3DFMT_D24S8, GL_DEPTH24_STENCIL8, 24, 8},
    {D3DFMT_D32, GL_DEPTH_COMPONENT32, 32, 0},
}};

// Direct3D's packed formats hold their channels from alpha in the high bits
// down to blue in the low bits, which GL's reversed packed types read as
// BGRA; R5G6B5 is GL's 5_6_5 read as RGB. DXT2 and DXT4 hold the blocks of
// DXT3 and DXT5 over premultiplied colours, which is the caller's business.
constexpr std::array<STextureFormat, 10> TEXTURE_FORMATS = {{
    {D3DFMT_A8R8G8B8, GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 1, 4},
    {D3DFMT_X8R8G8B8, GL_RGB8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 1, 4},
    {D3DFMT_A4R4G4B4, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 1, 2},
    {D3DFMT_A1R5G5B5, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 1, 2},
    // 8 bits a channel: GL 3.3 has no sized 5_6_5 format, and a render
    // target of this format needs a colour-renderable one.
    {D3DFMT_R5G6B5, GL_RGB8, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 1, 2},
    {D3DFMT_DXT1, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, 4, 8},
    {D3DFMT_DXT2, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, 4, 16},
    {D3DFMT_DXT3, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, 4, 16},
    {D3DFMT_DXT4, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, 4, 16},
    {D3DFMT_DXT5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, 4, 16},
}};

template <size_t N>
bool IsOneOf(D3DFORMAT format, const std::array<D3DFORMAT, N>& formats) {
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

}  // namespace

const SDepthFormat* FindDepthFormat(D3DFORMAT format) {
    const auto found = std::find_if(DEPTH_FORMATS.begin(), DEPTH_FORMATS.end(),
                                    [format](const SDepthFormat& depth) { return depth.format == format; });
    return found != DEPTH_FORMATS.end() ? &*found : nullptr;
}

bool IsDisplayFormat(D3DFORMAT format) { return IsOneOf(format, std::array{D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}); }

bool IsBackBufferFormat(D3DFORMAT displayFormat, D3DFORMAT backBufferFormat) {
    if (!IsDisplayFormat(displayFormat))
        return false;
    return backBufferFormat == displayFormat ||
           (displayFormat == D3DFMT_X8R8G8B8 && backBufferFormat == D3DFMT_A8R8G8B8);
}

bool IsRenderTargetFormat(D3DFORMAT format) {
    return IsOneOf(format, std::array{D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5});
}

const STextureFormat* FindTextureFormat(D3DFORMAT format, bool hasS3tc) {
    const auto found =
        std::find_if(TEXTURE_FORMATS.begin(), TEXTURE_FORMATS.end(),
                     [format](const STextureFormat& texture) { return texture.format == format; });
    if (found == TEXTURE_FORMATS.end() || (found->IsCompressed() && !hasS3tc))
        return nullptr;
    return &*found;
}

bool IsTextureFormat(D3DFORMAT format, bool hasS3tc) { return FindTextureFormat(format, hasS3tc) != nullptr; }
