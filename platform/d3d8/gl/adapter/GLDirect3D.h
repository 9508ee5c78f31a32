#pragma once
// The OpenGL layer's Direct3D object: one adapter, the GL implementation
// that SDL finds, described by what a small hidden context reads from it.
// The object keeps SDL's video started while it lives; its devices keep it
// started on their own, so they may outlive it.

#include "platform/d3d8/D3D8.h"

// A new object with one reference, or null when SDL or a GL 3.3 core
// context cannot start.
IDirect3D8* CreateGLDirect3D();
