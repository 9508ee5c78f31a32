/*
 * Loops on glGetError, which clears one flag per call, noting GL_OUT_OF_MEMORY until none remain.
 */
#include "platform/d3d8/gl/context/GLErrors.h"

#include <epoxy/gl.h>

bool TakeOutOfMemoryError() {
    bool outOfMemory = false;
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
        outOfMemory = outOfMemory || error == GL_OUT_OF_MEMORY;
    return outOfMemory;
}
