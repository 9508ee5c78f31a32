/*
 * Shows the progress of a long operation as frames of a movie picked at random for the stage.
 * Start reads the stage file, then Init opens the movie and SetCaption prepares the text;
 * SetNumSteps fixes how steps map to frames, and Step or SetStep moves on and draws. The player
 * pointer is the sign that there is something to show: Init keeps it only when the engine was
 * found and the movie opened. Without it the steps are still counted, but nothing is drawn. Stop
 * closes the movie and brings the cursor back.
 */
#include "game/shell/progress/ProgressScreen.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "base/KavioBinding.h"
#include "base/ObjectFactory.h"
#include "base/Random.h"
#include "game/shell/ITextManager.h"
#include "gfx/IFontManager.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IDataTree.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/serial/ValueForms.h"
#include "outside/scene/ICursor.h"
#include "platform/com/ComError.h"
#include "sfx/ISFX.h"

namespace {

constexpr const char* STAGE_FILE = "movies\\progress\\progress.xml";
constexpr const char* MOVIE_FOLDER = "movies\\progress\\";

constexpr DWORD CLEAR_TARGET_DEPTH_STENCIL = 7;
constexpr int RENDER_STATE_PRESET_TEXT = 3;
constexpr D3DCOLOR SHADOW_COLOR = 0xFF000000;
constexpr int SHADOW_OFFSET = 2;

// These are the chunk names in the stage file, so they must match it letter for letter. A stage
// without a case of its own uses the movies under "Load".
const char* StageName(int stage) {
    switch (stage) {
        case PROGRESS_STAGE_MAP_GEN:
            return "MapGen";
        case PROGRESS_STAGE_NEW_MISSION:
            return "NewMission";
        case PROGRESS_STAGE_MINIMAP:
            return "Minimap";
        case PROGRESS_STAGE_ENCYCLOPEDIA_LOAD:
            return "EncyclopediaLoad";
        case PROGRESS_STAGE_CONNECTING:
            return "Connecting";
        default:
            return "Load";
    }
}

const char* FontName(int fontCode) {
    switch (fontCode) {
        case 0:
            return "fonts\\small";
        case 1:
            return "fonts\\medium";
        default:
            return "fonts\\large";
    }
}

// The text-drawing flags of a record's alignment: left, centred, right.
int AlignmentFlags(int textAlign) {
    switch (textAlign) {
        case 0:
            return 1;
        case 1:
            return 4;
        default:
            return 2;
    }
}

// A corner that is not in the file keeps its zeros. FinishChunk belongs only to a chunk that was
// opened, hence the early return.
void SerializeCorner(IDataTree* tree, const char* name, float& x, float& y) {
    if (tree->StartChunk(name) != 1)
        return;
    SerializeChunk(tree, "x", x);
    SerializeChunk(tree, "y", y);
    tree->FinishChunk();
}

void SerializeMovie(IDataTree* tree, SProgressMovie& movie) {
    SerializeChunk(tree, "MovieName", movie.MovieName);
    SerializeChunk(tree, "TextSource", movie.TextSource);
    SerializeCorner(tree, "TextTop", movie.TextTopX, movie.TextTopY);
    SerializeCorner(tree, "TextBottom", movie.TextBottomX, movie.TextBottomY);
    SerializeChunk(tree, "TextAlign", movie.TextAlign);
    SerializeChunk(tree, "TextColor", movie.TextColor);
    SerializeChunk(tree, "FontSize", movie.FontSize);
}

// The stage's movies; none when the stage file is missing or is not XML.
std::vector<SProgressMovie> ReadStageMovies(const char* stageName) {
    std::vector<SProgressMovie> movies;
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    CRefPtr<IDataStream> stream =
        storage != nullptr ? storage->OpenStream(STAGE_FILE, STREAM_ACCESS_READ) : nullptr;
    if (!stream)
        return movies;
    CRefPtr<IDataTree> tree = GetKavioBinding().pSLS->CreateDataTreeXML(stream, DTM_READ, "base");
    // A tree over a document that did not parse throws at its first chunk.
    try {
        if (!tree || !tree->StartContainerChunk(stageName))
            return movies;
        // A negative count would turn into a huge size in the cast, so it is held to 0 first.
        movies.resize(static_cast<size_t>(std::max(tree->CountContainerElements(stageName), 0)));
        for (size_t i = 0; i < movies.size(); ++i) {
            if (!tree->StartContainerElement(static_cast<int>(i)))
                continue;
            tree->StartChunk("");
            SerializeMovie(tree, movies[i]);
        }
        tree->FinishContainerChunk();
    } catch (const _com_error&) {
        // The list already has its full size when an element throws, so it is emptied to keep
        // half-read records from being chosen.
        movies.clear();
    }
    return movies;
}

RECT ScreenRect(IGFX* gfx) {
    RECT screen{};
    gfx->GetScreenRect(&screen);
    return screen;
}

void ShowCursor(bool show) {
    if (auto* cursor = FindSingleton<ICursor>(SINGLETON_CURSOR))
        cursor->Show(show);
}

}  // namespace

void CProgressScreen::Start(int stage) {
    const std::vector<SProgressMovie> movies = ReadStageMovies(StageName(stage));
    if (movies.empty())
        return;
    // Every movie of the stage is a choice, the last one included.
    const size_t choice = movies.size() == 1 ? 0 : static_cast<size_t>(GetRandom()) % movies.size();
    Init(MOVIE_FOLDER + movies[choice].MovieName);
    SetCaption(movies[choice]);
}

void CProgressScreen::Init(const std::string& movie) {
    pGFX = FindSingleton<IGFX>(SINGLETON_GFX);
    pPlayer = CreateCommonObject<IVideoPlayer>(CLASS_ID_VIDEO_PLAYER);
    nFrameCount = 0;
    nLastFrame = 0;
    // Without an engine to draw with or a movie to draw there is nothing to
    // show, as when the stage has no movie.
    if (!pGFX || !pPlayer || !pPlayer->Open(movie.c_str(), 1, pGFX, FindSingleton<ISFX>(SINGLETON_SFX))) {
        pPlayer = nullptr;
        return;
    }
    nFrameCount = std::max(pPlayer->GetFrameCount(), 0);
    pPlayer->SetRect(ScreenRect(pGFX), 0);
    // Reached only with an open movie, so a stage that has nothing to show leaves the cursor as it
    // was.
    ShowCursor(false);
}

void CProgressScreen::SetCaption(const SProgressMovie& movie) {
    auto* texts = FindSingleton<ITextManager>(SINGLETON_TEXT_MANAGER);
    IText* text = texts != nullptr ? texts->GetString(movie.TextSource.c_str()) : nullptr;
    // With no text this also drops the caption of an earlier movie, and Draw then shows the frames
    // alone.
    pCaption = text != nullptr ? CreateCommonObject<IGFXText>(CLASS_ID_GFX_TEXT) : nullptr;
    if (!pCaption)
        return;
    pCaption->SetText(text);
    nFontCode = movie.FontSize;
    ApplyFont();
    nCaptionColor = static_cast<D3DCOLOR>(movie.TextColor);
    fCaptionLeft = movie.TextTopX;
    fCaptionTop = movie.TextTopY;
    fCaptionRight = movie.TextBottomX;
    fCaptionBottom = movie.TextBottomY;
    nCaptionAlign = AlignmentFlags(movie.TextAlign);
}

// Looks the font up again from the stored code, so it can be called at any time to renew the
// caption's font.
void CProgressScreen::ApplyFont() {
    if (!pCaption)
        return;
    auto* fonts = FindSingleton<IFontManager>(SINGLETON_FONT_MANAGER);
    pCaption->SetFont(fonts != nullptr ? fonts->GetFont(FontName(nFontCode)) : nullptr);
}

void CProgressScreen::SetNumSteps(int steps, float fraction) {
    // With no movie there are no frames to share out, but the step count is still set so that
    // GetStep has a sensible answer.
    if (nFrameCount == 0) {
        nSteps = std::max(steps, 1);
        nCurrentStep = 1;
        return;
    }
    // A limit past the movie's end would ask the player for frames it lacks.
    nFrameLimit = static_cast<int>(static_cast<float>(nFrameCount) * std::clamp(fraction, 0.0F, 1.0F));
    // Has to be read before nSteps is overwritten below.
    const bool first = nSteps == 0;
    // A count of 0 would divide the frames by nothing.
    nSteps = std::max(steps, 1);
    if (first)
        nCurrentStep = 1;
    else
        // The progress already shown is kept.
        nCurrentStep = static_cast<int>(static_cast<int64_t>(nLastFrame) * nSteps / nFrameCount);
}

void CProgressScreen::Step() {
    // Calls beyond the announced count stay on the last step.
    if (nCurrentStep != nSteps)
        ++nCurrentStep;
    Draw();
}

void CProgressScreen::SetStep(int step) {
    // The lower bound is applied last, so the step is at least 1 whatever is passed. A step may go
    // back, but the picture does not.
    nCurrentStep = std::max(std::min(step, nSteps), 1);
    Draw();
}

void CProgressScreen::Draw() {
    // Before any step count there is no progress to show.
    if (!pPlayer || nSteps < 1 || nFrameLimit < 1)
        return;
    // Whole numbers, so that a step that reaches a frame exactly shows it.
    const int64_t reached = static_cast<int64_t>(nCurrentStep) * nFrameLimit / nSteps + 1;
    // With a limit of 100 and 10 steps, step 1 shows frame 11 and step 5 frame 51; step 10 reaches
    // 101 and is held to 100.
    const int frame = static_cast<int>(std::clamp<int64_t>(reached, 1, nFrameLimit));
    // Steps that do not reach a new frame cost no drawing: with 1000 steps and a limit of 100,
    // steps 1 to 9 all give frame 1, and step 10 gives frame 2.
    if (frame <= nLastFrame)
        return;
    nLastFrame = frame;
    pPlayer->SetFrame(frame);
    pGFX->Clear(0, nullptr, CLEAR_TARGET_DEPTH_STENCIL, 0, 1.0F, 0);
    // The scene, the 2D mode and the depth mode are closed in the reverse order of opening, so
    // nothing may return between here and Present. The engine needs no test of its own, since a
    // player is kept only when there is one.
    pGFX->BeginScene();
    pGFX->Begin2D();
    pGFX->SetDepthMode(0, 0);
    pPlayer->Draw(pGFX);
    if (pCaption)
        DrawCaption(ScreenRect(pGFX));
    pGFX->SetDepthMode(1, 0);
    pGFX->End2D();
    pGFX->EndScene();
    pGFX->Present();
}

void CProgressScreen::DrawCaption(const RECT& screen) {
    const float width = static_cast<float>(screen.right - screen.left);
    const float height = static_cast<float>(screen.bottom - screen.top);
    RECT rect{};
    // The shares are scaled to the screen and cut to whole pixels: on a 1024 by 768 screen at the
    // origin, a left of 0.25 gives 256 and a top of 0.75 gives 576.
    rect.left = screen.left + static_cast<LONG>(width * fCaptionLeft);
    rect.top = screen.top + static_cast<LONG>(height * fCaptionTop);
    rect.right = screen.left + static_cast<LONG>(width * fCaptionRight);
    rect.bottom = screen.top + static_cast<LONG>(height * fCaptionBottom);
    pGFX->ApplyRenderStatePreset(RENDER_STATE_PRESET_TEXT);
    // One text object is drawn twice, so its colour is set before each pass. The shadow goes first
    // and the caption covers it; its rectangle is moved to the right only.
    RECT shadow = rect;
    shadow.left += SHADOW_OFFSET;
    shadow.right += SHADOW_OFFSET;
    pCaption->SetColor(SHADOW_COLOR);
    pGFX->DrawText(pCaption, shadow, SHADOW_OFFSET, nCaptionAlign);
    pCaption->SetColor(nCaptionColor);
    pGFX->DrawText(pCaption, rect, 0, nCaptionAlign);
}

void CProgressScreen::Stop() {
    if (pPlayer)
        pPlayer->Close();
    // Done even when no movie was opened, so the cursor is shown after every Stop.
    ShowCursor(true);
}
