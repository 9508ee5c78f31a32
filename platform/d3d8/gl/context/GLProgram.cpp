/*
 * Compiles the shaders, links them and passes on only a finished program. Failure travels as the
 * name 0, which GL never gives to a real object, from CompileShader through LinkProgram to the
 * caller; the compile and link logs are not read.
 */
#include "platform/d3d8/gl/context/GLProgram.h"

namespace {

GLuint CompileShader(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, const char* geometrySource) {
    const GLuint vertex = CompileShader(GL_VERTEX_SHADER, vertexSource);
    const GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, fragmentSource);
    const GLuint geometry = geometrySource != nullptr ? CompileShader(GL_GEOMETRY_SHADER, geometrySource) : 0;
    GLuint program = 0;
    // A geometry shader that was asked for but failed to compile stops the link, rather than
    // giving a program without that stage.
    if (vertex != 0 && fragment != 0 && (geometrySource == nullptr || geometry != 0)) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        if (geometry != 0)
            glAttachShader(program, geometry);
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            glDeleteProgram(program);
            program = 0;
        }
    }
    // GL ignores the name 0, so failed shaders need no test. Those attached to a live program are
    // only marked, and go when it is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    glDeleteShader(geometry);
    return program;
}
