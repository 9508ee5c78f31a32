#pragma once
// A movie played frame by frame into the graphics engine: the progress screen
// and the movie screen open one, move it to the frame they have reached and
// draw it. The scene module creates players by class identifier; each holds
// no reference to the engines it is given.

#include "base/RefCount.h"
#include "platform/win32/Types.h"

class IGFX;
class ISFX;

constexpr int CLASS_ID_VIDEO_PLAYER = 0x1006000F;

class IVideoPlayer : public IRefCount {
public:
    // Draws the current frame into the output rectangle.
    virtual void Draw(IGFX* gfx) = 0;
    // The screen rectangle the frames fill; the game passes 0 as the mode.
    virtual void SetRect(const RECT& rect, int mode) = 0;
    // Frames count from 1; a frame outside the movie is ignored.
    virtual void SetFrame(int frame) = 0;
    // The game passes 1 as the mode. False when the movie cannot be read; the
    // player then has no frames.
    virtual bool Open(const char* movie, int mode, IGFX* gfx, ISFX* sfx) = 0;
    virtual void Close() = 0;
    // 0 without an open movie.
    virtual int GetFrameCount() = 0;

protected:
    ~IVideoPlayer() = default;
};
