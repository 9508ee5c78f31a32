/*
 * Answers which formats the layer takes by searching small constant tables. IsBackBufferFormat
 * builds on IsDisplayFormat, so a format refused for the display is refused for back buffers too.
 * Nothing here calls GL, so no context is needed.
 */
#include "platform/d3d8/gl/FormatSupport.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<SDepthFormat, 4> DEPTH_FORMATS = {{
    {D3DFMT_D16, GL_DEPTH_COMPONENT16, 16, 0},
    {D3DFMT_D24X8, GL_DEPTH_COMPONENT24, 24, 0},
    {D3DFMT_D24S8, GL_DEPTH24_STENCIL8, 24, 8},
    {D3DFMT_D32, GL_DEPTH_COMPONENT32, 32, 0},
}};

template <size_t N>
bool IsOneOf(D3DFORMAT format, const std::array<D3DFORMAT, N>& formats) {
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

}  // namespace

const SDepthFormat* FindDepthFormat(D3DFORMAT format) {
    const auto found = std::find_if(DEPTH_FORMATS.begin(), DEPTH_FORMATS.end(),
                                    [format](const SDepthFormat& depth) { return depth.format == format; });
    // The pointer leads into the constant table: it stays valid for the whole run and is not the
    // caller's to free.
    return found != DEPTH_FORMATS.end() ? &*found : nullptr;
}

bool IsDisplayFormat(D3DFORMAT format) { return IsOneOf(format, std::array{D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}); }

bool IsBackBufferFormat(D3DFORMAT displayFormat, D3DFORMAT backBufferFormat) {
    if (!IsDisplayFormat(displayFormat))
        return false;
    // An X8R8G8B8 display takes X8R8G8B8 or A8R8G8B8 back buffers; an R5G6B5 display takes only
    // R5G6B5.
    return backBufferFormat == displayFormat ||
           (displayFormat == D3DFMT_X8R8G8B8 && backBufferFormat == D3DFMT_A8R8G8B8);
}

bool IsRenderTargetFormat(D3DFORMAT format) {
    return IsOneOf(format, std::array{D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5});
}

bool IsTextureFormat(D3DFORMAT format, bool hasS3tc) {
    if (IsOneOf(format, std::array{D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_A1R5G5B5,
                                   D3DFMT_A4R4G4B4}))
        return true;
    return hasS3tc &&
           IsOneOf(format, std::array{D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3, D3DFMT_DXT4, D3DFMT_DXT5});
}
