#pragma once
// Builds a GL program from the sources of its two shaders.

#include <epoxy/gl.h>

// Zero when either shader or the link fails. Needs a current context.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource);
