// The mini-map under the mouse: a press or a drag with the left button
// moves the camera to the point and keeps the cursor on the map until the
// button is released; a right click tells the input module the world point.

#include <cstdint>

#include "base/KavioBinding.h"
#include "base/TileConstants.h"
#include "game/shell/IGameTimer.h"
#include "gfx/IGFX.h"
#include "outside/input/IInput.h"
#include "outside/scene/ICamera.h"
#include "outside/scene/ICursor.h"
#include "ui/controls/minimap/UIMiniMap.h"
#include "ui/window/InputCodes.h"
#include "ui/window/SaturatedInt.h"

namespace {

// From this pause reason on, the player may not move the camera.
constexpr int FIRST_LOCKING_PAUSE = 100;

constexpr uint32_t POINT_FLAG = 0x80000000;
constexpr uint32_t POINT_X_MASK = 0x7FFF;
// The world y loses its lowest bit to make room.
constexpr uint32_t POINT_Y_MASK = 0x7FFE;
constexpr int POINT_Y_SHIFT = 15;

}  // namespace

bool CUIMiniMap::IsInside(const CVec2* point) {
    return point != nullptr && IsMapActive() && IsOnMap(ScreenToMap(*point));
}

bool CUIMiniMap::OnButtonDown(const CVec2* point, int /*buttons*/) {
    if (!IsMapActive() || point == nullptr)
        return true;
    TakeControlWidth();
    if (auto* cursor = FindSingleton<ICursor>(SINGLETON_CURSOR))
        cursor->SetScreenRect(SaturatedInt(oScreenRect.x1), SaturatedInt(oScreenRect.y1),
                              SaturatedInt(oScreenRect.x2), SaturatedInt(oScreenRect.y2));
    auto* timer = FindSingleton<IGameTimer>(SINGLETON_GAME_TIMER);
    if (timer != nullptr && timer->GetPauseReason() >= FIRST_LOCKING_PAUSE)
        return true;
    MoveCamera(point);
    return true;
}

void CUIMiniMap::MoveCamera(const CVec2* point) {
    auto* camera = FindSingleton<ICamera>(SINGLETON_CAMERA);
    if (camera == nullptr)
        return;
    const CVec2 map = ScreenToMap(*point);
    SCameraPosition position = {};
    camera->GetPosition(&position);
    position.x = fMapCellSize * map.x;
    position.y = fMapCellSize * map.y;
    camera->SetPosition(position);
}

bool CUIMiniMap::OnMouseMove(const CVec2* point, int buttons) {
    if ((buttons & LEFT_BUTTON) != 0)
        OnButtonDown(point, buttons);
    return true;
}

bool CUIMiniMap::OnButtonUp(const CVec2* /*point*/, int /*buttons*/) {
    if (!IsMapActive())
        return true;
    auto* gfx = FindSingleton<IGFX>(SINGLETON_GFX);
    auto* cursor = FindSingleton<ICursor>(SINGLETON_CURSOR);
    RECT screen = {};
    if (gfx != nullptr && cursor != nullptr && gfx->GetScreenRect(&screen) != nullptr)
        cursor->SetScreenRect(0, 0, screen.right - screen.left, screen.bottom - screen.top);
    return true;
}

bool CUIMiniMap::OnRightButtonUp(const CVec2* point, int buttons) {
    if (!IsMapActive() || point == nullptr)
        return true;
    const CVec2 map = ScreenToMap(*point);
    auto* input = FindSingleton<IInput>(SINGLETON_INPUT);
    if (IsOnMap(map) && input != nullptr) {
        const auto x = static_cast<uint32_t>(SaturatedInt(fMapCellSize * map.x));
        const auto y = static_cast<uint32_t>(SaturatedInt(fMapCellSize * map.y));
        const uint32_t packed = POINT_FLAG | (y & POINT_Y_MASK) << POINT_Y_SHIFT | (x & POINT_X_MASK);
        input->PostMessage(UI_MINI_MAP_POINT_MESSAGE, static_cast<int>(packed));
    }
    return CSimpleWindow::OnRightButtonUp(point, buttons);
}
