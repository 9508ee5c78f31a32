#pragma once
// A movie played into the graphics engine. Two kinds of caller drive it:
// the progress screen and the movie screen move it to the frame they have
// reached and draw it (frame mode, the default); a video button of the
// interface module switches it to timed mode once, then hands it its screen
// rectangle and the movie, advances it with the time every frame and draws
// it in the direct drawing pass. The scene module creates players by class
// identifier; each holds no reference to the engines it is given. Callers in
// other modules reach the operations by their place in this order, so it is
// fixed: after IRefCount's five, Update is the sixth.

#include "base/RefCount.h"
#include "platform/win32/Types.h"

class IGFX;
class ISFX;

constexpr int CLASS_ID_VIDEO_PLAYER = 0x1006000F;

// SetMode: frames shown are those SetFrame names; or frames follow the
// times Update is given, from the first Update after Open.
constexpr int PLAYER_MODE_FRAMES = 0;
constexpr int PLAYER_MODE_TIMED = 1;

class IVideoPlayer : public IRefCount {
public:
    // In timed mode, moves to the frame the time has reached; `flags` is not
    // used. True when another frame is shown now; always false in frame mode,
    // without a movie, and for a null time.
    virtual bool Update(const unsigned* time, int flags) = 0;
    // Draws the current frame into the output rectangle.
    virtual void Draw(IGFX* gfx) = 0;
    // Frames count from 1; a frame outside the movie is ignored.
    virtual void SetFrame(int frame) = 0;
    virtual void Close() = 0;
    // The screen rectangle the frames fill; callers pass 0 as the mode.
    virtual void SetRect(const RECT& rect, int mode) = 0;
    // PLAYER_MODE_FRAMES or PLAYER_MODE_TIMED; other values are ignored.
    virtual void SetMode(int mode) = 0;
    // The two operations that a video button passes through unchanged share
    // one form: a switch in, its previous setting (1 or 0) out.
    // Not 0 holds timed playing where it is; 0 lets it run on.
    virtual int Pause(int pause) = 0;
    // Not 0 (the default) starts timed playing again from the first frame
    // after the last; 0 stays on the last frame.
    virtual int Loop(int loop) = 0;
    // 0 without an open movie.
    virtual int GetFrameCount() = 0;
    // Callers pass 1 as the mode. False when the movie cannot be read; the
    // player then has no frames. Timed playing starts anew at the first frame.
    virtual bool Open(const char* movie, int mode, IGFX* gfx, ISFX* sfx) = 0;

protected:
    ~IVideoPlayer() = default;
};
