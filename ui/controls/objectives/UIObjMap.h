#pragma once
// The mission map's window: the picture, and the diamond's four corners and
// two triangles in the form the graphics engine draws, built by
// UpdateMapQuad from the screen rectangle. Visit queues the window for the
// direct drawing pass; Draw hands the diamond to the engine's temporary
// buffers. Screen files and saved games keep only the container's form:
// the owner hands over the picture and builds the diamond again.

#include <cstdint>
#include <vector>

#include "base/RefCount.h"
#include "gfx/IGFX.h"
#include "ui/window/MultipleWindow.h"

class IGFXTexture;

class CUIObjMap : public CMultipleWindow {
public:
    CUIObjMap() = default;
    CUIObjMap& operator=(CUIObjMap&&) = default;
    ~CUIObjMap() override = default;

    // Nothing unless visible; the window's look, the request to be drawn
    // directly, then the children.
    void Visit(IUIVisitor* visitor) override;
    // Nothing without a picture; the picture is set for the diamond even
    // when no diamond was built.
    void Draw(IGFX* gfx) override;

    void UpdateMapQuad();
    void SetMapTexture(IGFXTexture* texture) { pMapTexture = texture; }

protected:
    CRefPtr<IGFXTexture> pMapTexture;
    std::vector<SScreenVertex> vVertices;
    std::vector<uint16_t> vIndices;
};
