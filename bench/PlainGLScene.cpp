/*
 * Draws the benchmark's scene with bare OpenGL: a background quad, lit boats with depth testing,
 * then windows and a caption over them. Create runs the setup steps in a fixed order, the window
 * and its context first because the GL calls need them, and the stream buffers last because their
 * size comes from the quads and glyphs laid out before. In each frame the screen quads are
 * appended to one shared pair of stream buffers, while the boats come from static buffers filled
 * once. A single shader program serves both, switched by uniforms. A failed setup step leaves its
 * reason in the error string, and the destructor can release a half-made scene.
 */
#include "bench/PlainGLScene.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "bench/GraphicsScene.h"
#include "gfx/engine/MatrixMath.h"
#include "gfx/fonts/FontManager.h"
#include "gfx/meshes/MeshFile.h"
#include "gfx/text/GFXText.h"
#include "gfx/textures/DDSReader.h"
#include "gfx/textures/TextureFormats.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"

namespace {

// The files the texture manager reads at the sample's quality.
constexpr const char* WINDOW_TEXTURE_FILE = "textures\\ui\\window_h.dds";
// The caption's texture coordinates point into this page, so it has to belong to the font that
// LayOutCaption uses.
constexpr const char* CAPTION_PAGE_FILE = "fonts\\medium\\1_h.dds";

// These numbers repeat the layout locations in VERTEX_SHADER; change both together.
constexpr GLuint POSITION_INPUT = 0;
constexpr GLuint COLOUR_INPUT = 1;
constexpr GLuint NORMAL_INPUT = 2;
constexpr GLuint UV_INPUT = 3;

// When lit, the colour is a grey taken from the angle to the light, with faces turned away clamped
// to black, and the colour input is ignored. So the boats' layout needs no colour and the screen
// layout no normal.
constexpr const char* VERTEX_SHADER = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec3 normal;
layout(location = 3) in vec2 uv;
uniform mat4 transform;
uniform bool lit;
uniform vec3 towardsLight;
out vec4 vertexColour;
out vec2 vertexUv;
void main() {
    gl_Position = transform * vec4(position, 1.0);
    vertexColour = lit ? vec4(vec3(max(dot(normal, towardsLight), 0.0)), 1.0) : colour;
    vertexUv = uv;
}
)";

// The engine's text states test alpha against 1 and stay set for the rest
// of the frame, so every draw here tests it too.
constexpr const char* FRAGMENT_SHADER = R"(#version 330 core
uniform sampler2D picture;
uniform bool textured;
in vec4 vertexColour;
in vec2 vertexUv;
out vec4 fragmentColour;
void main() {
    vec4 colour = textured ? texture(picture, vertexUv) * vertexColour : vertexColour;
    if (colour.a < 1.0 / 255.0)
        discard;
    fragmentColour = colour;
}
)";

// Screen pixels, y downwards, to GL's unit square.
constexpr CMatrix4 PIXELS_TO_GL = {{2.0f / SCREEN_WIDTH, 0, 0, -1,   //
                                    0, -2.0f / SCREEN_HEIGHT, 0, 1,  //
                                    0, 0, 1, 0,                      //
                                    0, 0, 0, 1}};
// Direct3D's depth of 0 to 1 to GL's -1 to 1.
constexpr CMatrix4 DEPTH_TO_GL = {{1, 0, 0, 0,   //
                                   0, 1, 0, 0,   //
                                   0, 0, 2, -1,  //
                                   0, 0, 0, 1}};

// The interleaved layout of the boat's vertex buffer. LoadBoat gives GL its stride and offsets by
// sizeof and offsetof, so a new field needs no other change unless the shader reads it.
struct SBoatVertex {
    CVec3 position;
    CVec3 normal;
    CVec2 uv;
};

// With a buffer bound, GL takes its pointer arguments as byte offsets into that buffer.
const void* ByteOffset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Returns 0 on failure, with the compiler's log in the error string; GL gives no real shader that
// name.
GLuint CompileShader(GLenum kind, const char* source, std::string* error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return shader;
    // A longer log is cut to fit, and stays terminated.
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    *error = std::string("the shader does not compile: ") + log;
    glDeleteShader(shader);
    return 0;
}

// Every level of an A8R8G8B8 file, sampled as the engine's default states
// sample: nearest texel of level 0.
bool UploadTexture(IDataStorage* sample, const char* file, GLuint texture, std::string* error) {
    CRefPtr<IDataStream> stream = sample->OpenStream(file, STREAM_ACCESS_READ);
    // The conditions below run left to right: the header is read only from an open stream, and its
    // fields are used only once it has been read.
    SDDSHeader header;
    if (!stream ||
        !ReadDDSHeader(stream.Get(), DEFAULT_MAX_TEXTURE_SIZE, DEFAULT_MAX_TEXTURE_SIZE, &header) ||
        header.formatCode != TEXTURE_CODE_A8R8G8B8 || !DDSLevelsFit(stream.Get(), header)) {
        *error = std::string("cannot read the texture ") + file;
        return false;
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    std::vector<BYTE> texels;
    for (int level = 0; level < header.levels; ++level) {
        // Rows are read tightly packed. With four bytes a texel, each row also meets GL's default
        // unpack alignment of 4.
        const SDDSLevel layout = DDSLevelLayout(header, level);
        texels.resize(layout.rowBytes * static_cast<size_t>(layout.rows));
        if (!ReadDDSLevel(stream.Get(), layout, texels.data(), static_cast<int>(layout.rowBytes))) {
            *error = std::string("cannot read the levels of ") + file;
            return false;
        }
        // Halving stops at 1 on the shorter side: an 8 by 2 texture has levels of 8 by 2, 4 by 1,
        // 2 by 1 and 1 by 1, where a plain shift would give a height of 0. GL_BGRA matches the
        // byte order of A8R8G8B8 in memory.
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, std::max(header.width >> level, 1),
                     std::max(header.height >> level, 1), 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
    }
    // Names the last level supplied, so a file whose levels stop before 1 by 1 still makes a
    // complete texture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, header.levels - 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

void UploadMatrix(GLint uniform, const CMatrix4& matrix) {
    // The matrices are stored row by row with the translation in the last column, so GL is asked
    // to transpose them.
    glUniformMatrix4fv(uniform, 1, GL_TRUE, matrix.m);
}

}  // namespace

std::unique_ptr<CPlainGLScene> CPlainGLScene::Create(IDataStorage* sample, std::string* error) {
    std::unique_ptr<CPlainGLScene> scene(new CPlainGLScene);
    // The chain stops at the first step that fails. The unique_ptr then destroys the partly built
    // scene, and the error string keeps that step's message.
    if (!scene->StartWindow(error) || !scene->BuildProgram(error) || !scene->LoadTextures(sample, error) ||
        !scene->LoadBoat(sample, error) || !scene->LayOutCaption(error))
        return nullptr;
    // Both lists must be filled before MakeStreamBuffers, which counts their quads.
    scene->vBackground = {BackgroundRect()};
    scene->vWindows = WindowRects();
    scene->MakeStreamBuffers();
    // Blending is set once here; DrawFrame relies on it staying on.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The shift binds before the mask, so each channel is cut out as one byte: a colour of
    // 0x336699 gives 51, 102 and 153, thus 0.2, 0.4 and 0.6.
    glClearColor((BACKGROUND_COLOR >> 16 & 0xFF) / 255.0f, (BACKGROUND_COLOR >> 8 & 0xFF) / 255.0f,
                 (BACKGROUND_COLOR & 0xFF) / 255.0f, 1.0f);
    return scene;
}

// Also runs for a scene whose setup failed midway. GL's delete calls ignore the name 0, so objects
// not yet made need no test of their own. The order is GL objects, context, window, then video.
CPlainGLScene::~CPlainGLScene() {
    if (pContext != nullptr) {
        // The deletions act on the current context, which may have become another one since the
        // last frame.
        SDL_GL_MakeCurrent(pWindow, pContext);
        const GLuint buffers[] = {nStreamVertices, nStreamIndices, nBoatVertices, nBoatIndices};
        glDeleteBuffers(static_cast<GLsizei>(std::size(buffers)), buffers);
        const GLuint layouts[] = {nScreenLayout, nBoatLayout};
        glDeleteVertexArrays(static_cast<GLsizei>(std::size(layouts)), layouts);
        const GLuint textures[] = {nWindowTexture, nPageTexture};
        glDeleteTextures(static_cast<GLsizei>(std::size(textures)), textures);
        glDeleteProgram(nProgram);
        SDL_GL_DeleteContext(pContext);
    }
    if (pWindow != nullptr)
        SDL_DestroyWindow(pWindow);
    if (bVideo)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool CPlainGLScene::StartWindow(std::string* error) {
    // SIGINT and SIGTERM keep their own behaviour, as in the engine's layer.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Remembered so that the destructor gives back only a start of the video subsystem that
    // succeeded; SDL counts them.
    bVideo = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (bVideo) {
        // SDL applies these attributes when it creates the window and the context, so they must
        // come first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        pWindow = SDL_CreateWindow("graphics_scene_bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   SCREEN_WIDTH, SCREEN_HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    }
    if (pWindow != nullptr)
        pContext = SDL_GL_CreateContext(pWindow);
    // One test covers all three failures, since without video or a window no context is created.
    if (pContext == nullptr) {
        *error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    // No waiting for the display's refresh, which would otherwise set the frame time.
    SDL_GL_SetSwapInterval(0);
    return true;
}

bool CPlainGLScene::BuildProgram(std::string* error) {
    // If this fails, the fragment shader isn't compiled, so the error string keeps the first
    // message.
    const GLuint vertexShader = CompileShader(GL_VERTEX_SHADER, VERTEX_SHADER, error);
    const GLuint fragmentShader =
        vertexShader != 0 ? CompileShader(GL_FRAGMENT_SHADER, FRAGMENT_SHADER, error) : 0;
    if (fragmentShader == 0) {
        glDeleteShader(vertexShader);
        return false;
    }
    nProgram = glCreateProgram();
    glAttachShader(nProgram, vertexShader);
    glAttachShader(nProgram, fragmentShader);
    glLinkProgram(nProgram);
    // The linked program no longer needs the shader objects. While attached they are only marked
    // for deletion, and they go with the program.
    glDeleteShader(vertexShader);
    glDeleteShader(fragmentShader);
    GLint linked = GL_FALSE;
    glGetProgramiv(nProgram, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        *error = "the shaders do not link";
        return false;
    }
    nTransformUniform = glGetUniformLocation(nProgram, "transform");
    nLitUniform = glGetUniformLocation(nProgram, "lit");
    nTexturedUniform = glGetUniformLocation(nProgram, "textured");
    // glUniform calls write to the program in use, so this comes before the light is set.
    glUseProgram(nProgram);
    const CVec3 light = BoatLight().direction;
    // The light's direction is the way it travels, while the shader wants the way back to it,
    // hence the signs. The value stays with the program, so it is set only once.
    glUniform3f(glGetUniformLocation(nProgram, "towardsLight"), -light.x, -light.y, -light.z);
    return true;
}

bool CPlainGLScene::LoadTextures(IDataStorage* sample, std::string* error) {
    // Both names exist before either upload, so the destructor frees them even when a file fails.
    glGenTextures(1, &nWindowTexture);
    glGenTextures(1, &nPageTexture);
    return UploadTexture(sample, WINDOW_TEXTURE_FILE, nWindowTexture, error) &&
           UploadTexture(sample, CAPTION_PAGE_FILE, nPageTexture, error);
}

// Joins the mesh's parts into one vertex buffer and one index buffer, and keeps each part's index
// range so that DrawBoats can draw it by itself.
bool CPlainGLScene::LoadBoat(IDataStorage* sample, std::string* error) {
    CRefPtr<IDataStream> stream = sample->OpenStream(BOAT_MESH, STREAM_ACCESS_READ);
    SMeshData mesh;
    if (!stream || !ReadMeshFile(stream.Get(), &mesh)) {
        *error = "cannot read the boat";
        return false;
    }
    std::vector<SBoatVertex> vertices;
    std::vector<uint16_t> indices;
    for (const SMeshPartData& part : mesh.parts) {
        if (part.corners.empty() || part.indices.empty())
            continue;
        // Each part numbers its corners from 0. If 100 vertices came before, its index 3 becomes
        // 103 in the joined buffer.
        const size_t base = vertices.size();
        // A corner holds separate indices for position, normal and texture coordinates, whereas GL
        // takes one index a vertex, so each corner is expanded into a full vertex.
        for (const SMeshCorner& corner : part.corners)
            vertices.push_back(
                {part.positions[corner.position], part.normals[corner.normal], part.uvs[corner.uv]});
        // Taken before the part's indices are added, while the size is still the position of its
        // first one.
        vBoatParts.push_back({indices.size(), static_cast<GLsizei>(part.indices.size())});
        for (uint16_t index : part.indices)
            indices.push_back(static_cast<uint16_t>(base + index));
    }
    // 65536 vertices have 65535 as their highest index, the last that 16 bits hold. With more, the
    // casts above would have wrapped, so the mesh is refused before any upload.
    if (vertices.empty() || vertices.size() > 65536) {
        *error = "the boat does not fit one buffer of 16-bit indices";
        return false;
    }
    oBoatBox = mesh.box;
    // Added to the total, since MakeStreamBuffers adds the screen's triangles to the same count.
    nTrianglesPerFrame += BOATS * static_cast<int>(indices.size() / 3);

    glGenVertexArrays(1, &nBoatLayout);
    // Bound before the buffers, because the vertex array records the index buffer binding and the
    // attribute pointers made from here on. DrawBoats then has only this to bind.
    glBindVertexArray(nBoatLayout);
    glGenBuffers(1, &nBoatVertices);
    glBindBuffer(GL_ARRAY_BUFFER, nBoatVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SBoatVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &nBoatIndices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, nBoatIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(POSITION_INPUT);
    glVertexAttribPointer(POSITION_INPUT, 3, GL_FLOAT, GL_FALSE, sizeof(SBoatVertex),
                          ByteOffset(offsetof(SBoatVertex, position)));
    glEnableVertexAttribArray(NORMAL_INPUT);
    glVertexAttribPointer(NORMAL_INPUT, 3, GL_FLOAT, GL_FALSE, sizeof(SBoatVertex),
                          ByteOffset(offsetof(SBoatVertex, normal)));
    glEnableVertexAttribArray(UV_INPUT);
    glVertexAttribPointer(UV_INPUT, 2, GL_FLOAT, GL_FALSE, sizeof(SBoatVertex),
                          ByteOffset(offsetof(SBoatVertex, uv)));
    return true;
}

// Builds the glyph quads once. The font manager and text objects last only for this call;
// DrawFrame uses just the vertices and indices left in oCaption.
bool CPlainGLScene::LayOutCaption(std::string* error) {
    // The layout alone: the font's page is read above, without a texture manager.
    CRefPtr<CFontManager> fonts = new CFontManager;
    fonts->Init();
    CRefPtr<CGFXText> text = new CGFXText;
    CRefPtr<CCaptionText> caption = new CCaptionText;
    text->SetText(caption);
    text->SetFont(fonts->GetFont(CAPTION_FONT));
    text->SetColor(CAPTION_COLOR);
    const RECT rect = CaptionRect();
    text->SetWidth(static_cast<int>(rect.right - rect.left));
    text->BuildGeometry(CAPTION_FLAGS, rect, static_cast<float>(rect.top), 0, CAPTION_SPECULAR, oCaption);
    // Without this test the scene would be timed with its caption silently absent.
    if (oCaption.Empty()) {
        *error = "the caption lays out no characters";
        return false;
    }
    return true;
}

void CPlainGLScene::MakeStreamBuffers() {
    // Counts what one frame streams. One background, three windows and ten glyphs, say, make 14
    // quads and 28 triangles. The buffers hold just that, so anything more drawn through
    // DrawStream must be counted here too.
    const size_t quads =
        vBackground.size() + vWindows.size() + oCaption.vertices.size() / GLYPH_QUAD_VERTICES;
    nTrianglesPerFrame += static_cast<int>(2 * quads);
    nStreamVertexBytes = static_cast<GLsizeiptr>(quads * GLYPH_QUAD_VERTICES * sizeof(SScreenVertex));
    nStreamIndexBytes = static_cast<GLsizeiptr>(quads * GLYPH_QUAD_INDICES * sizeof(uint16_t));
    glGenVertexArrays(1, &nScreenLayout);
    glBindVertexArray(nScreenLayout);
    glGenBuffers(1, &nStreamVertices);
    glBindBuffer(GL_ARRAY_BUFFER, nStreamVertices);
    // No data yet: this only sets the size, and DrawStream fills the buffer piece by piece.
    glBufferData(GL_ARRAY_BUFFER, nStreamVertexBytes, nullptr, GL_STREAM_DRAW);
    glGenBuffers(1, &nStreamIndices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, nStreamIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, nStreamIndexBytes, nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(POSITION_INPUT);
    // Reads three floats from x on, so y and z have to follow it directly in SScreenVertex.
    glVertexAttribPointer(POSITION_INPUT, 3, GL_FLOAT, GL_FALSE, sizeof(SScreenVertex),
                          ByteOffset(offsetof(SScreenVertex, x)));
    // D3DCOLOR's bytes are blue, green, red, alpha.
    glEnableVertexAttribArray(COLOUR_INPUT);
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(COLOUR_INPUT, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SScreenVertex),
                          ByteOffset(offsetof(SScreenVertex, diffuse)));
    glEnableVertexAttribArray(UV_INPUT);
    glVertexAttribPointer(UV_INPUT, 2, GL_FLOAT, GL_FALSE, sizeof(SScreenVertex),
                          ByteOffset(offsetof(SScreenVertex, u)));
}

// Returns null when the frame drew without a GL error, otherwise a short message.
const char* CPlainGLScene::DrawFrame() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glUseProgram(nProgram);
    // A fresh stream every frame, as the engine's temporary buffers start over.
    glBindVertexArray(nScreenLayout);
    // The vertex array brings back the index buffer but not the array buffer binding, which the
    // next call writes through.
    glBindBuffer(GL_ARRAY_BUFFER, nStreamVertices);
    // Passing null gives the buffer new storage, so the driver need not wait for draws that still
    // read the last frame's contents.
    glBufferData(GL_ARRAY_BUFFER, nStreamVertexBytes, nullptr, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, nStreamIndexBytes, nullptr, GL_STREAM_DRAW);
    // Goes with the new storage: without it, this frame's first write would land beyond what the
    // last one filled.
    nStreamVertexEnd = nStreamIndexEnd = 0;

    // With the test off GL writes no depth either, so the background can't hide the boats.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUniform1i(nLitUniform, GL_FALSE);
    glUniform1i(nTexturedUniform, GL_TRUE);
    // Maps x from 0 to SCREEN_WIDTH onto -1 to 1, and y from 0 at the top to SCREEN_HEIGHT at the
    // bottom onto 1 to -1.
    UploadMatrix(nTransformUniform, PIXELS_TO_GL);
    DrawScreenQuads(vBackground, nWindowTexture);

    DrawBoats();

    // DrawBoats leaves depth testing, culling, lighting and its own transform set, so the screen
    // state is set again in full.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUniform1i(nLitUniform, GL_FALSE);
    glUniform1i(nTexturedUniform, GL_TRUE);
    UploadMatrix(nTransformUniform, PIXELS_TO_GL);
    // Without a depth test, later draws cover earlier ones: the windows over the boats, then the
    // caption over the windows.
    DrawScreenQuads(vWindows, nWindowTexture);
    DrawStream(oCaption.vertices, oCaption.indices, nPageTexture);

    // SDL's offscreen windows are EGL pbuffers, whose swap flushes nothing:
    // the frame is rasterised here, within the frame, as the engine's present
    // has its frame rasterised before copying it.
    glFlush();
    SDL_GL_SwapWindow(pWindow);
    return glGetError() == GL_NO_ERROR ? nullptr : "a GL error";
}

// Turns the rectangles into quads in member vectors, which keep their capacity from frame to
// frame, and streams them in one draw.
void CPlainGLScene::DrawScreenQuads(const std::vector<SDrawRect>& rects, GLuint texture) {
    vQuadVertices.clear();
    vQuadIndices.clear();
    for (const SDrawRect& rect : rects) {
        // The corners run clockwise from the top left, and both triangles share the diagonal from
        // corner 0 to corner 2. The second rectangle starts at vertex 4, so its indices are 4, 5,
        // 6, 4, 6, 7.
        const auto first = static_cast<uint16_t>(vQuadVertices.size());
        vQuadVertices.push_back({rect.left, rect.top, rect.z, rect.diffuse, rect.specular, rect.u1, rect.v1});
        vQuadVertices.push_back(
            {rect.right, rect.top, rect.z, rect.diffuse, rect.specular, rect.u2, rect.v1});
        vQuadVertices.push_back(
            {rect.right, rect.bottom, rect.z, rect.diffuse, rect.specular, rect.u2, rect.v2});
        vQuadVertices.push_back(
            {rect.left, rect.bottom, rect.z, rect.diffuse, rect.specular, rect.u1, rect.v2});
        for (uint16_t corner : {0, 1, 2, 0, 2, 3})
            vQuadIndices.push_back(static_cast<uint16_t>(first + corner));
    }
    DrawStream(vQuadVertices, vQuadIndices, texture);
}

// Appends a batch behind those already streamed this frame and draws only that batch.
void CPlainGLScene::DrawStream(const std::vector<SScreenVertex>& vertices,
                               const std::vector<uint16_t>& indices, GLuint texture) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // The index upload below goes to the index buffer recorded in this vertex array.
    glBindVertexArray(nScreenLayout);
    glBindBuffer(GL_ARRAY_BUFFER, nStreamVertices);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(nStreamVertexEnd * sizeof(SScreenVertex)),
                    static_cast<GLsizeiptr>(vertices.size() * sizeof(SScreenVertex)), vertices.data());
    // A batch counts its vertices from 0, but they land at nStreamVertexEnd: after one quad of
    // four vertices, index 2 becomes 6. The indices have 16 bits, so a frame's streamed vertices
    // must not exceed 65536.
    vShiftedIndices.clear();
    for (uint16_t index : indices)
        vShiftedIndices.push_back(static_cast<uint16_t>(nStreamVertexEnd + index));
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(nStreamIndexEnd * sizeof(uint16_t)),
                    static_cast<GLsizeiptr>(vShiftedIndices.size() * sizeof(uint16_t)),
                    vShiftedIndices.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_SHORT,
                   ByteOffset(nStreamIndexEnd * sizeof(uint16_t)));
    // Moved only after the draw, as the shift and both offsets above use the old ends.
    nStreamVertexEnd += vertices.size();
    nStreamIndexEnd += indices.size();
}

void CPlainGLScene::DrawBoats() {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The engine's default culling keeps the faces that run clockwise in GL's
    // unit square: the outside of the boat.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glUniform1i(nLitUniform, GL_TRUE);
    // The boats show only their lit grey, so no texture has to be bound for them.
    glUniform1i(nTexturedUniform, GL_FALSE);
    glBindVertexArray(nBoatLayout);
    // The same for all boats, so worked out once. The rightmost matrix acts first: world, view,
    // projection, then the depth change, which takes a depth of 0 to -1, 0.5 to 0 and 1 to 1.
    const CMatrix4 camera = Multiply(DEPTH_TO_GL, Multiply(BoatProjection(oBoatBox), BoatView(oBoatBox)));
    for (int boat = 0; boat < BOATS; ++boat) {
        UploadMatrix(nTransformUniform, Multiply(camera, BoatWorld(oBoatBox, boat)));
        // The parts share one vertex buffer and one transform, so only the index range changes
        // between these draws.
        for (const SPartRange& part : vBoatParts)
            glDrawElements(GL_TRIANGLES, part.indexCount, GL_UNSIGNED_SHORT,
                           ByteOffset(part.firstIndex * sizeof(uint16_t)));
    }
}
