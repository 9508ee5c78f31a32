#pragma once
// The scene stand-in's video player. It decodes nothing and draws nothing:
// a movie is any stream of the main data storage, one frame per byte, so
// that the game's progress arithmetic runs on movies of a known length.

#include "outside/scene/IVideoPlayer.h"

class CVideoPlayer : public CTRefCount<IVideoPlayer> {
public:
    void Draw(IGFX* /*gfx*/) override {}
    void SetRect(const RECT& /*rect*/, int /*mode*/) override {}
    void SetFrame(int frame) override;
    bool Open(const char* movie, int mode, IGFX* gfx, ISFX* sfx) override;
    void Close() override;
    int GetFrameCount() override { return nFrameCount; }

    // 0 before the first frame is set.
    int GetFrame() const { return nFrame; }

private:
    int nFrameCount = 0;
    int nFrame = 0;
};
