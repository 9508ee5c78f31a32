// What any program of this kind pays to start: an SDL window with an OpenGL
// 3.3 core context through libepoxy and an OpenAL device, as the game opens
// them, then as many frames as the game ran, each cleared and drawn as the
// game's intro draws (coloured bands from a texture over a bar that grows)
// and presented, one read back of the last frame and an orderly exit. The
// start-up benchmark runs it beside the game.
//
//     startup_plain <frames>

#include <AL/al.h>
#include <AL/alc.h>
#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// The game's own window and sound settings when nothing else is asked for.
constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int SOUND_FREQUENCY = 44100;

// The intro movie's picture size, and the bands it is drawn in.
constexpr int PICTURE_SIDE = 256;
constexpr int BANDS = 8;

constexpr const char* VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
out vec2 vertexUv;
void main() {
    gl_Position = vec4(position, 0.0, 1.0);
    vertexUv = uv;
}
)";

constexpr const char* FRAGMENT_SHADER = R"(#version 330 core
uniform sampler2D picture;
uniform vec4 tint;
in vec2 vertexUv;
out vec4 fragmentColour;
void main() {
    fragmentColour = texture(picture, vertexUv) * tint;
}
)";

GLuint CompileProgram() {
    const GLuint program = glCreateProgram();
    for (const auto& [kind, source] :
         {std::pair{GL_VERTEX_SHADER, VERTEX_SHADER}, {GL_FRAGMENT_SHADER, FRAGMENT_SHADER}}) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    return program;
}

// A picture of bands, as the intro's movie frame.
GLuint MakePicture() {
    std::vector<unsigned char> texels(static_cast<size_t>(PICTURE_SIDE) * PICTURE_SIDE * 4);
    for (size_t texel = 0; texel < texels.size() / 4; ++texel) {
        const auto band =
            static_cast<unsigned char>(texel / PICTURE_SIDE * BANDS / PICTURE_SIDE * 255 / BANDS);
        texels[texel * 4 + 0] = band;
        texels[texel * 4 + 1] = static_cast<unsigned char>(255 - band);
        texels[texel * 4 + 2] = 128;
        texels[texel * 4 + 3] = 255;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, PICTURE_SIDE, PICTURE_SIDE, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

// Two quads: the picture over the upper screen, the bar below it, whose
// right edge is `done` of the way across.
void DrawFrame(GLuint program, GLuint buffer, float done) {
    const float right = -0.9f + 1.8f * done;
    const float vertices[] = {-1,    1,     0, 0, 1,     1,     1, 0, -1,    -0.6f, 0, 1, 1,     -0.6f, 1, 1,
                              -0.9f, -0.7f, 0, 0, right, -0.7f, 1, 0, -0.9f, -0.9f, 0, 1, right, -0.9f, 1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof vertices, vertices, GL_STREAM_DRAW);
    glUseProgram(program);
    const GLint tint = glGetUniformLocation(program, "tint");
    glUniform4f(tint, 1, 1, 1, 1);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glUniform4f(tint, 0.2f, 0.8f, 0.2f, 1);
    glDrawArrays(GL_TRIANGLE_STRIP, 4, 4);
}

struct SSound {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
};

SSound OpenSound() {
    SSound sound;
    sound.device = alcOpenDevice(nullptr);
    const ALCint attributes[] = {ALC_FREQUENCY, SOUND_FREQUENCY, 0};
    sound.context = sound.device != nullptr ? alcCreateContext(sound.device, attributes) : nullptr;
    if (sound.context != nullptr)
        alcMakeContextCurrent(sound.context);
    return sound;
}

void CloseSound(const SSound& sound) {
    alcMakeContextCurrent(nullptr);
    if (sound.context != nullptr)
        alcDestroyContext(sound.context);
    if (sound.device != nullptr)
        alcCloseDevice(sound.device);
}

}  // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 1;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (frames < 1 || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "startup_plain: no video (%s)\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, SCREEN_WIDTH,
                                          SCREEN_HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "startup_plain: no OpenGL context (%s)\n", SDL_GetError());
        return 1;
    }
    const SSound sound = OpenSound();
    const GLuint program = CompileProgram();
    const GLuint picture = MakePicture();
    GLuint vertexArray = 0;
    GLuint buffer = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    constexpr GLsizei STRIDE = 4 * sizeof(float);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, STRIDE, nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, STRIDE, reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    for (int frame = 0; frame < frames; ++frame) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawFrame(program, buffer, static_cast<float>(frame + 1) / static_cast<float>(frames));
        SDL_GL_SwapWindow(window);
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT * 4);
    glReadPixels(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteTextures(1, &picture);
    glDeleteProgram(program);
    CloseSound(sound);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return sound.context != nullptr ? 0 : 1;
}
