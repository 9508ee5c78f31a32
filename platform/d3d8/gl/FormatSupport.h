#pragma once
// Which Direct3D formats the layer takes for what. Colour always lives in
// 8 bits per channel, whatever the format says; depth and stencil in the GL
// renderbuffer format of the same bits.

#include <epoxy/gl.h>

#include "platform/d3d8/Constants.h"

struct SDepthFormat {
    D3DFORMAT format;
    GLenum glFormat;
    int depthBits;
    int stencilBits;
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
// The DXT formats count only where the driver has S3TC.
bool IsTextureFormat(D3DFORMAT format, bool hasS3tc);
