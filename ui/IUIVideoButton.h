#pragma once
// A window that shows a video in its rectangle through the scene module's
// player (outside/scene/IVideoPlayer.h): the file named by its screen file
// plays from the button's first placement on, and the picture is drawn in
// the direct drawing pass. Its own operations reach the player unchanged.

#include "ui/IUIElement.h"

constexpr int CLASS_ID_UI_VIDEO_BUTTON = 0x10001118;

class __attribute__((visibility("default"))) IUIVideoButton : public IUIElement {
public:
    // The player's Pause and Loop, with their answers; 0 without a player.
    virtual int CallVideoPlayer11(int value) = 0;
    virtual int CallVideoPlayer12(int value) = 0;

protected:
    ~IUIVideoButton() = default;
};
