/*
 * Reads a texture level through the concrete class; a null or foreign texture fails the cast.
 */
#include "platform/d3d8/gl/readback/TextureReadback.h"

#include "platform/d3d8/gl/resources/GLTexture.h"

bool ReadTextureLevel(IDirect3DTexture8* texture, UINT level, std::vector<BYTE>& bgraPixels) {
    const CGLTexture* own = dynamic_cast<CGLTexture*>(texture);
    return own != nullptr && own->ReadLevel(level, bgraPixels);
}
