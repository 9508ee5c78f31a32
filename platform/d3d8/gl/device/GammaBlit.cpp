#include "platform/d3d8/gl/device/GammaBlit.h"

#include <array>
#include <cstring>

#include "platform/d3d8/gl/context/GLProgram.h"

namespace {

constexpr int RAMP_SIZE = 256;
constexpr GLint FRAME_UNIT = 0;
constexpr GLint RAMP_UNIT = 1;

constexpr const char* VERTEX_SHADER = R"(#version 330 core
out vec2 frameCoord;
void main() {
    // A strip of four corners: the window's rectangle.
    vec2 corner = vec2(gl_VertexID & 1, (gl_VertexID >> 1) & 1);
    frameCoord = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The identity ramp: a textured rectangle and nothing else, which a software
// rasteriser copies row by row instead of shading pixel by pixel; far
// faster there than the pass below and than glBlitFramebuffer into the
// window.
constexpr const char* COPY_FRAGMENT_SHADER = R"(#version 330 core
uniform sampler2D frame;
in vec2 frameCoord;
out vec4 shown;
void main() { shown = texture(frame, frameCoord); }
)";

constexpr const char* RAMP_FRAGMENT_SHADER = R"(#version 330 core
uniform sampler2D frame;
uniform sampler2D ramp;
in vec2 frameCoord;
out vec4 shown;
ivec2 Entry(float level) { return ivec2(int(level * 255.0 + 0.5), 0); }
void main() {
    vec3 colour = texture(frame, frameCoord).rgb;
    shown = vec4(texelFetch(ramp, Entry(colour.r), 0).r, texelFetch(ramp, Entry(colour.g), 0).g,
                 texelFetch(ramp, Entry(colour.b), 0).b, 1.0);
}
)";

}  // namespace

D3DGAMMARAMP IdentityGammaRamp() {
    constexpr WORD LEVEL_STEP = 257;
    D3DGAMMARAMP ramp;
    for (int i = 0; i < RAMP_SIZE; ++i) {
        const WORD value = static_cast<WORD>(i * LEVEL_STEP);
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = value;
    }
    return ramp;
}

std::unique_ptr<CGammaBlit> CGammaBlit::Create() {
    std::unique_ptr<CGammaBlit> blit(new CGammaBlit);
    blit->nRampProgram = LinkProgram(VERTEX_SHADER, RAMP_FRAGMENT_SHADER);
    blit->nCopyProgram = LinkProgram(VERTEX_SHADER, COPY_FRAGMENT_SHADER);
    if (blit->nRampProgram == 0 || blit->nCopyProgram == 0)
        return nullptr;
    glUseProgram(blit->nRampProgram);
    glUniform1i(glGetUniformLocation(blit->nRampProgram, "frame"), FRAME_UNIT);
    glUniform1i(glGetUniformLocation(blit->nRampProgram, "ramp"), RAMP_UNIT);
    glUseProgram(blit->nCopyProgram);
    glUniform1i(glGetUniformLocation(blit->nCopyProgram, "frame"), FRAME_UNIT);
    // A core context draws nothing without a vertex array, even one with no
    // attributes.
    glGenVertexArrays(1, &blit->nVertexArray);
    glGenTextures(1, &blit->nRamp);
    glBindTexture(GL_TEXTURE_2D, blit->nRamp);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    blit->SetRamp(IdentityGammaRamp());
    return blit;
}

CGammaBlit::~CGammaBlit() {
    glDeleteProgram(nRampProgram);
    glDeleteProgram(nCopyProgram);
    glDeleteVertexArrays(1, &nVertexArray);
    glDeleteTextures(1, &nRamp);
}

void CGammaBlit::SetRamp(const D3DGAMMARAMP& ramp) {
    const D3DGAMMARAMP identity = IdentityGammaRamp();
    bIdentity = std::memcmp(&ramp, &identity, sizeof(ramp)) == 0;
    // The window's channels have 8 bits: each entry rounded to them shows
    // the same as the 16-bit entry would, and a software rasteriser fetches
    // 8-bit texels far faster.
    std::array<GLubyte, RAMP_SIZE * 3> texels;
    auto level = [](WORD entry) { return static_cast<GLubyte>((entry * 255 + 32767) / 65535); };
    for (int i = 0; i < RAMP_SIZE; ++i) {
        texels[i * 3] = level(ramp.red[i]);
        texels[i * 3 + 1] = level(ramp.green[i]);
        texels[i * 3 + 2] = level(ramp.blue[i]);
    }
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glBindTexture(GL_TEXTURE_2D, nRamp);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, RAMP_SIZE, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, texels.data());
}

void CGammaBlit::Draw(const CFrontImage& frame, int width, int height) const {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // Whatever drawing states the frame was drawn with must not touch the
    // window.
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glUseProgram(bIdentity ? nCopyProgram : nRampProgram);
    glBindVertexArray(nVertexArray);
    glActiveTexture(GL_TEXTURE0 + FRAME_UNIT);
    glBindSampler(FRAME_UNIT, 0);
    glBindTexture(GL_TEXTURE_2D, frame.Texture());
    glActiveTexture(GL_TEXTURE0 + RAMP_UNIT);
    glBindSampler(RAMP_UNIT, 0);
    glBindTexture(GL_TEXTURE_2D, nRamp);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glActiveTexture(GL_TEXTURE0);
}
