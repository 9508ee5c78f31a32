#pragma once
// The bench's scene drawn by plain OpenGL, as a small program of its own
// would draw it: its own SDL window with a 3.3 core context, one shader, the
// boat's vertices in static buffers, and the rectangles' and the caption's
// vertices written into one stream buffer every frame, one glDrawElements per
// draw the engine makes. The vertices are the engine's: the rectangles of
// GraphicsScene.h, the caption's quads as our text layout places them, and
// the boat as the mesh reader reads it. Setting up reads the sample's files;
// nothing of the engine draws.

#include <epoxy/gl.h>

#include <memory>
#include <string>
#include <vector>

#include "gfx/IGFX.h"
#include "gfx/IGFXMesh.h"
#include "gfx/text/GlyphQuads.h"

class IDataStorage;
struct SDL_Window;

class CPlainGLScene {
public:
    // Null, with what failed in `error`, when SDL, the context, the shader or
    // a sample file fails.
    static std::unique_ptr<CPlainGLScene> Create(IDataStorage* sample, std::string* error);
    ~CPlainGLScene();
    CPlainGLScene(const CPlainGLScene&) = delete;
    CPlainGLScene& operator=(const CPlainGLScene&) = delete;

    // Null, or what went wrong in GL while the frame was drawn.
    const char* DrawFrame();
    int GetTrianglesPerFrame() const { return nTrianglesPerFrame; }

private:
    // One part of the boat: its indices in the static index buffer,
    // numbering the static vertex buffer from its start.
    struct SPartRange {
        size_t firstIndex;
        GLsizei indexCount;
    };

    CPlainGLScene() = default;
    bool StartWindow(std::string* error);
    bool BuildProgram(std::string* error);
    bool LoadTextures(IDataStorage* sample, std::string* error);
    bool LoadBoat(IDataStorage* sample, std::string* error);
    bool LayOutCaption(std::string* error);
    void MakeStreamBuffers();

    void DrawScreenQuads(const std::vector<SDrawRect>& rects, GLuint texture);
    // Appends the vertices and the indices, which number them from 0, to the
    // frame's stream buffers and draws them.
    void DrawStream(const std::vector<SScreenVertex>& vertices, const std::vector<uint16_t>& indices,
                    GLuint texture);
    void DrawBoats();

    bool bVideo = false;
    SDL_Window* pWindow = nullptr;
    void* pContext = nullptr;
    GLuint nProgram = 0;
    GLint nTransformUniform = -1;
    GLint nLitUniform = -1;
    GLint nTexturedUniform = -1;
    GLuint nWindowTexture = 0;
    GLuint nPageTexture = 0;
    GLuint nScreenLayout = 0;
    GLuint nStreamVertices = 0;
    GLuint nStreamIndices = 0;
    GLuint nBoatLayout = 0;
    GLuint nBoatVertices = 0;
    GLuint nBoatIndices = 0;
    GLsizeiptr nStreamVertexBytes = 0;
    GLsizeiptr nStreamIndexBytes = 0;
    // Where this frame's next vertices and indices go, in elements.
    size_t nStreamVertexEnd = 0;
    size_t nStreamIndexEnd = 0;
    std::vector<SPartRange> vBoatParts;
    SBoundingBox oBoatBox = {};
    std::vector<SDrawRect> vBackground;
    std::vector<SDrawRect> vWindows;
    SGlyphLists oCaption;
    // The frame's rectangles, rebuilt every frame as the engine builds them.
    std::vector<SScreenVertex> vQuadVertices;
    std::vector<uint16_t> vQuadIndices;
    // A draw's indices moved on to where its vertices went in the stream.
    std::vector<uint16_t> vShiftedIndices;
    int nTrianglesPerFrame = 0;
};
