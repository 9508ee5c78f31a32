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
#include "ui/window/InputCodes.h"

namespace {

constexpr int KEY_A = 65;
// The screen takes this code for itself and answers true, but only on the way down, with no
// modifier held and the chat closed. ROUTE_CASES goes through the exceptions one by one.
constexpr int CONSOLE_KEY = 192;

constexpr int CHAT_OUT_CHANNEL = 5;
constexpr int CHAT_CLOSED = 0x200101;
// Given to the screen as its nElementID, so that finding it in CLOSED_MESSAGE proves the message
// names the screen that sent it.
constexpr int CHAT_SCREEN_ID = 0x5C2EE;
constexpr int KEY_CHILD_ID = 7;

// The colours expected while neither variable below is set; both the addressee and the text are
// written in them.
constexpr uint32_t DEFAULT_CHAT_COLOR = 0xFFD8BD3E;
constexpr uint32_t DEFAULT_ALLIES_COLOR = 0xFF00FF00;
constexpr const char* CHAT_COLOR_VAR = "Scene.Colors.Summer.Text.Chat.Color";
constexpr const char* ALLIES_COLOR_VAR = "Scene.Colors.Summer.Text.ChatAllies.Color";

// One call of the child's OnKey, with the arguments in their order. The flags are the part that
// matters most here, since the screen puts its own word in place of the caller's.
struct SKeyCall {
    int character;
    int key;
    bool down;
    int flags;

    bool operator==(const SKeyCall&) const = default;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// SKeyCall; otherwise a failed comparison prints raw bytes.
void PrintTo(const SKeyCall& call, std::ostream* out) {
    *out << "{" << call.character << ", " << call.key << ", " << call.down << ", " << call.flags << "}";
}

// A child that keeps every key offered to it and answers as the test says.
class CKeyRecordingWindow : public CSimpleWindow {
public:
    // Records before answering, so a key is noted whether or not the child claims it. The answer
    // becomes the screen's own answer when the key was passed on.
    bool OnKey(int character, int key, bool down, int flags) override {
        vKeys.push_back({character, key, down, flags});
        return bAnswer;
    }
    void SetID(int id) { nElementID = id; }

    std::vector<SKeyCall> vKeys;
    bool bAnswer = false;
};

using CKeyChild = CTUIBridge<IUIElement, CKeyRecordingWindow>;

// The text is a std::string, so the defaulted comparison looks at the characters and not at the
// pointer that Read returns.
struct SChatLine {
    std::string text;
    uint32_t color;

    bool operator==(const SChatLine&) const = default;
};

// The colour is printed in hexadecimal, the way the expected constants are written, so that a
// wrong channel shows at a glance.
void PrintTo(const SChatLine& line, std::ostream* out) {
    *out << '"' << line.text << "\" 0x" << std::hex << line.color;
}

// The constructor body runs after the member initializers, so the console buffer is already
// registered when the first screen is made. Tests that need another starting state, or one for
// each row, call NewScreen again.
class CUIScreenChatTest : public CWindowFixture {
protected:
    CUIScreenChatTest() { NewScreen(); }

    // A screen anew, its chat as given, with the recording child inside.
    void NewScreen(bool chatOpen = true, bool toEveryone = true) {
        // Replacing the screen drops everything it had gathered: held modifiers, text, cursor,
        // queued messages and its memory of lines sent. The console buffer belongs to the fixture
        // and stays, so a test has to empty the channel itself through ChatLines.
        pScreen = new CTestScreen;
        pScreen->nElementID = CHAT_SCREEN_ID;
        pScreen->bChatOpen = chatOpen;
        pScreen->bChatToEveryone = toEveryone;
        pChild = new CKeyChild;
        pChild->SetID(KEY_CHILD_ID);
        pScreen->AddChild(pChild.Get());
    }

    // As the program hands keys over: through the element's interface.
    bool Key(int character, int key, bool down = true, int flags = 0) {
        return static_cast<IUIElement*>(pScreen.Get())->OnKey(character, key, down, flags);
    }
    // Presses the modifiers as keys of their own and never lets them go, because the screen builds
    // its flag word from what it has seen. With FLAG_CTRL | FLAG_SHIFT it sends KEY_SHIFT, then
    // KEY_CTRL, and both stay held until the next NewScreen.
    void Hold(int flags) {
        if ((flags & FLAG_SHIFT) != 0)
            Key(0, KEY_SHIFT);
        if ((flags & FLAG_ALT) != 0)
            Key(0, KEY_ALT);
        if ((flags & FLAG_CTRL) != 0)
            Key(0, KEY_CTRL);
    }
    // The key code is 0, so the character alone decides. Each one goes in at the cursor and moves
    // it on: after typing "hi" into an empty line the cursor is at 2.
    void Type(const std::wstring& text) {
        for (const wchar_t c : text)
            Key(c, 0);
    }
    // Opens the chat, types the line and sends it.
    void Send(const std::wstring& text, bool toEveryone = true) {
        // Sending closes the chat and turns the addressee back to everyone, so both have to be set
        // again before every line.
        pScreen->bChatOpen = true;
        pScreen->bChatToEveryone = toEveryone;
        Type(text);
        Key(KEY_ENTER, KEY_ENTER);
    }

    // The chat channel's lines, taken off it.
    std::vector<SChatLine> ChatLines() {
        std::vector<SChatLine> lines;
        uint32_t color = 0;
        // Read answers null once the channel is empty, which ends the loop. As the lines are taken
        // off, a second call returns just what was written in between, and this lets the tests
        // compare row by row.
        while (const char* line = pBuffer->Read(CHAT_OUT_CHANNEL, &color))
            lines.push_back({line, color});
        return lines;
    }
    // The queued messages as the module takes them.
    std::vector<std::pair<int, int>> Outgoing() {
        std::vector<std::pair<int, int>> messages;
        int message[2] = {};
        // Empties the queue as it goes and gives two numbers for each message. param2 is not among
        // them, so a test that checks it looks at vOutgoing before calling this.
        while (static_cast<IUIScreen*>(pScreen.Get())->GetUIMessage(message))
            messages.emplace_back(message[0], message[1]);
        return messages;
    }

    CRefPtr<CConsoleBuffer> pBuffer = new CConsoleBuffer;
    // Declared after pBuffer because its initializer uses that pointer, and members are destroyed
    // in reverse order, so the slot goes while the buffer still exists.
    CRegistrySlot oBufferSlot{SINGLETON_CONSOLE_BUFFER, pBuffer.Get()};
    COwnerPtr<CTestScreen> pScreen;
    CRefPtr<CKeyChild> pChild;
};

// What closing the chat queues, whether the line was sent, dropped as a repeat or given up with
// Escape.
const std::pair<int, int> CLOSED_MESSAGE = {CHAT_CLOSED, CHAT_SCREEN_ID};

// The rows name their fields with designated initializers, which C++ accepts in declaration order
// only; moving a field here means reordering the rows too.
struct SEditCase {
    const char* name;
    std::wstring text;
    // Counts the characters before the cursor, so it runs from 0 to the length of the text. In
    // "ab" a cursor of 1 stands between the letters: typing x there gives "axb" and a cursor of 2.
    int cursor = 0;
    // Held through the modifier keys before the key.
    int held = 0;
    // The character and the key code arrive together and are set apart here. A printable character
    // wins: '%' with KEY_LEFT gives "a%b" instead of a step to the left.
    int character = 0;
    int key = 0;
    bool down = true;
    // What the caller claims is held; the screen's own word counts.
    int callerFlags = 0;
    // What is not given stays as it was.
    std::optional<std::wstring> newText = {};
    // Optional, because 0 is a real expectation: Home moves the cursor from 2 to 0, while a Delete
    // inside the text names no new cursor and so demands that it stays.
    std::optional<int> newCursor = {};
};

// The stops of Ctrl with an arrow are 0, 2, 4 and 6. Going right passes a run and then the blanks
// after it: from 2 over the comma to 3, over the blank to 4. Going left passes the blanks first:
// from 4 back to 3, then over the comma to 2.
const std::wstring WORDS = L"ab, cd";

// One row a line where it fits; clang-format would give every field a line.
// clang-format off
const SEditCase EDIT_CASES[] = {
    // Typing.
    {.name = "letter inside", .text = L"ab", .cursor = 1, .character = 'x', .newText = L"axb", .newCursor = 2},
    {.name = "letter at the end", .text = L"ab", .cursor = 2, .character = 'x', .newText = L"abx", .newCursor = 3},
    {.name = "blank", .text = L"", .character = ' ', .newText = L" ", .newCursor = 1},
    {.name = "shifted letter", .text = L"", .held = FLAG_SHIFT, .character = 'X', .newText = L"X", .newCursor = 1},
    {.name = "wide character", .text = L"ab", .character = 0x416, .newText = L"\u0416ab", .newCursor = 1},
    {.name = "a printable character wins over its key code", .text = L"ab", .cursor = 1, .character = '%',
     .key = KEY_LEFT, .newText = L"a%b", .newCursor = 2},
    {.name = "control character", .text = L"ab", .cursor = 1, .character = 31},
    {.name = "key going up", .text = L"ab", .cursor = 1, .character = 'x', .down = false},
    {.name = "unknown key", .text = L"ab", .cursor = 1, .key = KEY_F1},
    {.name = "Tab in the middle", .text = L"ab", .cursor = 1, .character = KEY_TAB, .key = KEY_TAB,
     .newText = L"a    b", .newCursor = 5},
    // Removing.
    {.name = "Backspace at the start", .text = L"abc", .character = KEY_BACKSPACE, .key = KEY_BACKSPACE},
    {.name = "Backspace inside", .text = L"abc", .cursor = 2, .character = KEY_BACKSPACE, .key = KEY_BACKSPACE,
     .newText = L"ac", .newCursor = 1},
    {.name = "Delete at the end", .text = L"abc", .cursor = 3, .key = KEY_DELETE},
    {.name = "Delete inside", .text = L"abc", .cursor = 1, .key = KEY_DELETE, .newText = L"ac"},
    // Jumps to the ends.
    {.name = "Home", .text = L"abc", .cursor = 2, .key = KEY_HOME, .newCursor = 0},
    {.name = "Home with Shift", .text = L"abc", .cursor = 2, .held = FLAG_SHIFT, .key = KEY_HOME},
    {.name = "Home with Ctrl", .text = L"abc", .cursor = 2, .held = FLAG_CTRL, .key = KEY_HOME},
    {.name = "End", .text = L"abc", .cursor = 1, .key = KEY_END, .newCursor = 3},
    {.name = "End with Alt", .text = L"abc", .cursor = 1, .held = FLAG_ALT, .key = KEY_END},
    {.name = "End with Ctrl", .text = L"abc", .cursor = 1, .held = FLAG_CTRL, .key = KEY_END},
    // Single steps.
    {.name = "Left", .text = L"abc", .cursor = 2, .key = KEY_LEFT, .newCursor = 1},
    {.name = "Left at the start", .text = L"abc", .key = KEY_LEFT},
    {.name = "Right", .text = L"abc", .cursor = 1, .key = KEY_RIGHT, .newCursor = 2},
    {.name = "Right at the end", .text = L"abc", .cursor = 3, .key = KEY_RIGHT},
    {.name = "Left with Shift", .text = WORDS, .cursor = 6, .held = FLAG_SHIFT, .key = KEY_LEFT},
    {.name = "Right with Shift", .text = WORDS, .held = FLAG_SHIFT, .key = KEY_RIGHT},
    {.name = "Left with Alt", .text = WORDS, .cursor = 6, .held = FLAG_ALT, .key = KEY_LEFT},
    {.name = "the caller's Ctrl is not the screen's", .text = WORDS, .cursor = 6, .key = KEY_LEFT,
     .callerFlags = FLAG_CTRL, .newCursor = 5},
    // Words: letters, then the run of other characters, blanks skipped.
    {.name = "Ctrl+Left from the end", .text = WORDS, .cursor = 6, .held = FLAG_CTRL, .key = KEY_LEFT, .newCursor = 4},
    {.name = "Ctrl+Left over blank and comma", .text = WORDS, .cursor = 4, .held = FLAG_CTRL, .key = KEY_LEFT,
     .newCursor = 2},
    {.name = "Ctrl+Left to the start", .text = WORDS, .cursor = 2, .held = FLAG_CTRL, .key = KEY_LEFT, .newCursor = 0},
    {.name = "Ctrl+Left at the start", .text = WORDS, .held = FLAG_CTRL, .key = KEY_LEFT},
    {.name = "Ctrl+Right from the start", .text = WORDS, .held = FLAG_CTRL, .key = KEY_RIGHT, .newCursor = 2},
    {.name = "Ctrl+Right over comma and blank", .text = WORDS, .cursor = 2, .held = FLAG_CTRL, .key = KEY_RIGHT,
     .newCursor = 4},
    {.name = "Ctrl+Right to the end", .text = WORDS, .cursor = 4, .held = FLAG_CTRL, .key = KEY_RIGHT, .newCursor = 6},
    {.name = "Ctrl+Right at the end", .text = WORDS, .cursor = 6, .held = FLAG_CTRL, .key = KEY_RIGHT},
    {.name = "Ctrl+Shift+Left", .text = WORDS, .cursor = 6, .held = FLAG_CTRL | FLAG_SHIFT, .key = KEY_LEFT, .newCursor = 4},
    {.name = "Ctrl+Alt+Right", .text = WORDS, .held = FLAG_CTRL | FLAG_ALT, .key = KEY_RIGHT, .newCursor = 2},
    {.name = "Ctrl+Left over blanks, then letters", .text = L"ab  cd", .cursor = 4, .held = FLAG_CTRL, .key = KEY_LEFT,
     .newCursor = 0},
    {.name = "Ctrl+Right over letters, then blanks", .text = L"ab  cd", .held = FLAG_CTRL, .key = KEY_RIGHT,
     .newCursor = 4},
    {.name = "a tab is white space", .text = L"ab\tcd", .cursor = 3, .held = FLAG_CTRL, .key = KEY_LEFT, .newCursor = 0},
    {.name = "a character above 255 is a letter", .text = L"a\u0416b c", .cursor = 3, .held = FLAG_CTRL, .key = KEY_LEFT,
     .newCursor = 0},
    {.name = "and is no blank", .text = L"ab \u0416c", .held = FLAG_CTRL, .key = KEY_RIGHT, .newCursor = 3},
    {.name = "one byte beyond ASCII is no letter", .text = L"a\u00E9b", .cursor = 3, .held = FLAG_CTRL, .key = KEY_LEFT,
     .newCursor = 2},
};
// clang-format on

TEST_F(CUIScreenChatTest, EditsTheChatLine) {
    for (const SEditCase& c : EDIT_CASES) {
        SCOPED_TRACE(c.name);
        // Held modifiers would otherwise carry over: a row with Ctrl held would turn the next
        // row's single step into a word jump.
        NewScreen();
        // Goes through real key presses, since the flags handed over with the key itself do not
        // count. The row that passes FLAG_CTRL from the caller alone moves from 6 to 5, not to the
        // word stop at 4.
        Hold(c.held);
        pScreen->sChatText = c.text;
        pScreen->nChatCursor = c.cursor;
        Key(c.character, c.key, c.down, c.callerFlags);
        // A field the row leaves out falls back to the starting value, so a row with neither field
        // checks that the key changes nothing at all.
        EXPECT_EQ(pScreen->sChatText, c.newText.value_or(c.text));
        EXPECT_EQ(pScreen->nChatCursor, c.newCursor.value_or(c.cursor));
        // Editing must leave no trace outside the line: the chat stays open, no message is queued
        // and nothing reaches the channel.
        EXPECT_TRUE(pScreen->bChatOpen);
        EXPECT_TRUE(Outgoing().empty());
        EXPECT_TRUE(ChatLines().empty());
    }
}

TEST_F(CUIScreenChatTest, ClosedChatTakesNoTyping) {
    // With the chat closed none of the four keys may act: no character or Tab blanks are put in,
    // Enter sends nothing and Escape queues no second closing message.
    NewScreen(false);
    Key('x', 0);
    Key(KEY_TAB, KEY_TAB);
    Key(KEY_ENTER, KEY_ENTER);
    Key(KEY_ESCAPE, KEY_ESCAPE);
    EXPECT_EQ(pScreen->sChatText, L"");
    EXPECT_TRUE(Outgoing().empty());
    EXPECT_TRUE(ChatLines().empty());
}

TEST_F(CUIScreenChatTest, EscapeClosesAndKeepsTheAddressee) {
    // Starts with the allies as addressee, because a screen set to everyone could not show the
    // difference: Escape keeps the choice, while Enter turns it back to everyone.
    NewScreen(true, false);
    Type(L"hi");
    Key(KEY_ESCAPE, KEY_ESCAPE);
    EXPECT_FALSE(pScreen->bChatOpen);
    EXPECT_FALSE(pScreen->bChatToEveryone);
    EXPECT_EQ(pScreen->sChatText, L"");
    EXPECT_EQ(pScreen->nChatCursor, 0);
    // Has to come before Outgoing, which takes the message off the queue and does not hand over
    // param2.
    ASSERT_EQ(pScreen->vOutgoing.size(), 1u);
    EXPECT_EQ(pScreen->vOutgoing.front().param2, 0);
    EXPECT_EQ(Outgoing(), (std::vector<std::pair<int, int>>{CLOSED_MESSAGE}));
    EXPECT_TRUE(ChatLines().empty());
}

TEST_F(CUIScreenChatTest, EnterSendsClosesAndAddressesEveryoneAgain) {
    NewScreen(true, false);
    Type(L"hi");
    // Moves the cursor from 2 to 1 before sending. The whole "hi" must still go out, not just the
    // part before the cursor, and the 0 found afterwards must come from a reset.
    Key(0, KEY_LEFT);
    Key(KEY_ENTER, KEY_ENTER);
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

// A null colour leaves that variable unset. The expected colour holds for both lines written, the
// addressee and the text.
struct SColorCase {
    const char* name;
    bool toEveryone;
    const char* chatColor = nullptr;
    const char* alliesColor = nullptr;
    const char* addressee;
    uint32_t color;
};

// The settings are read as C reads integer literals: "0x11223344" is hexadecimal and "010" is
// octal, which gives 8. Each addressee follows its own variable, so setting the allies' colour
// leaves everyone's at the default.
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
        // Empty unless the row sets a colour. They end with the loop's body, which takes the
        // variable back before the next row; the row with just the other colour set relies on that
        // after two rows that set both.
        std::optional<CGlobalVarSlot> chatColor;
        std::optional<CGlobalVarSlot> alliesColor;
        if (c.chatColor != nullptr)
            chatColor.emplace(CHAT_COLOR_VAR, c.chatColor);
        if (c.alliesColor != nullptr)
            alliesColor.emplace(ALLIES_COLOR_VAR, c.alliesColor);
        // Each row sends the same "gg wp", and a third equal line in a row is dropped, so the
        // later rows need a screen that remembers none of the earlier ones.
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
    // The first two "hi" pass and the next two are dropped. "yo" breaks the run, so the count
    // starts afresh: two more "hi" pass and the one after them is dropped.
    const SSend sends[] = {{L"hi", true}, {L"hi", true}, {L"hi", false}, {L"hi", false},
                           {L"yo", true}, {L"hi", true}, {L"hi", true},  {L"hi", false}};
    // One screen serves the whole loop, unlike in the table tests, because the memory of earlier
    // lines is the thing being tested.
    for (const SSend& s : sends) {
        // A dropped line still closes the chat and addresses everyone again.
        Send(s.text, false);
        // A sent line puts two entries on the channel and a dropped one none, not even the
        // addressee. The text is narrowed character by character, which is enough for these ASCII
        // words.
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

// Describes one key and who gets to see it. The modifiers are a sequence of presses and releases,
// not a set of flags, so that a row can also cover letting a key go.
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
    // Equals childAnswer in the rows where the child sees the key, even when the open chat took
    // the character too. It is true without the child just for the swallowed console key.
    bool answer = false;
    // Null when the child must not see the key.
    std::optional<int> childFlags = {};
    // Empty in the rows with a closed chat, which checks that a character bound for the child is
    // not typed as well.
    std::wstring chatText = {};
};

// clang-format off
const SRouteCase ROUTE_CASES[] = {
    {.name = "the console key is swallowed", .key = CONSOLE_KEY, .answer = true},
    {.name = "whatever the caller holds", .key = CONSOLE_KEY, .callerFlags = FLAG_CTRL, .answer = true},
    {.name = "not with Shift held", .modifiers = {{KEY_SHIFT, true}}, .key = CONSOLE_KEY, .childFlags = FLAG_SHIFT},
    {.name = "not with Alt held", .modifiers = {{KEY_ALT, true}}, .key = CONSOLE_KEY, .childAnswer = true,
     .answer = true, .childFlags = FLAG_ALT},
    {.name = "again once Ctrl is let go", .modifiers = {{KEY_CTRL, true}, {KEY_CTRL, false}}, .key = CONSOLE_KEY,
     .answer = true},
    {.name = "not while the chat is open, which takes its character", .chatOpen = true, .character = '`',
     .key = CONSOLE_KEY, .childFlags = 0, .chatText = L"`"},
    {.name = "going up it is the container's", .key = CONSOLE_KEY, .down = false},
    {.name = "a key reaches the child with the screen's flags", .character = 'a', .key = KEY_A,
     .callerFlags = FLAG_SHIFT | FLAG_CTRL, .childAnswer = true, .answer = true, .childFlags = 0},
    {.name = "Ctrl held", .modifiers = {{KEY_CTRL, true}}, .character = 1, .key = KEY_A, .childFlags = FLAG_CTRL},
    {.name = "three held, Alt let go", .modifiers = {{KEY_SHIFT, true}, {KEY_ALT, true}, {KEY_CTRL, true},
     {KEY_ALT, false}}, .key = KEY_A, .callerFlags = FLAG_ALT, .childFlags = FLAG_SHIFT | FLAG_CTRL},
    {.name = "a modifier key carries its own new flag", .key = KEY_SHIFT, .childFlags = FLAG_SHIFT},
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
        // The child was offered the modifier keys as well, so they are cleared away here and vKeys
        // holds nothing but the key under test.
        pChild->vKeys.clear();
        pChild->bAnswer = c.childAnswer;
        EXPECT_EQ(Key(c.character, c.key, c.down, c.callerFlags), c.answer);
        std::vector<SKeyCall> expected;
        // An optional holding 0 counts as set: the child must then see the key with no flags. An
        // empty one means the child must not be called at all.
        if (c.childFlags)
            expected.push_back({c.character, c.key, c.down, *c.childFlags});
        EXPECT_EQ(pChild->vKeys, expected);
        EXPECT_EQ(pScreen->sChatText, c.chatText);
    }
}

}  // namespace
