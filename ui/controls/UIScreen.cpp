// The screen's life, its loading, the mouse and its message rules.

#include "ui/controls/UIScreen.h"

#include <string>

#include "base/GlobalVar.h"
#include "base/KavioBinding.h"
#include "base/StringFormat.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/IDataTree.h"
#include "kavio/IGlobalVars.h"
#include "kavio/ISaveLoadSystem.h"
#include "ui/IUIConsole.h"
#include "ui/window/RefusalReport.h"
#include "ui/window/WindowDepth.h"
#include "ui/window/WindowTreeRevision.h"

namespace {

constexpr char SCREEN_EXTENSION[] = ".xml";
constexpr char ROOT_BY_NAME[] = "base";
constexpr char ROOT_BY_PATH[] = "GUI_Loomwright_Project";
constexpr char CURRENT_FOLDER[] = ".\\";
constexpr char MOUSE_WHEEL_AXIS[] = "mouse_wheel";
constexpr char OK_BOX_FILE[] = "UI\\OkMessageBox.xml";
constexpr char LIFETIME_VARIABLE[] = "UI.TextAnimTime";
constexpr char MULTIPLAYER_VARIABLE[] = "MultiplayerGame";
constexpr char TO_EVERYONE_VARIABLE[] = "bMessagesToEveryone";

constexpr int32_t MESSAGE_RESET_KEY_FLAGS = 0x9999;
constexpr int32_t MESSAGE_TOGGLE_CONSOLE = 0x200050;
constexpr int32_t MESSAGE_OPEN_CHAT_TO_EVERYONE = 0x40200051;
constexpr int32_t MESSAGE_OPEN_CHAT_TO_ALLIES = 0x40200052;
// To the module when a text line opens.
constexpr int32_t NOTIFY_TEXT_LINE_OPENED = 0x200100;
// Bit that marks a message travelling up to the module. GetUIMessage clears it before handing the
// code out.
constexpr int32_t MESSAGE_PASSED_UP = 0x40000000;

int nAcknowledgmentLifetime = CUIScreen::DEFAULT_ACKNOWLEDGMENT_LIFETIME;

// Opens the name with the extension added, so "Main" asks the main storage for "Main.xml". Null
// when there is no storage.
CRefPtr<IDataStream> OpenByName(const std::string& name) {
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    return storage != nullptr ? storage->OpenStream((name + SCREEN_EXTENSION).c_str(), STREAM_ACCESS_READ)
                              : nullptr;
}

// The file in its folder: everything up to the last backslash, else ".\".
CRefPtr<IDataStream> OpenByPath(const std::string& path) {
    // The folder keeps its closing backslash: "UI\\Menu\\Main.xml" splits into "UI\\Menu\\" and
    // "Main.xml", while a bare "Main.xml" is looked for in the current folder.
    const size_t at = path.rfind('\\');
    const std::string folder = at == std::string::npos ? CURRENT_FOLDER : path.substr(0, at + 1);
    const std::string file = at == std::string::npos ? path : path.substr(at + 1);
    ISaveLoadSystem* system = GetKavioBinding().pSLS;
    CRefPtr<IDataStorage> storage =
        system != nullptr ? system->CreateStorage(folder.c_str(), STREAM_ACCESS_READ, STORAGE_TYPE_FOLDER)
                          : nullptr;
    return storage ? storage->OpenStream(file.c_str(), STREAM_ACCESS_READ) : nullptr;
}

// The root name differs with the way the file was opened, so the caller passes the one that fits.
CRefPtr<IDataTree> ReadingTree(IDataStream* stream, const char* root) {
    ISaveLoadSystem* system = GetKavioBinding().pSLS;
    return system != nullptr ? system->CreateDataTreeXML(stream, DTM_READ, root) : nullptr;
}

}  // namespace

int GetAcknowledgmentLifetime() { return nAcknowledgmentLifetime; }

CUIScreen::CUIScreen() { bBackground = false; }

CUIScreen::~CUIScreen() {
    pMessageBox.Reset();
    pMouseWheel.Reset();
    vOutgoing.clear();
    vAcknowledgments.clear();
    sChatText.clear();
    sLastChat.clear();
    sName.clear();
}

// Returns the first child's element identifier. Zero stands for a file that did not open, a
// refused file or a screen without children. The lifetime setting is read before the file is
// opened, so a failed load refreshes it too, and a load by path leaves sName as it was.
int CUIScreen::Load(const char* name, bool byName) {
    nAcknowledgmentLifetime = GetGlobalVarInt(LIFETIME_VARIABLE, DEFAULT_ACKNOWLEDGMENT_LIFETIME);
    const std::string given = name != nullptr ? name : "";
    if (byName)
        sName = given;
    CRefPtr<IDataStream> stream = byName ? OpenByName(given) : OpenByPath(given);
    if (!stream)
        return 0;
    FetchMouseWheel();
    // The answer is dropped here so that the check after reading speaks of this file and not of an
    // earlier read.
    TakeTreeCut();
    if (CRefPtr<IDataTree> tree = ReadingTree(stream, byName ? ROOT_BY_NAME : ROOT_BY_PATH))
        SerializeTree(tree);
    if (TakeTreeCut()) {
        // Refused whole: a screen cut short would be missing windows its
        // script and the module expect.
        RemoveAllChildren();
        ReportRefusal(FormatString("Screen file \"%s\" nests windows deeper than %d levels - skipping...",
                                   (byName ? given + SCREEN_EXTENSION : given).c_str(), MAX_WINDOW_DEPTH));
        return 0;
    }
    return vChildren.empty() ? 0 : vChildren.front()->GetElementID();
}

void CUIScreen::FetchMouseWheel() {
    auto* input = FindSingleton<IInput>(SINGLETON_INPUT);
    pMouseWheel = input != nullptr ? input->GetAxis(MOUSE_WHEEL_AXIS, 1.0f) : nullptr;
}

void CUIScreen::Reposition(const CTRect<float>* rect) {
    if (rect == nullptr)
        return;
    // The screen's own position is zero and its place on the display stays in oScreenRect: a
    // rectangle from (100, 50) to (740, 530) gives position (0, 0) and size 640 by 480.
    oScreenRect = *rect;
    oWindowPos = {0.0f, 0.0f};
    oWindowSize = {rect->x2 - rect->x1, rect->y2 - rect->y1};
    CMultipleWindow::Reposition(rect);
}

bool CUIScreen::OnMouseMove(const CVec2* point, int /*buttons*/) {
    return CMultipleWindow::OnMouseMove(point, nMouseButtons);
}

bool CUIScreen::OnButtonDown(const CVec2* point, int /*buttons*/) {
    // The last press moves to the previous one before it is overwritten. A null point leaves both
    // alone but still counts as a held button.
    if (point != nullptr) {
        oPreviousPress = oLastPress;
        oLastPress = *point;
    }
    // The word changes before the children are told, so they see the button as already down, and
    // on release as already up. With left held (1), a right press makes it 3, and releasing left
    // then leaves 2.
    nMouseButtons |= MOUSE_LEFT;
    return CMultipleWindow::OnButtonDown(point, nMouseButtons);
}

bool CUIScreen::OnButtonUp(const CVec2* point, int /*buttons*/) {
    nMouseButtons &= ~MOUSE_LEFT;
    return CMultipleWindow::OnButtonUp(point, nMouseButtons);
}

bool CUIScreen::OnRightButtonDown(const CVec2* point, int /*buttons*/) {
    nMouseButtons |= MOUSE_RIGHT;
    return CMultipleWindow::OnRightButtonDown(point, nMouseButtons);
}

bool CUIScreen::OnRightButtonUp(const CVec2* point, int /*buttons*/) {
    nMouseButtons &= ~MOUSE_RIGHT;
    return CMultipleWindow::OnRightButtonUp(point, nMouseButtons);
}

bool CUIScreen::IsInside(const CVec2* point) { return point != nullptr && IsInsideChildren(point); }

int CUIScreen::SendUIMessage(const int* codeAndParam) {
    if (codeAndParam == nullptr)
        return 0;
    SUIMessage message = {codeAndParam[0], codeAndParam[1], 0};
    return ProcessMessage(&message);
}

// Hands out the oldest message and removes it. A null pointer leaves the queue as it was. The
// second parameter is not passed on, and a code such as 0x40200060 arrives as 0x200060.
bool CUIScreen::GetUIMessage(int* codeAndParam) {
    if (vOutgoing.empty() || codeAndParam == nullptr)
        return false;
    const SUIMessage oldest = vOutgoing.front();
    vOutgoing.pop_front();
    codeAndParam[0] = oldest.code & ~MESSAGE_PASSED_UP;
    codeAndParam[1] = oldest.param1;
    return true;
}

int CUIScreen::ProcessMessage(SUIMessage* message) {
    if (message == nullptr)
        return 0;
    // A window may send the screen a message while it handles one: it takes
    // the rules once the one under way is done, as the container's queue
    // keeps its order.
    if (bRunningRules) {
        // The sender gets 0 here whatever the rules later make of the message.
        vWaiting.push_back(*message);
        return 0;
    }
    bRunningRules = true;
    // One budget covers all three steps below: the messages queued earlier, this one, and those
    // that handling them adds.
    size_t budget = MAX_MESSAGES_PER_PASS;
    // What a window queued on the screen without sending it came first.
    RunPendingMessages(vMessageQueue, budget);
    bool handled = false;
    // When the earlier messages used up the budget, this one joins the end of the waiting list and
    // the call returns 0.
    if (budget > 0) {
        --budget;
        handled = RunMessageRules(*message);
    } else {
        vWaiting.push_back(*message);
    }
    RunLeftMessages(budget);
    bRunningRules = false;
    return handled ? 1 : 0;
}

// Does nothing while the rules are running, since the call under way goes on to the lists itself.
void CUIScreen::ContinueMessages() {
    if (bRunningRules)
        return;
    bRunningRules = true;
    size_t budget = MAX_MESSAGES_PER_PASS;
    RunLeftMessages(budget);
    bRunningRules = false;
}

void CUIScreen::RunLeftMessages(size_t& budget) {
    // The lists are looked at again after each round, because the rules run on one may have added
    // to the other.
    while (budget > 0 && (!vMessageQueue.empty() || !vWaiting.empty()))
        RunPendingMessages(vMessageQueue.empty() ? vWaiting : vMessageQueue, budget);
    bPassCut = !vMessageQueue.empty() || !vWaiting.empty();
}

// Messages added to the list during the run are taken in the same loop, so the budget is what ends
// a chain in which each message brings another. Each is copied and removed before its rules run,
// so a rule that changes the list cannot make it run twice.
void CUIScreen::RunPendingMessages(std::deque<SUIMessage>& pending, size_t& budget) {
    for (; budget > 0 && !pending.empty(); --budget) {
        const SUIMessage next = pending.front();
        pending.pop_front();
        RunMessageRules(next);
    }
}

// The order of the tests decides who gets the message. The screen's own codes come first, then
// messages marked as passed up, which skip HandleMessage. What HandleMessage declines goes to the
// module, except a message from a child, which is reported as unhandled and not queued.
bool CUIScreen::RunMessageRules(SUIMessage message) {
    switch (message.code) {
        case MESSAGE_RESET_KEY_FLAGS:
            nKeyFlags = 0;
            return true;
        case MESSAGE_TOGGLE_CONSOLE:
            ToggleConsole();
            return true;
        case UI_NOTIFY_MESSAGE_BOX_PRESSED:
            // The box stays among the children; its owner only lets it go.
            SetModal(false);
            pMessageBox.Reset();
            return true;
        default:
            break;
    }
    if ((message.code & MESSAGE_PASSED_UP) != 0)
        return TakePassedUpMessage(message);
    // Each message on its own: the container's queue would answer for
    // everything it held together.
    if (HandleMessage(message))
        return true;
    if ((message.code & MESSAGE_FROM_CHILD) != 0)
        return false;
    vOutgoing.push_back(message);
    return true;
}

// The two chat codes open the chat line and are used up here: the module gets a notice with the
// screen's identifier instead. Other messages are queued with the mark still on. The answer is
// true either way.
bool CUIScreen::TakePassedUpMessage(const SUIMessage& message) {
    if (message.code == MESSAGE_OPEN_CHAT_TO_EVERYONE || message.code == MESSAGE_OPEN_CHAT_TO_ALLIES) {
        bChatOpen = true;
        bChatToEveryone = message.code == MESSAGE_OPEN_CHAT_TO_EVERYONE;
        if (auto* vars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS))
            vars->SetVar(TO_EVERYONE_VARIABLE, bChatToEveryone ? "1" : "0");
        vOutgoing.push_back({NOTIFY_TEXT_LINE_OPENED, nElementID, 0});
        return true;
    }
    vOutgoing.push_back(message);
    return true;
}

// Goes straight to the passed-up rules without ProcessMessage, so it neither waits for rules under
// way nor uses their budget.
bool CUIScreen::PassUpFromRoot(SUIMessage* message) {
    return message != nullptr && TakePassedUpMessage(*message);
}

IUIElement* CUIScreen::FindConsole() {
    const uint64_t revision = CWindowTreeRevision::Current();
    if (bConsoleKept && nConsoleRevision == revision)
        return pKeptConsole;
    // The lookup gets this flag by address and may clear it, in which case the answer serves this
    // call and the next one searches again. A null answer is kept like any other, which spares a
    // screen without a console the repeated search.
    bool ownWindowsOnly = true;
    pKeptConsole = LookUpChild(CONSOLE_ELEMENT_ID, &ownWindowsOnly);
    bConsoleKept = ownWindowsOnly;
    nConsoleRevision = revision;
    return pKeptConsole;
}

bool CUIScreen::IsConsoleShown() {
    auto* console = dynamic_cast<IUIConsole*>(FindConsole());
    return console != nullptr && (console->IsVisible() || console->IsSliding());
}

void CUIScreen::ToggleConsole() {
    IUIElement* console = FindConsole();
    // In a multiplayer game the toggle is refused in both directions, so a console already visible
    // stays so.
    if (console == nullptr || GetGlobalVarInt(MULTIPLAYER_VARIABLE, 0) != 0)
        return;
    // The kept pointer holds no reference, so one is taken for as long as the calls below may
    // change the window tree.
    const CRefPtr<IUIElement> held = console;
    if (console->IsVisible()) {
        console->ShowWindow(0);
        return;
    }
    BringToFront(console);
    console->ShowWindow(1);
}

// Returns 0 once the box is up and -1 otherwise. Each refusal comes before the screen is changed,
// so a failed call leaves neither a box nor a modal screen. Kind 0 is the one accepted.
int CUIScreen::MessageBoxOk(const wchar_t* text, int kind) {
    if (kind != 0)
        return -1;
    auto* storage = FindSingleton<IDataStorage>(SINGLETON_MAIN_STORAGE);
    CRefPtr<IDataStream> stream =
        storage != nullptr ? storage->OpenStream(OK_BOX_FILE, STREAM_ACCESS_READ) : nullptr;
    // A box without its file has no buttons: a modal screen would wait on
    // it for good.
    if (!stream)
        return -1;
    CRefPtr<IRefCount> made = CreateCommonObject<IRefCount>(CLASS_ID_UI_MESSAGE_BOX);
    CRefPtr<IUIMessageBoxOperations> box = dynamic_cast<IUIMessageBoxOperations*>(made.Get());
    if (!box)
        return -1;
    if (CRefPtr<IDataTree> tree = ReadingTree(stream, ROOT_BY_NAME))
        box->SerializeTree(tree);
    // The kind and the text are set after reading because both go to children that the file
    // supplies.
    box->SetType(0);
    box->SetStateText(0, text);
    pMessageBox = box;
    AddChild(box);
    // Set here directly, as this path does not call the box's ShowWindow. The rule for
    // UI_NOTIFY_MESSAGE_BOX_PRESSED ends it and releases pMessageBox.
    SetModal(true);
    return 0;
}
