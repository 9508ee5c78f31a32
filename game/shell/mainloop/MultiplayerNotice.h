#pragma once
// Notices of the multiplayer game that reach the main loop as a command:
// the parameter packs the notice's kind in its low byte, a player number in
// the next one and an extra value in the high 16 bits. A player who left or
// fell out of step is announced in red on the console with an interface
// sound; the notices are handed on to the interface screens as messages,
// whose meaning is the screens' own.

class IInput;
class IScene;

constexpr int COMMAND_MULTIPLAYER_NOTICE = 0x110007;

constexpr int NOTICE_PLAYER_LEFT = 0;
constexpr int NOTICE_PLAYER_OUT_OF_SYNC = 1;

// The screens' messages, named after the notice kind that posts them; a
// player who left is posted as notices 3 and 5 are.
constexpr int MESSAGE_NOTICE_2 = 0x200408;
constexpr int MESSAGE_NOTICE_3 = 0x200409;
constexpr int MESSAGE_NOTICE_4 = 0x20040E;
constexpr int MESSAGE_NOTICE_5 = 0x20040F;
constexpr int MESSAGE_NOTICE_6_7 = 0x200413;

// Either service may be null; its part is then skipped.
void HandleMultiplayerNotice(int param, IInput* input, IScene* scene);
