// The screen's keys: the modifier words it hands its children, the chat
// line's editing, and what a sent or dropped line leaves on the chat channel
// and in the screen's outgoing queue.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "kavio/services/ConsoleBuffer.h"
#include "tests/support/RegistrySlot.h"
#include "tests/ui/controls/ExposedScreen.h"
#include "tests/ui/window/WindowTestSupport.h"
#include "ui/bridges/ScreenBridge.h"
#include "ui/bridges/UIBridge.h"

namespace {

constexpr int BACKSPACE = 8;
constexpr int TAB = 9;
constexpr int ENTER = 13;
constexpr int SHIFT_KEY = 16;
constexpr int CTRL_KEY = 17;
constexpr int ALT_KEY = 18;
constexpr int ESCAPE = 27;
constexpr int END = 35;
constexpr int HOME = 36;
constexpr int LEFT = 37;
constexpr int RIGHT = 39;
constexpr int DELETE = 46;
constexpr int KEY_A = 65;
constexpr int F1 = 112;
constexpr int CONSOLE_KEY = 192;

constexpr int SHIFT = 1;
constexpr int ALT = 2;
constexpr int CTRL = 4;

constexpr int CHAT_CHANNEL = 5;
constexpr int CHAT_CLOSED = 0x200101;
constexpr int SCREEN_ID = 0x5C2EE;
constexpr int CHILD_ID = 7;

constexpr uint32_t DEFAULT_CHAT_COLOR = 0xFFD8BD3E;
constexpr uint32_t DEFAULT_ALLIES_COLOR = 0xFF00FF00;
constexpr const char* CHAT_COLOR_VAR = "Scene.Colors.Summer.Text.Chat.Color";
constexpr const char* ALLIES_COLOR_VAR = "Scene.Colors.Summer.Text.ChatAllies.Color";

struct SKeyCall {
    int character;
    int key;
    bool down;
    int flags;

    bool operator==(const SKeyCall&) const = default;
};

void PrintTo(const SKeyCall& call, std::ostream* out) {
    *out << "{" << call.character << ", " << call.key << ", " << call.down << ", " << call.flags << "}";
}

// A child that keeps every key offered to it and answers as the test says.
class CKeyRecordingWindow : public CSimpleWindow {
public:
    bool OnKey(int character, int key, bool down, int flags) override {
        vKeys.push_back({character, key, down, flags});
        return bAnswer;
    }
    void SetID(int id) { nElementID = id; }

    std::vector<SKeyCall> vKeys;
    bool bAnswer = false;
};

using CKeyChild = CTUIBridge<IUIElement, CKeyRecordingWindow>;

struct SChatLine {
    std::string text;
    uint32_t color;

    bool operator==(const SChatLine&) const = default;
};

void PrintTo(const SChatLine& line, std::ostream* out) {
    *out << '"' << line.text << "\" 0x" << std::hex << line.color;
}

class CUIScreenChatTest : public CWindowFixture {
protected:
    CUIScreenChatTest() { NewScreen(); }

    // A screen anew, its chat as given, with the recording child inside.
    void NewScreen(bool chatOpen = true, bool toEveryone = true) {
        pScreen = new CTestScreen;
        pScreen->nElementID = SCREEN_ID;
        pScreen->bChatOpen = chatOpen;
        pScreen->bChatToEveryone = toEveryone;
        pChild = new CKeyChild;
        pChild->SetID(CHILD_ID);
        pScreen->AddChild(pChild.Get());
    }

    // As the program hands keys over: through the element's interface.
    bool Key(int character, int key, bool down = true, int flags = 0) {
        return static_cast<IUIElement*>(pScreen.Get())->OnKey(character, key, down, flags);
    }
    void Hold(int flags) {
        if ((flags & SHIFT) != 0)
            Key(0, SHIFT_KEY);
        if ((flags & ALT) != 0)
            Key(0, ALT_KEY);
        if ((flags & CTRL) != 0)
            Key(0, CTRL_KEY);
    }
    void Type(const std::wstring& text) {
        for (const wchar_t c : text)
            Key(c, 0);
    }
    // Opens the chat, types the line and sends it.
    void Send(const std::wstring& text, bool toEveryone = true) {
        pScreen->bChatOpen = true;
        pScreen->bChatToEveryone = toEveryone;
        Type(text);
        Key(ENTER, ENTER);
    }

    // The chat channel's lines, taken off it.
    std::vector<SChatLine> ChatLines() {
        std::vector<SChatLine> lines;
        uint32_t color = 0;
        while (const char* line = pBuffer->Read(CHAT_CHANNEL, &color))
            lines.push_back({line, color});
        return lines;
    }
    // The queued messages as the module takes them.
    std::vector<std::pair<int, int>> Outgoing() {
        std::vector<std::pair<int, int>> messages;
        int message[2] = {};
        while (static_cast<IUIScreen*>(pScreen.Get())->GetUIMessage(message))
            messages.emplace_back(message[0], message[1]);
        return messages;
    }

    CRefPtr<CConsoleBuffer> pBuffer = new CConsoleBuffer;
    CRegistrySlot oBufferSlot{SINGLETON_CONSOLE_BUFFER, pBuffer.Get()};
    COwnerPtr<CTestScreen> pScreen;
    CRefPtr<CKeyChild> pChild;
};

const std::pair<int, int> CLOSED_MESSAGE = {CHAT_CLOSED, SCREEN_ID};

struct SEditCase {
    const char* name;
    std::wstring text;
    int cursor = 0;
    // Held through the modifier keys before the key.
    int held = 0;
    int character = 0;
    int key = 0;
    bool down = true;
    // What the caller claims is held; the screen's own word counts.
    int callerFlags = 0;
    // What is not given stays as it was.
    std::optional<std::wstring> newText = {};
    std::optional<int> newCursor = {};
};

const std::wstring WORDS = L"ab, cd";

// One row a line where it fits; clang-format would give every field a line.
// clang-format off
const SEditCase EDIT_CASES[] = {
    // Typing.
    {.name = "letter inside", .text = L"ab", .cursor = 1, .character = 'x', .newText = L"axb", .newCursor = 2},
    {.name = "letter at the end", .text = L"ab", .cursor = 2, .character = 'x', .newText = L"abx", .newCursor = 3},
    {.name = "blank", .text = L"", .character = ' ', .newText = L" ", .newCursor = 1},
    {.name = "shifted letter", .text = L"", .held = SHIFT, .character = 'X', .newText = L"X", .newCursor = 1},
    {.name = "wide character", .text = L"ab", .character = 0x416, .newText = L"\u0416ab", .newCursor = 1},
    {.name = "a printable character wins over its key code", .text = L"ab", .cursor = 1, .character = '%',
     .key = LEFT, .newText = L"a%b", .newCursor = 2},
    {.name = "control character", .text = L"ab", .cursor = 1, .character = 31},
    {.name = "key going up", .text = L"ab", .cursor = 1, .character = 'x', .down = false},
    {.name = "unknown key", .text = L"ab", .cursor = 1, .key = F1},
    {.name = "Tab in the middle", .text = L"ab", .cursor = 1, .character = TAB, .key = TAB,
     .newText = L"a    b", .newCursor = 5},
    // Removing.
    {.name = "Backspace at the start", .text = L"abc", .character = BACKSPACE, .key = BACKSPACE},
    {.name = "Backspace inside", .text = L"abc", .cursor = 2, .character = BACKSPACE, .key = BACKSPACE,
     .newText = L"ac", .newCursor = 1},
    {.name = "Delete at the end", .text = L"abc", .cursor = 3, .key = DELETE},
    {.name = "Delete inside", .text = L"abc", .cursor = 1, .key = DELETE, .newText = L"ac"},
    // Jumps to the ends.
    {.name = "Home", .text = L"abc", .cursor = 2, .key = HOME, .newCursor = 0},
    {.name = "Home with Shift", .text = L"abc", .cursor = 2, .held = SHIFT, .key = HOME},
    {.name = "Home with Ctrl", .text = L"abc", .cursor = 2, .held = CTRL, .key = HOME},
    {.name = "End", .text = L"abc", .cursor = 1, .key = END, .newCursor = 3},
    {.name = "End with Alt", .text = L"abc", .cursor = 1, .held = ALT, .key = END},
    {.name = "End with Ctrl", .text = L"abc", .cursor = 1, .held = CTRL, .key = END},
    // Single steps.
    {.name = "Left", .text = L"abc", .cursor = 2, .key = LEFT, .newCursor = 1},
    {.name = "Left at the start", .text = L"abc", .key = LEFT},
    {.name = "Right", .text = L"abc", .cursor = 1, .key = RIGHT, .newCursor = 2},
    {.name = "Right at the end", .text = L"abc", .cursor = 3, .key = RIGHT},
    {.name = "Left with Shift", .text = WORDS, .cursor = 6, .held = SHIFT, .key = LEFT},
    {.name = "Right with Shift", .text = WORDS, .held = SHIFT, .key = RIGHT},
    {.name = "Left with Alt", .text = WORDS, .cursor = 6, .held = ALT, .key = LEFT},
    {.name = "the caller's Ctrl is not the screen's", .text = WORDS, .cursor = 6, .key = LEFT,
     .callerFlags = CTRL, .newCursor = 5},
    // Words: letters, then the run of other characters, blanks skipped.
    {.name = "Ctrl+Left from the end", .text = WORDS, .cursor = 6, .held = CTRL, .key = LEFT, .newCursor = 4},
    {.name = "Ctrl+Left over blank and comma", .text = WORDS, .cursor = 4, .held = CTRL, .key = LEFT,
     .newCursor = 2},
    {.name = "Ctrl+Left to the start", .text = WORDS, .cursor = 2, .held = CTRL, .key = LEFT, .newCursor = 0},
    {.name = "Ctrl+Left at the start", .text = WORDS, .held = CTRL, .key = LEFT},
    {.name = "Ctrl+Right from the start", .text = WORDS, .held = CTRL, .key = RIGHT, .newCursor = 2},
    {.name = "Ctrl+Right over comma and blank", .text = WORDS, .cursor = 2, .held = CTRL, .key = RIGHT,
     .newCursor = 4},
    {.name = "Ctrl+Right to the end", .text = WORDS, .cursor = 4, .held = CTRL, .key = RIGHT, .newCursor = 6},
    {.name = "Ctrl+Right at the end", .text = WORDS, .cursor = 6, .held = CTRL, .key = RIGHT},
    {.name = "Ctrl+Shift+Left", .text = WORDS, .cursor = 6, .held = CTRL | SHIFT, .key = LEFT, .newCursor = 4},
    {.name = "Ctrl+Alt+Right", .text = WORDS, .held = CTRL | ALT, .key = RIGHT, .newCursor = 2},
    {.name = "Ctrl+Left over blanks, then letters", .text = L"ab  cd", .cursor = 4, .held = CTRL, .key = LEFT,
     .newCursor = 0},
    {.name = "Ctrl+Right over letters, then blanks", .text = L"ab  cd", .held = CTRL, .key = RIGHT,
     .newCursor = 4},
    {.name = "a tab is white space", .text = L"ab\tcd", .cursor = 3, .held = CTRL, .key = LEFT, .newCursor = 0},
    {.name = "a character above 255 is a letter", .text = L"a\u0416b c", .cursor = 3, .held = CTRL, .key = LEFT,
     .newCursor = 0},
    {.name = "and is no blank", .text = L"ab \u0416c", .held = CTRL, .key = RIGHT, .newCursor = 3},
    {.name = "one byte beyond ASCII is no letter", .text = L"a\u00E9b", .cursor = 3, .held = CTRL, .key = LEFT,
     .newCursor = 2},
};
// clang-format on

TEST_F(CUIScreenChatTest, EditsTheChatLine) {
    for (const SEditCase& c : EDIT_CASES) {
        SCOPED_TRACE(c.name);
        NewScreen();
        Hold(c.held);
        pScreen->sChatText = c.text;
        pScreen->nChatCursor = c.cursor;
        Key(c.character, c.key, c.down, c.callerFlags);
        EXPECT_EQ(pScreen->sChatText, c.newText.value_or(c.text));
        EXPECT_EQ(pScreen->nChatCursor, c.newCursor.value_or(c.cursor));
        EXPECT_TRUE(pScreen->bChatOpen);
        EXPECT_TRUE(Outgoing().empty());
        EXPECT_TRUE(ChatLines().empty());
    }
}

TEST_F(CUIScreenChatTest, ClosedChatTakesNoTyping) {
    NewScreen(false);
    Key('x', 0);
    Key(TAB, TAB);
    Key(ENTER, ENTER);
    Key(ESCAPE, ESCAPE);
    EXPECT_EQ(pScreen->sChatText, L"");
    EXPECT_TRUE(Outgoing().empty());
    EXPECT_TRUE(ChatLines().empty());
}

TEST_F(CUIScreenChatTest, EscapeClosesAndKeepsTheAddressee) {
    NewScreen(true, false);
    Type(L"hi");
    Key(ESCAPE, ESCAPE);
    EXPECT_FALSE(pScreen->bChatOpen);
    EXPECT_FALSE(pScreen->bChatToEveryone);
    EXPECT_EQ(pScreen->sChatText, L"");
    EXPECT_EQ(pScreen->nChatCursor, 0);
    ASSERT_EQ(pScreen->vOutgoing.size(), 1u);
    EXPECT_EQ(pScreen->vOutgoing.front().param2, 0);
    EXPECT_EQ(Outgoing(), (std::vector<std::pair<int, int>>{CLOSED_MESSAGE}));
    EXPECT_TRUE(ChatLines().empty());
}

TEST_F(CUIScreenChatTest, EnterSendsClosesAndAddressesEveryoneAgain) {
    NewScreen(true, false);
    Type(L"hi");
    Key(0, LEFT);
    Key(ENTER, ENTER);
    EXPECT_FALSE(pScreen->bChatOpen);
    EXPECT_TRUE(pScreen->bChatToEveryone);
    EXPECT_EQ(pScreen->sChatText, L"");
    EXPECT_EQ(pScreen->nChatCursor, 0);
    ASSERT_EQ(pScreen->vOutgoing.size(), 1u);
    EXPECT_EQ(pScreen->vOutgoing.front().param2, 0);
    EXPECT_EQ(Outgoing(), (std::vector<std::pair<int, int>>{CLOSED_MESSAGE}));
    EXPECT_EQ(ChatLines(),
              (std::vector<SChatLine>{{"Allies", DEFAULT_ALLIES_COLOR}, {"hi", DEFAULT_ALLIES_COLOR}}));
}

struct SColorCase {
    const char* name;
    bool toEveryone;
    const char* chatColor = nullptr;
    const char* alliesColor = nullptr;
    const char* addressee;
    uint32_t color;
};

const SColorCase COLOR_CASES[] = {
    {.name = "everyone by default", .toEveryone = true, .addressee = "All", .color = DEFAULT_CHAT_COLOR},
    {.name = "allies by default", .toEveryone = false, .addressee = "Allies", .color = DEFAULT_ALLIES_COLOR},
    {.name = "everyone's colour set",
     .toEveryone = true,
     .chatColor = "0x11223344",
     .alliesColor = "0x55667788",
     .addressee = "All",
     .color = 0x11223344},
    {.name = "allies' colour set",
     .toEveryone = false,
     .chatColor = "0x11223344",
     .alliesColor = "0x55667788",
     .addressee = "Allies",
     .color = 0x55667788},
    {.name = "only the other one set",
     .toEveryone = true,
     .alliesColor = "0x55667788",
     .addressee = "All",
     .color = DEFAULT_CHAT_COLOR},
    {.name = "octal, as C reads it", .toEveryone = true, .chatColor = "010", .addressee = "All", .color = 8},
};

TEST_F(CUIScreenChatTest, WritesAddresseeThenLineInItsColour) {
    for (const SColorCase& c : COLOR_CASES) {
        SCOPED_TRACE(c.name);
        std::optional<CGlobalVarSlot> chatColor;
        std::optional<CGlobalVarSlot> alliesColor;
        if (c.chatColor != nullptr)
            chatColor.emplace(CHAT_COLOR_VAR, c.chatColor);
        if (c.alliesColor != nullptr)
            alliesColor.emplace(ALLIES_COLOR_VAR, c.alliesColor);
        NewScreen();
        Send(L"gg wp", c.toEveryone);
        EXPECT_EQ(ChatLines(), (std::vector<SChatLine>{{c.addressee, c.color}, {"gg wp", c.color}}));
    }
}

TEST_F(CUIScreenChatTest, DropsTheThirdEqualLineInARow) {
    struct SSend {
        std::wstring text;
        bool sent;
    };
    const SSend sends[] = {{L"hi", true}, {L"hi", true}, {L"hi", false}, {L"hi", false},
                           {L"yo", true}, {L"hi", true}, {L"hi", true},  {L"hi", false}};
    for (const SSend& s : sends) {
        // A dropped line still closes the chat and addresses everyone again.
        Send(s.text, false);
        const std::vector<SChatLine> expected =
            s.sent ? std::vector<SChatLine>{{"Allies", DEFAULT_ALLIES_COLOR},
                                            {std::string(s.text.begin(), s.text.end()), DEFAULT_ALLIES_COLOR}}
                   : std::vector<SChatLine>{};
        EXPECT_EQ(ChatLines(), expected);
        EXPECT_FALSE(pScreen->bChatOpen);
        EXPECT_TRUE(pScreen->bChatToEveryone);
        EXPECT_EQ(Outgoing(), (std::vector<std::pair<int, int>>{CLOSED_MESSAGE}));
    }
}

struct SRouteCase {
    const char* name;
    bool chatOpen = false;
    // Modifier keys pressed (true) and released (false) before the key.
    std::vector<std::pair<int, bool>> modifiers = {};
    int character = 0;
    int key = 0;
    bool down = true;
    int callerFlags = 0;
    bool childAnswer = false;
    bool answer = false;
    // Null when the child must not see the key.
    std::optional<int> childFlags = {};
    std::wstring chatText = {};
};

// clang-format off
const SRouteCase ROUTE_CASES[] = {
    {.name = "the console key is swallowed", .key = CONSOLE_KEY, .answer = true},
    {.name = "whatever the caller holds", .key = CONSOLE_KEY, .callerFlags = CTRL, .answer = true},
    {.name = "not with Shift held", .modifiers = {{SHIFT_KEY, true}}, .key = CONSOLE_KEY, .childFlags = SHIFT},
    {.name = "not with Alt held", .modifiers = {{ALT_KEY, true}}, .key = CONSOLE_KEY, .childAnswer = true,
     .answer = true, .childFlags = ALT},
    {.name = "again once Ctrl is let go", .modifiers = {{CTRL_KEY, true}, {CTRL_KEY, false}}, .key = CONSOLE_KEY,
     .answer = true},
    {.name = "not while the chat is open, which takes its character", .chatOpen = true, .character = '`',
     .key = CONSOLE_KEY, .childFlags = 0, .chatText = L"`"},
    {.name = "going up it is the container's", .key = CONSOLE_KEY, .down = false},
    {.name = "a key reaches the child with the screen's flags", .character = 'a', .key = KEY_A,
     .callerFlags = SHIFT | CTRL, .childAnswer = true, .answer = true, .childFlags = 0},
    {.name = "Ctrl held", .modifiers = {{CTRL_KEY, true}}, .character = 1, .key = KEY_A, .childFlags = CTRL},
    {.name = "three held, Alt let go", .modifiers = {{SHIFT_KEY, true}, {ALT_KEY, true}, {CTRL_KEY, true},
     {ALT_KEY, false}}, .key = KEY_A, .callerFlags = ALT, .childFlags = SHIFT | CTRL},
    {.name = "a modifier key carries its own new flag", .key = SHIFT_KEY, .childFlags = SHIFT},
    {.name = "the open chat and the child both see a key", .chatOpen = true, .character = 'x', .key = 'X',
     .childAnswer = true, .answer = true, .childFlags = 0, .chatText = L"x"},
};
// clang-format on

TEST_F(CUIScreenChatTest, PassesKeysOnWithItsOwnFlags) {
    for (const SRouteCase& c : ROUTE_CASES) {
        SCOPED_TRACE(c.name);
        NewScreen(c.chatOpen);
        for (const auto& [key, down] : c.modifiers)
            Key(0, key, down);
        pChild->vKeys.clear();
        pChild->bAnswer = c.childAnswer;
        EXPECT_EQ(Key(c.character, c.key, c.down, c.callerFlags), c.answer);
        std::vector<SKeyCall> expected;
        if (c.childFlags)
            expected.push_back({c.character, c.key, c.down, *c.childFlags});
        EXPECT_EQ(pChild->vKeys, expected);
        EXPECT_EQ(pScreen->sChatText, c.chatText);
    }
}

}  // namespace
