// The console on the screen: drawn late, straight with the graphics engine,
// the command line at the bottom, the history above it up to the screen's
// top, and the blinking cursor in the command line.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/shell/IText.h"
#include "gfx/IGFX.h"
#include "gfx/IGFXText.h"
#include "outside/screens/IUIVisitor.h"
#include "ui/console/UIConsole.h"
#include "ui/window/RenderStatePresets.h"
#include "ui/window/SaturatedInt.h"

namespace {

constexpr DWORD COMMAND_LINE_COLOR = 0xFFFFFFFF;
// Tells that newer lines lie scrolled out below the view.
constexpr DWORD SCROLLED_MARK_COLOR = 0xFFFF0000;
constexpr int SCROLLED_MARK_LENGTH = 103;
constexpr wchar_t SCROLLED_MARK_CHARACTER = L'^';
constexpr wchar_t PROMPT[] = L">>";
// Screen pixels, whatever the window's own left edge.
constexpr int PROMPT_X = 20;
constexpr int COMMAND_LINE_X = 40;
constexpr int HISTORY_X = 20;
// The command line's baseline above the window's bottom edge.
constexpr int COMMAND_LINE_RISE = 40;
constexpr float CONSOLE_CURSOR_WIDTH = 2;
constexpr DWORD CURSOR_SPECULAR = 0xFF000000;

// The history from line `newest` back to the oldest, a line pitch apart
// upwards from `y`, while the lines stay on the screen.
void DrawHistory(IGFX* gfx, const CUIConsole::CLines& lines, int newest, int64_t y) {
    for (int line = std::min(newest, static_cast<int>(lines.size()) - 1); line >= 0 && y >= 0; --line) {
        const CUIConsole::SColorString& shown = lines[static_cast<size_t>(line)];
        gfx->DrawStringW(shown.String.c_str(), HISTORY_X, static_cast<int>(y), shown.Color);
        y -= CUIConsole::LINE_PITCH;
    }
}

struct SCursorMeasure {
    float before;
    int lineHeight;
};

// Measured with the state's text object, which is then left empty: the
// console never shows it. Nothing without a text object.
std::optional<SCursorMeasure> MeasureCursor(CWindowState* state, const std::wstring& line, int position) {
    IGFXText* measure = state != nullptr ? state->text.Get() : nullptr;
    IText* text = measure != nullptr ? measure->GetText() : nullptr;
    if (text == nullptr)
        return std::nullopt;
    text->SetText(line.c_str());
    const float before = measure->GetTextWidth(position);
    text->SetText(L"");
    return SCursorMeasure{before, measure->GetLineHeight()};
}

}  // namespace

void CUIConsole::Draw(IGFX* gfx) {
    if (gfx == nullptr || (!IsVisible() && !bAnimating))
        return;
    // Wide enough to step up from a damaged save's far-off bottom edge.
    int64_t y = SaturatedInt(static_cast<double>(oScreenRect.y2) - COMMAND_LINE_RISE);
    gfx->ApplyRenderStatePreset(TEXT_RENDER_STATE_PRESET);
    gfx->DrawStringW(PROMPT, PROMPT_X, static_cast<int>(y), COMMAND_LINE_COLOR);
    gfx->DrawStringW(sInput.c_str(), COMMAND_LINE_X, static_cast<int>(y), COMMAND_LINE_COLOR);
    if (nBeginString != 0) {
        y -= LINE_PITCH;
        const std::wstring mark(SCROLLED_MARK_LENGTH, SCROLLED_MARK_CHARACTER);
        gfx->DrawStringW(mark.c_str(), HISTORY_X, static_cast<int>(y), SCROLLED_MARK_COLOR);
    }
    DrawHistory(gfx, vConsoleStrings, static_cast<int>(vConsoleStrings.size()) - 1 - nBeginString,
                y - LINE_PITCH);
    if (!bShowCursor)
        return;
    const auto measured = MeasureCursor(FindState(nCurrentState), sInput, nCursorPosition);
    if (!measured)
        return;
    const float left = oScreenRect.x1 + oTextPos.x + measured->before - 1 + COMMAND_LINE_X;
    if (!(left < oScreenRect.x2 - 1))
        return;
    float top = oScreenRect.y2 - COMMAND_LINE_RISE;
    float bottom = top + static_cast<float>(measured->lineHeight);
    if (bBoundFlag) {
        top = std::max(top, oBoundRect.y1);
        bottom = std::min(bottom, oBoundRect.y2);
    }
    // Clipped away whole: turned upside down it would show outside the bounds.
    if (!(top < bottom))
        return;
    const SDrawRect cursor = {
        left, top, left + CONSOLE_CURSOR_WIDTH, bottom, 0, 0, 0, 0, nTextColor, CURSOR_SPECULAR, 0};
    gfx->SetTexture(0, nullptr);
    gfx->DrawRects(&cursor, 1, true);
}

void CUIConsole::Visit(IUIVisitor* visitor) {
    CSimpleWindow::Visit(visitor);
    if (visitor != nullptr)
        visitor->DrawLater(GetElement());
}
