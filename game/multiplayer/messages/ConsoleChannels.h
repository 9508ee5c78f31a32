#pragma once
// The console channels that multiplayer writes its lines to and reads the
// chat window's lines from.

// Feedback lines, which the log keeps too.
constexpr int CONSOLE_FEEDBACK_CHANNEL = 2;
// The chat window's incoming lines.
constexpr int CONSOLE_CHAT_CHANNEL = 4;
// The chat window's outgoing lines, in pairs of target and text.
constexpr int OUTGOING_CHAT_CHANNEL = 5;
