#pragma once
// What the GL implementation behind the one adapter offers, read once from a
// small hidden context when the Direct3D object starts. The probe's window
// is kept for the next probe or device (SpareWindow.h).

#include <optional>
#include <string>

#include "platform/d3d8/Constants.h"

struct SGLAdapter {
    std::string renderer;
    std::string version;
    int maxTextureSize;
    int maxRenderbufferSize;
    bool hasS3tc;
    bool hasDepth32;

    // A depth-stencil format the layer can make on this driver.
    bool SupportsDepth(D3DFORMAT format) const;
};

// Nullopt when SDL or a GL 3.3 core context cannot start.
std::optional<SGLAdapter> ProbeGLAdapter();
