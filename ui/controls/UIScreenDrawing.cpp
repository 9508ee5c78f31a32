// What a screen does each frame besides its children: it gathers the chat
// lines of the other players and lets them go when their time is up, hands
// the mouse wheel to the hovered child, and draws those lines and the chat
// line being typed straight with the graphics engine, late in the frame.

#include <cstdint>
#include <string>
#include <vector>

#include "base/GlobalVar.h"
#include "base/KavioBinding.h"
#include "game/shell/IText.h"
#include "game/shell/ITextManager.h"
#include "gfx/IGFX.h"
#include "kavio/IConsoleBuffer.h"
#include "kavio/ISingleton.h"
#include "outside/scene/ICursor.h"
#include "outside/scene/IScene.h"
#include "outside/screens/IUIVisitor.h"
#include "ui/IUIScreen.h"
#include "ui/controls/UIScreen.h"
#include "ui/window/RenderStatePresets.h"
#include "ui/window/SaturatedInt.h"

namespace {

// The console buffer's channel that the other players' lines arrive on.
constexpr int CHAT_CHANNEL = 4;
// Screen pixels below the screen's top edge; the chat line takes the top row.
constexpr int ACKNOWLEDGMENTS_DROP = 30;
constexpr int ACKNOWLEDGMENT_PITCH = 20;
constexpr DWORD CHAT_LINE_COLOR = 0xFFFFFFFF;
constexpr const char* LABEL_TO_EVERYONE = "Textes\\UI\\Mission\\toAll";
constexpr const char* LABEL_TO_ALLIES = "Textes\\UI\\Mission\\toAllies";

// Whom the open chat line goes to, as the player last chose.
std::wstring ChatLabel() {
    const char* name = GetGlobalVarInt("bMessagesToEveryone", 0) != 0 ? LABEL_TO_EVERYONE : LABEL_TO_ALLIES;
    auto* texts = FindSingleton<ITextManager>(SINGLETON_TEXT_MANAGER);
    IText* label = texts != nullptr ? texts->GetText(name) : nullptr;
    const wchar_t* text = label != nullptr ? label->GetText() : nullptr;
    return text != nullptr ? text : L"";
}

}  // namespace

bool CUIScreen::Update(const unsigned* time) {
    // Without a time no line can be dated or expired; the children still
    // hear of the frame as the container tells them.
    if (time == nullptr)
        return CMultipleWindow::Update(time);
    TakeAcknowledgments(*time);
    TurnMouseWheel();
    return CMultipleWindow::Update(time);
}

void CUIScreen::TakeAcknowledgments(unsigned now) {
    if (auto* buffer = FindSingleton<IConsoleBuffer>(SINGLETON_CONSOLE_BUFFER)) {
        auto color =
            static_cast<uint32_t>(GetGlobalVarInt(CHAT_COLOR_VAR, static_cast<int>(DEFAULT_CHAT_COLOR)));
        while (const wchar_t* line = buffer->ReadW(CHAT_CHANNEL, &color)) {
            SAcknowledgment& arrived = vAcknowledgments.emplace_back();
            arrived.text = line;
            arrived.color = color;
            arrived.time = now;
        }
    }
    // Unsigned like the game shell's clock: a line that arrived just before
    // its end wraps round and goes at once.
    const auto lifetime = static_cast<unsigned>(GetAcknowledgmentLifetime());
    std::erase_if(vAcknowledgments,
                  [&](const SAcknowledgment& shown) { return shown.time + lifetime < now; });
}

void CUIScreen::TurnMouseWheel() {
    if (!pMouseWheel)
        return;
    // Every screen holds the one wheel; only the screen the player works in
    // may take its turns, or a screen behind it would swallow them.
    auto* scene = FindSingleton<IScene>(SINGLETON_SCENE);
    IUIScreen* self = dynamic_cast<IUIScreen*>(this);
    if (scene == nullptr || self == nullptr || scene->GetCurrentScreen() != self)
        return;
    const float value = CRefPtr<IInputAxis>(pMouseWheel)->GetValue();
    if (value == 0)
        return;
    CVec2 position = {};
    if (auto* cursor = FindSingleton<ICursor>(SINGLETON_CURSOR))
        cursor->GetPosition(&position);
    CMultipleWindow::OnMouseWheel(&position, nMouseButtons, value);
}

void CUIScreen::Visit(IUIVisitor* visitor) {
    CMultipleWindow::Visit(visitor);
    // The console covers the top of the screen where the lines would go.
    if (visitor != nullptr && !IsConsoleShown())
        visitor->DrawLater(GetElement());
}

void CUIScreen::Draw(IGFX* gfx) {
    if (gfx == nullptr || IsConsoleShown())
        return;
    gfx->ApplyRenderStatePreset(TEXT_RENDER_STATE_PRESET);
    const int top = SaturatedInt(oScreenRect.y1);
    // Wide enough to step down from a damaged save's far-off top edge.
    int64_t y = static_cast<int64_t>(top) + ACKNOWLEDGMENTS_DROP;
    for (const SAcknowledgment& shown : vAcknowledgments) {
        gfx->DrawStringW(shown.text.c_str(), 0, SaturatedInt(static_cast<double>(y)), shown.color);
        y += ACKNOWLEDGMENT_PITCH;
    }
    if (!bChatOpen)
        return;
    const std::wstring line = ChatLabel() + sChatText;
    gfx->DrawStringW(line.c_str(), 0, top, CHAT_LINE_COLOR);
}
