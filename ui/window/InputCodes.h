#pragma once
// The input module's codes as the windows receive them: the keys, the
// modifier flags that come with a key, the mouse buttons of a press, and what
// typing a line of text takes.

constexpr int KEY_BACKSPACE = 8;
constexpr int KEY_TAB = 9;
constexpr int KEY_ENTER = 13;
constexpr int KEY_SHIFT = 16;
constexpr int KEY_CTRL = 17;
constexpr int KEY_ALT = 18;
constexpr int KEY_ESCAPE = 27;
constexpr int KEY_PAGE_UP = 33;
constexpr int KEY_PAGE_DOWN = 34;
constexpr int KEY_END = 35;
constexpr int KEY_HOME = 36;
constexpr int KEY_LEFT = 37;
constexpr int KEY_UP = 38;
constexpr int KEY_RIGHT = 39;
constexpr int KEY_DOWN = 40;
constexpr int KEY_DELETE = 46;
constexpr int KEY_F1 = 112;

constexpr int FLAG_SHIFT = 1;
constexpr int FLAG_ALT = 2;
constexpr int FLAG_CTRL = 4;

constexpr int LEFT_BUTTON = 1;
constexpr int RIGHT_BUTTON = 2;

// Characters below this one are control characters, never typed.
constexpr int FIRST_PRINTABLE = 32;
// The spaces a tab types.
constexpr int TAB_SPACES = 4;
