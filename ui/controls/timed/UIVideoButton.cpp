/*
 * Hands the window's updating, placing and drawing over to a video player. The player has to exist
 * before OpenVideo can do anything, and Reposition gives it the rectangle before opening the
 * video.
 */
#include "ui/controls/timed/UIVideoButton.h"

#include "base/KavioBinding.h"
#include "gfx/IGFX.h"
#include "outside/screens/IUIVisitor.h"
#include "sfx/ISFX.h"
#include "ui/window/SaturatedInt.h"

namespace {

constexpr int PLAYER_OPEN_MODE = 1;
constexpr int PLAYER_RECT_MODE = 0;
constexpr int PLAYER_UPDATE_FLAGS = 0;

}  // namespace

void CUIVideoButton::CreatePlayer() {
    // The scene module makes the class; its type is known to that module
    // alone, so the identifier vouches for it.
    pPlayer = CreateCommonObject<IVideoPlayer>(CLASS_ID_VIDEO_PLAYER);
    // Set only on a player made here; one read from a saved game does not pass through this
    // method.
    if (pPlayer)
        pPlayer->SetMode(PLAYER_MODE_TIMED);
}

void CUIVideoButton::OpenVideo() {
    if (!pPlayer)
        return;
    const std::string file = sBinkFile + VIDEO_EXTENSION;
    pPlayer->Open(file.c_str(), PLAYER_OPEN_MODE, FindSingleton<IGFX>(SINGLETON_GFX),
                  FindSingleton<ISFX>(SINGLETON_SFX));
}

bool CUIVideoButton::Update(const unsigned* time) {
    return pPlayer ? pPlayer->Update(time, PLAYER_UPDATE_FLAGS) : false;
}

void CUIVideoButton::Reposition(const CTRect<float>* parent) {
    // The base class goes first, as the player's rectangle is taken from oScreenRect.
    CSimpleWindow::Reposition(parent);
    if (!pPlayer)
        return;
    // Saturated, so that a coordinate beyond the range of int still gives a valid whole number.
    const RECT rect = {SaturatedInt(oScreenRect.x1), SaturatedInt(oScreenRect.y1),
                       SaturatedInt(oScreenRect.x2), SaturatedInt(oScreenRect.y2)};
    pPlayer->SetRect(rect, PLAYER_RECT_MODE);
    OpenVideo();
}

void CUIVideoButton::Draw(IGFX* gfx) {
    if (pPlayer)
        pPlayer->Draw(gfx);
}

void CUIVideoButton::Visit(IUIVisitor* visitor) {
    // Only queued here: the player draws with the IGFX that Draw receives, not through the
    // visitor.
    if (visitor != nullptr)
        visitor->DrawLater(GetElement());
}

int CUIVideoButton::CallVideoPlayer11(int value) { return pPlayer ? pPlayer->Pause(value) : 0; }

int CUIVideoButton::CallVideoPlayer12(int value) { return pPlayer ? pPlayer->Loop(value) : 0; }
