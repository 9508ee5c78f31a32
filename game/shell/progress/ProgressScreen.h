#pragma once
// The progress screen: while a long operation runs, the main loop is still,
// so each step draws a frame of the stage's movie straight through the
// graphics engine, with a caption over it. The steps lead to the frame limit,
// a share of the movie's frames; the movie never runs backwards.
//
// "movies\progress\progress.xml" of the main data storage holds, under each
// stage's name, the movies to choose from with their captions.

#include <string>

#include "game/shell/IMovieProgressHook.h"
#include "gfx/IGFX.h"
#include "gfx/IGFXText.h"
#include "outside/scene/IVideoPlayer.h"

constexpr int CLASS_ID_PROGRESS_SCREEN = 0x1001012C;

// A movie of the stage file with its caption. The corners are shares of the
// screen rectangle.
struct SProgressMovie {
    std::string MovieName;
    std::string TextSource;
    float TextTopX = 0;
    float TextTopY = 0;
    float TextBottomX = 0;
    float TextBottomY = 0;
    int TextAlign = 0;
    int TextColor = 0;
    int FontSize = 1;
};

class CProgressScreen : public CTRefCount<IMovieProgressHook> {
public:
    // A count below 1 counts as 1; a fraction outside 0 to 1 is held to it.
    void SetNumSteps(int steps, float fraction) override;
    void Step() override;
    void ApplyFont() override;
    void SetStep(int step) override;
    int GetStep() override { return nCurrentStep; }

    void Stop() override;
    void Init(const std::string& movie) override;
    void Start(int stage) override;

private:
    void SetCaption(const SProgressMovie& movie);
    void Draw();
    void DrawCaption(const RECT& screen);

    int nSteps = 0;
    int nCurrentStep = 0;
    int nFrameCount = 0;
    int nLastFrame = 0;
    int nFrameLimit = 0;
    CRefPtr<IGFX> pGFX;
    CRefPtr<IVideoPlayer> pPlayer;
    CRefPtr<IGFXText> pCaption;
    D3DCOLOR nCaptionColor = 0;
    float fCaptionLeft = 0;
    float fCaptionTop = 0;
    float fCaptionRight = 0;
    float fCaptionBottom = 0;
    int nCaptionAlign = 0;
    int nFontCode = 1;
};
