#pragma once
// Builds a GL program from the sources of its shaders.

#include <epoxy/gl.h>

// A geometry shader only when its source is given. Zero when a shader or
// the link fails. Needs a current context.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource,
                   const char* geometrySource = nullptr);
