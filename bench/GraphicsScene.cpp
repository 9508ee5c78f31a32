/*
 * Supplies the fixed contents of a test scene, a background, a grid of translucent windows, a
 * caption and a grid of boats, and counts the GL draw calls made while it is drawn. The boats'
 * projection and world matrices derive their spacing from the mesh's bounding box, so they and the
 * view must be given the same box. The counter swaps libepoxy's process-wide function pointers for
 * its own and puts them back when it is destroyed.
 */
#include "bench/GraphicsScene.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

#include "base/KavioBinding.h"
#include "base/ObjectFactory.h"
#include "gfx/fonts/Font.h"
#include "gfx/meshes/GeometryMesh.h"
#include "gfx/textures/Texture.h"
#include "kavio/ISaveLoadSystem.h"

namespace {

constexpr int CAPTION_LENGTH = 200;
constexpr const wchar_t* CAPTION_SENTENCE =
    L"The convoy crosses the river at dawn while the engineers hold the bridge; scouts report boats "
    L"along the eastern bank, and the depot waits for fuel and orders. ";

constexpr int WINDOW_COLUMNS = 8;
constexpr float WINDOW_WIDTH = 112.0f;
constexpr float WINDOW_HEIGHT = 72.0f;
constexpr float WINDOW_MARGIN = 16.0f;
constexpr float WINDOW_GAP = 14.0f;
// Translucent, so that the boats show through where windows cover them.
constexpr D3DCOLOR WINDOW_TINTS[] = {0xC0FFFFFF, 0xC0E0F0FF, 0xC0FFE8D0, 0xC0D8FFD8};

constexpr LONG CAPTION_LEFT = 32;
constexpr LONG CAPTION_TOP = 660;
constexpr LONG CAPTION_BOTTOM = 760;

// As the program sets it: the depth spread a little beyond twice the screen's height.
constexpr float PIXEL_PROJECTION_DEPTH = 8192.0f;

constexpr int BOAT_COLUMNS = 4;
constexpr int BOAT_ROWS = BOATS / BOAT_COLUMNS;
// Between neighbouring boats' centres, in boat sizes.
constexpr float BOAT_SPACING_ACROSS = 1.25f;
constexpr float BOAT_SPACING_UP = 1.5f;
constexpr float CAMERA_DISTANCE = 10.0f;

struct SBoatSpacing {
    float across;
    float up;
};

// A box with half sizes y 2 and z 1 gives 5 across (4 * 1.25) and 3 up (2 * 1.5).
SBoatSpacing BoatSpacing(const SBoundingBox& box) {
    return {2 * box.halfSize.y * BOAT_SPACING_ACROSS, 2 * box.halfSize.z * BOAT_SPACING_UP};
}

// Copies of the process's GL draw entry points: GL's own, which the counting
// entries call, and what libepoxy held before, given back at the end.
struct SDrawEntries {
    PFNGLDRAWARRAYSPROC arrays;
    PFNGLDRAWELEMENTSPROC elements;
    PFNGLDRAWELEMENTSBASEVERTEXPROC elementsBaseVertex;
};
// At namespace scope because the counting lambdas must be captureless to become plain function
// pointers. The tables are shared, so only one counter may live at a time.
SDrawEntries glEntries = {};
SDrawEntries epoxyEntries = {};

}  // namespace

void UseHeadlessDefaults() {
    // The last argument 0 keeps a value already in the environment. Call this before SDL starts
    // its video, which reads the driver name then.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "0", 0);
}

void AddGraphicsClasses() {
    static const bool added = [] {
        static CBasicObjectFactory classes;
        classes.RegisterType<CTexture>(CLASS_ID_TEXTURE);
        classes.RegisterType<CFont>(CLASS_ID_FONT);
        classes.RegisterType<CGeometryMesh>(CLASS_ID_GEOMETRY_MESH);
        GetKavioBinding().pSLS->AddFactory(&classes);
        return true;
    }();
    (void)added;
}

CCaptionText::CCaptionText() {
    std::wstring caption;
    // The sentence is shorter than the caption, so it is repeated and then cut to exactly 200
    // characters.
    while (caption.size() < CAPTION_LENGTH)
        caption += CAPTION_SENTENCE;
    caption.resize(CAPTION_LENGTH);
    SetText(caption.c_str());
}

SDrawRect BackgroundRect() { return {0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0, 1, 1, 0xFFFFFFFF, 0, 0.0f}; }

std::vector<SDrawRect> WindowRects() {
    std::vector<SDrawRect> rects;
    for (int i = 0; i < WINDOWS; ++i) {
        // Index 9 is column 1, row 1: left 16 + 126 = 142, top 16 + 86 = 102, with the second
        // tint.
        const float left =
            WINDOW_MARGIN + static_cast<float>(i % WINDOW_COLUMNS) * (WINDOW_WIDTH + WINDOW_GAP);
        const float top =
            WINDOW_MARGIN + static_cast<float>(i / WINDOW_COLUMNS) * (WINDOW_HEIGHT + WINDOW_GAP);
        const D3DCOLOR tint = WINDOW_TINTS[static_cast<size_t>(i) % std::size(WINDOW_TINTS)];
        rects.push_back({left, top, left + WINDOW_WIDTH, top + WINDOW_HEIGHT, 0, 0, 1, 1, tint, 0, 0});
    }
    return rects;
}

RECT CaptionRect() { return {CAPTION_LEFT, CAPTION_TOP, SCREEN_WIDTH - CAPTION_LEFT, CAPTION_BOTTOM}; }

CMatrix4 PixelProjection() {
    CMatrix4 projection = {};
    projection.m[0] = 2.0f / SCREEN_WIDTH;
    projection.m[5] = 2.0f / SCREEN_HEIGHT;
    // Used for both scale and offset, so depth comes out as -(z + 1) / (2 * height + 8191): z of
    // -1 gives 0, and z of -(2 * height + 8192) gives 1.
    const float depth = -1.0f / (2.0f * SCREEN_HEIGHT + PIXEL_PROJECTION_DEPTH - 1.0f);
    projection.m[10] = depth;
    projection.m[11] = depth;
    projection.m[15] = 1.0f;
    return projection;
}

// Looks along world +x, with world y to the right and z up. The box's centre lands on the axis at
// depth 10.
CMatrix4 BoatView(const SBoundingBox& box) {
    const CVec3& centre = box.center;
    return {{0, 1, 0, -centre.y,                   //
             0, 0, 1, -centre.z,                   //
             1, 0, 0, CAMERA_DISTANCE - centre.x,  //
             0, 0, 0, 1}};
}

CMatrix4 BoatProjection(const SBoundingBox& box) {
    const SBoatSpacing spacing = BoatSpacing(box);
    const float aspect = static_cast<float>(SCREEN_HEIGHT) / SCREEN_WIDTH;
    // The wider of two needs: the columns' own width, and the width at which the screen's shape
    // leaves room for the rows. With an aspect of 0.75, rows 30 high need 40.
    const float width = std::max(BOAT_COLUMNS * spacing.across, BOAT_ROWS * spacing.up / aspect);
    // Depths 0 to 20 map to 0 to 1, which puts the boats' centres at 0.5.
    const float depth = 2 * CAMERA_DISTANCE;
    return {{2 / width, 0, 0, 0,             //
             0, 2 / (width * aspect), 0, 0,  //
             0, 0, 1 / depth, 0,             //
             0, 0, 0, 1}};
}

CMatrix4 BoatWorld(const SBoundingBox& box, int boat) {
    const SBoatSpacing spacing = BoatSpacing(box);
    // Centres the grid on the origin: columns 0 to 3 lie at -1.5, -0.5, 0.5 and 1.5 spacings. Rows
    // count upwards from the bottom.
    const float y = (static_cast<float>(boat % BOAT_COLUMNS) - (BOAT_COLUMNS - 1) / 2.0f) * spacing.across;
    const float z = (static_cast<float>(boat / BOAT_COLUMNS) - (BOAT_ROWS - 1) / 2.0f) * spacing.up;
    return {{1, 0, 0, 0,  //
             0, 1, 0, y,  //
             0, 0, 1, z,  //
             0, 0, 0, 1}};
}

SDirectionalLight BoatLight() {
    // Forward onto the sterns the camera sees, from above and the left.
    return {.diffuse = {1, 1, 1, 1}, .specular = {}, .ambient = {}, .direction = {0.8f, 0.36f, -0.48f}};
}

SMaterial BoatMaterial() {
    return {.diffuse = {1, 1, 1, 1}, .ambient = {1, 0, 0, 0}, .specular = {}, .emissive = {}, .power = 0};
}

CGLDrawCounter::CGLDrawCounter() {
    // Needs a current GL context. The counting entries call these addresses, not libepoxy's saved
    // pointers, because those may still be resolvers that overwrite the global pointer on first
    // use and so would remove the counter.
    glEntries = {
        reinterpret_cast<PFNGLDRAWARRAYSPROC>(SDL_GL_GetProcAddress("glDrawArrays")),
        reinterpret_cast<PFNGLDRAWELEMENTSPROC>(SDL_GL_GetProcAddress("glDrawElements")),
        reinterpret_cast<PFNGLDRAWELEMENTSBASEVERTEXPROC>(SDL_GL_GetProcAddress("glDrawElementsBaseVertex"))};
    // With an entry point missing, nothing is replaced and bCounting is not set.
    if (glEntries.arrays == nullptr || glEntries.elements == nullptr ||
        glEntries.elementsBaseVertex == nullptr)
        return;
    nDraws = 0;
    epoxyEntries = {epoxy_glDrawArrays, epoxy_glDrawElements, epoxy_glDrawElementsBaseVertex};
    epoxy_glDrawArrays = [](GLenum mode, GLint first, GLsizei count) {
        ++nDraws;
        glEntries.arrays(mode, first, count);
    };
    epoxy_glDrawElements = [](GLenum mode, GLsizei count, GLenum type, const void* indices) {
        ++nDraws;
        glEntries.elements(mode, count, type, indices);
    };
    epoxy_glDrawElementsBaseVertex = [](GLenum mode, GLsizei count, GLenum type, const void* indices,
                                        GLint baseVertex) {
        ++nDraws;
        glEntries.elementsBaseVertex(mode, count, type, indices, baseVertex);
    };
    bCounting = true;
}

CGLDrawCounter::~CGLDrawCounter() {
    // Without this check a counter that never installed itself would write back entries it had not
    // saved.
    if (!bCounting)
        return;
    epoxy_glDrawArrays = epoxyEntries.arrays;
    epoxy_glDrawElements = epoxyEntries.elements;
    epoxy_glDrawElementsBaseVertex = epoxyEntries.elementsBaseVertex;
}
