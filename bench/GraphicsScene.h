#pragma once
// The scene both sides of graphics_scene_bench draw every frame at 1024 x 768,
// as a screen of the game would: the sample's window texture over the whole
// screen, sixteen of the sample's boats under a directional light, forty
// windows and a caption of 200 characters in the sample's medium font. The
// engine draws it through IGFX; the plain side draws the same vertices with
// the same textures in as many GL draws. Both read the sample's archive,
// mounted as the main data storage, and count their GL draws the same way.

#include <cstdint>
#include <vector>

#include "game/shell/text/TextResource.h"
#include "gfx/IGFX.h"
#include "gfx/IGFXMesh.h"

constexpr int SCREEN_WIDTH = 1024;
constexpr int SCREEN_HEIGHT = 768;
constexpr int BOATS = 16;
constexpr int WINDOWS = 40;
constexpr const char* WINDOW_TEXTURE = "textures\\ui\\window";
constexpr const char* CAPTION_FONT = "fonts\\medium";
constexpr const char* BOAT_MESH = "models\\boat";
// The texture manager's quality whose files the sample holds.
constexpr int SAMPLE_TEXTURE_QUALITY = 3;
constexpr D3DCOLOR BACKGROUND_COLOR = 0xFF203040;
constexpr D3DCOLOR CAPTION_COLOR = 0xFFFFF0C0;
// What the engine gives every glyph as its specular colour: none.
constexpr D3DCOLOR CAPTION_SPECULAR = 0xFF000000;
constexpr int CAPTION_FLAGS = 1;

// SDL's offscreen driver, and llvmpipe rasterising on the calling thread so
// that one thread does each side's whole work, unless the environment
// already chooses.
void UseHeadlessDefaults();

// The texture, font and mesh classes in the save/load system's factory, so
// that the managers can create them; once per process.
void AddGraphicsClasses();

// The caption's text, held as the text manager holds a string.
class CCaptionText : public CTTextResource<ITextString> {
public:
    CCaptionText();
    bool Load(int /*flag*/) override { return true; }
    int Serialize(IStructureSaver* /*saver*/) override { return 0; }
};

SDrawRect BackgroundRect();
std::vector<SDrawRect> WindowRects();
RECT CaptionRect();

// The program's projection for 2D drawing: screen pixels to the unit square.
CMatrix4 PixelProjection();
// The boats, seen from behind with an orthographic camera: the screen's x is
// the world's y and its y the world's z, four boats across and four up.
CMatrix4 BoatView(const SBoundingBox& box);
CMatrix4 BoatProjection(const SBoundingBox& box);
CMatrix4 BoatWorld(const SBoundingBox& box, int boat);
SDirectionalLight BoatLight();
SMaterial BoatMaterial();

// Every GL draw of the process while it lives: libepoxy calls each entry
// point through a pointer of its own, which the counter points at itself and
// gives back at the end. Made with a context current; one at a time.
class CGLDrawCounter {
public:
    CGLDrawCounter();
    ~CGLDrawCounter();
    CGLDrawCounter(const CGLDrawCounter&) = delete;
    CGLDrawCounter& operator=(const CGLDrawCounter&) = delete;

    // False when GL did not name one of the draw entry points; nothing is counted then.
    bool IsCounting() const { return bCounting; }
    int64_t Draws() const { return nDraws; }

private:
    bool bCounting = false;
    static inline int64_t nDraws = 0;
};
