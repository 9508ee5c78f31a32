// A container's messages: queued, then each taken off in turn and either
// told to the input module, passed up, executed as a command on a child
// named by its element identifier, or offered to the children. A message
// sent to the container while it handles one joins the queue and is handled
// by the call under way, which answers for it, while the pass is within its
// bound; past it the message waits for the next step.

#include "base/KavioBinding.h"
#include "gfx/IGFX.h"
#include "outside/input/IInput.h"
#include "outside/scene/ICursor.h"
#include "ui/window/MultipleWindow.h"

namespace {

// A child's state change from the element that stands for the whole
// screen tells the input module to drop what it holds.
constexpr int32_t INPUT_RESET_SENDER = 31416;
constexpr int32_t INPUT_RESET = 0x40007AB8;

constexpr int BLINK_DURATION_MASK = 0xFFFF;
constexpr int BLINK_COLOR_SHIFT = 16;

void PostToInput(int code, int param) {
    if (auto* input = FindSingleton<IInput>(SINGLETON_INPUT))
        input->PostMessage(code, param);
}

}  // namespace

int CMultipleWindow::ProcessMessage(SUIMessage* message) {
    if (message == nullptr)
        return 0;
    vMessageQueue.push_back(*message);
    // Sent while a message is handled: the call under way takes it.
    if (bHandlingMessages)
        return 0;
    return RunMessagePass() ? 1 : 0;
}

void CMultipleWindow::ContinueMessages() {
    if (!bHandlingMessages)
        RunMessagePass();
}

bool CMultipleWindow::RunMessagePass() {
    bHandlingMessages = true;
    bool handled = false;
    for (size_t pass = 0; pass < MAX_MESSAGES_PER_PASS && !vMessageQueue.empty(); ++pass) {
        const SUIMessage next = vMessageQueue.front();
        vMessageQueue.pop_front();
        handled = HandleMessage(next) || handled;
    }
    bHandlingMessages = false;
    bPassCut = !vMessageQueue.empty();
    return handled;
}

bool CMultipleWindow::HandleMessage(SUIMessage message) {
    if (message.code == UI_NOTIFY_STATE_CHANGED && message.param1 == INPUT_RESET_SENDER) {
        PostToInput(INPUT_RESET, 0);
        return false;
    }
    if ((message.code & UI_MESSAGE_PASS_UP) != 0) {
        if (IUIContainer* parent = GetParent()) {
            CRefPtr<IUIContainer>(parent)->ProcessMessage(&message);
            return true;
        }
        return PassUpFromRoot(&message);
    }
    bool handled = false;
    if (ExecuteCommand(message, handled))
        return handled;
    if (OfferToScript(message))
        return true;
    if ((message.code & MESSAGE_TO_PARENT) != 0) {
        if (IUIContainer* parent = GetParent())
            CRefPtr<IUIContainer>(parent)->ProcessMessage(&message);
        return true;
    }
    if ((message.code & MESSAGE_FROM_CHILD) != 0)
        return false;
    for (const auto& child : ChildrenNow()) {
        if (child->ProcessMessage(&message) != 0)
            return true;
    }
    return false;
}

void CMultipleWindow::QueueMessage(const SUIMessage& message) { vMessageQueue.push_back(message); }

bool CMultipleWindow::PassUpFromRoot(SUIMessage* /*message*/) { return false; }

bool CMultipleWindow::ExecuteCommand(const SUIMessage& message, bool& handled) {
    handled = true;
    const int32_t value = message.param2;
    switch (message.code) {
        case COMMAND_SET_MODAL:
        case COMMAND_END_MODAL:
        case COMMAND_BEGIN_MODAL:
            bModalFlag = message.code == COMMAND_SET_MODAL ? value != 0 : message.code == COMMAND_BEGIN_MODAL;
            ResetPointer();
            return true;
        case COMMAND_SET_STATE:
        case COMMAND_NEXT_STATE:
        case COMMAND_SET_STATE_QUIETLY:
        case COMMAND_SHOW:
        case COMMAND_ENABLE:
        case COMMAND_BLINK:
        case COMMAND_HIDE:
        case COMMAND_SHOW_NORMAL:
        case COMMAND_ACTIVATE:
        case COMMAND_DEACTIVATE:
            break;
        default:
            return false;
    }
    const CRefPtr<IUIElement> child = GetChild(message.param1);
    if (!child) {
        // Only the showing commands count when nobody was there to show.
        handled = message.code != COMMAND_SHOW && message.code != COMMAND_HIDE &&
                  message.code != COMMAND_SHOW_NORMAL;
        return true;
    }
    switch (message.code) {
        case COMMAND_SET_STATE:
            child->SetState(value, true);
            break;
        case COMMAND_NEXT_STATE:
            child->SetState(child->GetCurrentState() + 1, true);
            break;
        case COMMAND_SET_STATE_QUIETLY:
            child->SetState(value, false);
            break;
        case COMMAND_SHOW:
            child->ShowWindow(value);
            break;
        case COMMAND_ENABLE:
            child->SetActive(value != 0);
            break;
        case COMMAND_BLINK:
            if (auto* window = dynamic_cast<CSimpleWindow*>(child.Get()))
                window->StartBlink(static_cast<unsigned>(value & BLINK_DURATION_MASK),
                                   (value >> BLINK_COLOR_SHIFT) & BLINK_DURATION_MASK);
            break;
        case COMMAND_HIDE:
            child->ShowWindow(VISIBLE_HIDDEN);
            break;
        case COMMAND_SHOW_NORMAL:
            child->ShowWindow(1);
            break;
        case COMMAND_ACTIVATE:
            child->SetActive(true);
            break;
        default:
            child->SetActive(false);
            break;
    }
    return true;
}

void CMultipleWindow::ResetPointer() {
    for (CRefPtr<IUIElement>* held : {&pHoverChild, &pPressedChild}) {
        if (const CRefPtr<IUIElement> child = std::move(*held))
            child->OnMouseMove(&OFF_SCREEN, 0);
    }
    auto* gfx = FindSingleton<IGFX>(SINGLETON_GFX);
    auto* cursor = FindSingleton<ICursor>(SINGLETON_CURSOR);
    if (gfx == nullptr || cursor == nullptr)
        return;
    RECT screen = {};
    gfx->GetScreenRect(&screen);
    cursor->SetScreenRect(0, 0, screen.right - screen.left, screen.bottom - screen.top);
}
