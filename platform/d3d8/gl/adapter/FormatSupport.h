#pragma once
// Which Direct3D formats the layer takes for what. Back buffers and render
// targets always draw in 8 bits per channel, whatever the format says; depth
// and stencil live in the GL renderbuffer format of the same bits. A texture
// keeps its texels in Direct3D's own bytes, which GL reads as they are: the
// packed formats as GL's packed types, the DXT formats as S3TC blocks.

#include <epoxy/gl.h>

#include <cstddef>

#include "platform/d3d8/Constants.h"

struct SDepthFormat {
    D3DFORMAT format;
    GLenum glFormat;
    int depthBits;
    int stencilBits;

    // Where a buffer of the format goes in a framebuffer object.
    GLenum Attachment() const { return stencilBits > 0 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT; }
};

// Null for a format that is no depth format the layer can make; D32 also
// needs the driver's help (SGLAdapter::SupportsDepth).
const SDepthFormat* FindDepthFormat(D3DFORMAT format);

// The formats of the adapter's modes.
bool IsDisplayFormat(D3DFORMAT format);
// A back buffer of the display's format, or with alpha where the display has
// an unused byte.
bool IsBackBufferFormat(D3DFORMAT displayFormat, D3DFORMAT backBufferFormat);
bool IsRenderTargetFormat(D3DFORMAT format);

// How the levels of a texture format lie in memory and reach GL. A level is
// rows of pixels, or rows of 4×4 blocks for a compressed format.
struct STextureFormat {
    D3DFORMAT format;
    GLenum glInternalFormat;
    // How GL reads a row's pixels; unused for compressed formats.
    GLenum glFormat;
    GLenum glType;
    // 1 for pixels, 4 for blocks.
    UINT blockSide;
    // Of a pixel or a block.
    UINT blockBytes;

    bool IsCompressed() const { return blockSide > 1; }
    // Bytes of one row of pixels or blocks across a level of that width.
    size_t Pitch(UINT width) const { return size_t{(width + blockSide - 1) / blockSide} * blockBytes; }
    // Rows of pixels or blocks down a level of that height.
    UINT Rows(UINT height) const { return (height + blockSide - 1) / blockSide; }
};

// Null for a format no texture of the layer takes; the DXT formats count only
// where the driver has S3TC.
const STextureFormat* FindTextureFormat(D3DFORMAT format, bool hasS3tc);
bool IsTextureFormat(D3DFORMAT format, bool hasS3tc);
