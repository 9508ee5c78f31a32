#pragma once
// The top-level window of every interface screen. It stands between its
// windows and the interface-screens module outside: it loads its file,
// fills the rectangle it is given, hands its children its own mouse-button
// and modifier-key words, queues the messages no window handled for the
// module, shows the lines of the console buffer's chat channel for a while,
// edits and sends a chat line to the other players, carries the mouse wheel
// to the hovered child and opens the OK box on request.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "outside/input/IInput.h"
#include "ui/bridges/MessageBoxBridge.h"
#include "ui/window/MultipleWindow.h"

class CUIScreen : public CMultipleWindow {
public:
    // One chat line shown at the top left until its lifetime has passed.
    struct SAcknowledgment {
        std::wstring text;
        DWORD color = 0;
        // The game shell's time at which it arrived, in milliseconds.
        unsigned time = 0;

        virtual ~SAcknowledgment() = default;
        // Chunk 1 the text, chunk 2 the colour, chunk 3 the time.
        virtual int Serialize(IStructureSaver* saver);
    };

    // Chunks of the saved form after the container's. 102 to 105 come twice,
    // in this order; the saver finds the second run by looking onward.
    static constexpr uint8_t CHUNK_NAME = 102;
    static constexpr uint8_t CHUNK_MOUSE_BUTTONS = 103;
    static constexpr uint8_t CHUNK_KEY_FLAGS = 104;
    static constexpr uint8_t CHUNK_LAST_PRESS = 105;
    static constexpr uint8_t CHUNK_PREVIOUS_PRESS = 106;
    static constexpr uint8_t CHUNK_OUTGOING = 107;
    static constexpr uint8_t CHUNK_ACKNOWLEDGMENTS = 108;
    static constexpr uint8_t CHUNK_CHAT_TEXT = 109;
    static constexpr uint8_t CHUNK_LAST_CHAT = 100;
    static constexpr uint8_t CHUNK_CHAT_REPEATS = 101;
    static constexpr uint8_t CHUNK_CHAT_OPEN = 102;
    static constexpr uint8_t CHUNK_CHAT_TO_EVERYONE = 103;
    static constexpr uint8_t CHUNK_CHAT_CURSOR = 104;
    static constexpr uint8_t CHUNK_MESSAGE_BOX = 105;

    // The console among the descendants.
    static constexpr int CONSOLE_ELEMENT_ID = static_cast<int>(0xAC07A918);

    // Bits of the mouse-button word.
    static constexpr int MOUSE_LEFT = 1;
    static constexpr int MOUSE_RIGHT = 2;

    // The setting of the chat lines' colour, and the colour without it.
    static constexpr const char* CHAT_COLOR_VAR = "Scene.Colors.Summer.Text.Chat.Color";
    static constexpr uint32_t DEFAULT_CHAT_COLOR = 0xFFD8BD3E;

    // How long an acknowledgment is shown until a load reads the setting.
    static constexpr int DEFAULT_ACKNOWLEDGMENT_LIFETIME = 5000;

    // Without a background of its own.
    CUIScreen();
    CUIScreen& operator=(CUIScreen&&) = default;

    // The container's form, then the screen's chunks.
    int Serialize(IStructureSaver* saver) override;
    // Lets go of the message box and the mouse wheel before the rest.
    ~CUIScreen() override;
    // New chat lines, expired lines, the mouse wheel, then the container.
    bool Update(const unsigned* time) override;
    // The screen fills the rectangle; the children are placed inside it.
    void Reposition(const CTRect<float>* rect) override;
    // The acknowledgment lines and the open chat line.
    void Draw(IGFX* gfx) override;
    // The children, then the screen asks to be drawn, unless the console covers it.
    void Visit(IUIVisitor* visitor) override;
    // The four button handlers and the move pass the screen's own button word.
    bool OnMouseMove(const CVec2* point, int buttons) override;
    bool OnButtonDown(const CVec2* point, int buttons) override;
    bool OnButtonUp(const CVec2* point, int buttons) override;
    bool OnRightButtonDown(const CVec2* point, int buttons) override;
    bool OnRightButtonUp(const CVec2* point, int buttons) override;
    // Inside any child.
    bool IsInside(const CVec2* point) override;
    // The modifier keys, the chat editor, then the container with the
    // screen's key flags.
    bool OnKey(int character, int key, bool down, int flags) override;
    // The screen's message rules; a message sent while one is handled waits
    // for it and then takes the same rules. One call runs the rules on at
    // most MAX_MESSAGES_PER_PASS messages; the rest wait for the next step.
    int ProcessMessage(SUIMessage* message) override;

    int Load(const char* name, bool byName);
    bool IsEmpty() { return vChildren.empty(); }
    int SendUIMessage(const int* codeAndParam);
    bool GetUIMessage(int* codeAndParam);
    int MessageBoxOk(const wchar_t* text, int kind);
    void ClearAcknowledgments() { vAcknowledgments.clear(); }

protected:
    // A message that travels up from the screen's own queue takes the
    // screen's rules for such messages.
    bool PassUpFromRoot(SUIMessage* message) override;
    // The rules on what the last call left, within a new bound.
    void ContinueMessages() override;

    std::string sName;
    int nMouseButtons = 0;
    int nKeyFlags = 0;
    CVec2 oLastPress = {};
    CVec2 oPreviousPress = {};
    std::deque<SUIMessage> vOutgoing;
    CRefPtr<IInputAxis> pMouseWheel;
    std::vector<SAcknowledgment> vAcknowledgments;
    std::wstring sChatText;
    std::wstring sLastChat;
    int nChatRepeats = 0;
    bool bChatOpen = false;
    bool bChatToEveryone = true;
    int nChatCursor = 0;
    CRefPtr<IUIMessageBoxOperations> pMessageBox;

private:
    // Rules 1 to 6 for one message; true when handled.
    bool RunMessageRules(SUIMessage message);
    // Takes each message off the list in turn and runs the rules on it,
    // while `budget`, counted down for each, lasts.
    void RunPendingMessages(std::deque<SUIMessage>& pending, size_t& budget);
    // The rules on the queued and the waiting messages, the queued first,
    // while the budget lasts; notes whether any were left.
    void RunLeftMessages(size_t& budget);
    // Rules 5 and 6: a message with bit 0x40000000.
    bool TakePassedUpMessage(const SUIMessage& message);
    void ToggleConsole();
    // The console among the descendants, when there is one. Asked every
    // frame, so the answer is kept while no window tree changes.
    IUIElement* FindConsole();
    // Whether the console is visible or sliding.
    bool IsConsoleShown();
    void FetchMouseWheel();
    // The chat editor's answer to a key pressed while the chat is open.
    void EditChat(int character, int key);
    void MoveChatCursorLeft();
    void MoveChatCursorRight();
    void SendChat();
    // Empties and closes the chat line and tells the module so.
    void CloseChat();
    void TakeAcknowledgments(unsigned now);
    void TurnMouseWheel();

    // Messages sent to the screen while it runs its rules.
    std::deque<SUIMessage> vWaiting;
    bool bRunningRules = false;
    // FindConsole's last answer (null for none), good while the window tree
    // revision is still nConsoleRevision. Never held: while the revision
    // stands, the console is still in its list, and once it moves the
    // pointer is not read again. A search that read a window of another
    // module, whose changes move no revision, is never kept.
    IUIElement* pKeptConsole = nullptr;
    uint64_t nConsoleRevision = 0;
    bool bConsoleKept = false;
};

// The lifetime of acknowledgment lines, shared by every screen; each load
// reads it from "UI.TextAnimTime".
int GetAcknowledgmentLifetime();
