#pragma once
// The mission map beside the objectives: a picture drawn as a diamond that
// fills the control, the game's isometric map seen from above. The owner
// hands over the picture and builds the diamond once the control is placed;
// the control then draws it in the direct drawing pass.

#include "ui/IUIContainer.h"

class IGFXTexture;

constexpr int CLASS_ID_UI_OBJ_MAP = 0x10001113;

class __attribute__((visibility("default"))) IUIObjMap : public IUIContainer {
public:
    // The diamond anew from the screen rectangle of this moment; it does
    // not follow the control when it moves later.
    virtual void UpdateMapQuad() = 0;
    // One ordinary reference kept; the previous picture is let go. Without
    // a picture nothing is drawn.
    virtual void SetMapTexture(IGFXTexture* texture) = 0;

protected:
    ~IUIObjMap() = default;
};
