/*
 * Generates and links the shaders for a key on its first request, and answers later requests from
 * a map.
 */
#include "platform/d3d8/gl/fixedfunction/ProgramCache.h"

#include "platform/d3d8/gl/context/GLProgram.h"
#include "platform/d3d8/gl/fixedfunction/ShaderSource.h"

namespace {

GLuint BuildProgram(const SProgramKey& key) {
    // Held in a variable so that the text outlives the LinkProgram call that reads its pointer.
    const std::optional<std::string> geometry = GeometryShaderSource(key);
    return LinkProgram(VertexShaderSource(key).c_str(), FragmentShaderSource(key).c_str(),
                       geometry ? geometry->c_str() : nullptr);
}

}  // namespace

CProgramCache::~CProgramCache() {
    // GL ignores the name 0, so failed builds need no check.
    for (const auto& [key, program] : mPrograms)
        glDeleteProgram(program);
}

GLuint CProgramCache::Program(const SProgramKey& key) {
    const auto found = mPrograms.find(key);
    if (found != mPrograms.end())
        return found->second;
    const GLuint program = BuildProgram(key);
    mPrograms.emplace(key, program);
    return program;
}
