#pragma once
// The services the multiplayer manager reaches through the registry: the
// game timer's real time, the screens' notification queue and the console.
// Each does nothing, or answers 0, when its service is not registered.

#include <cstdint>

// Real time of the game timer, in milliseconds.
uint32_t GetRealTime();
// A notification of the code without a record.
void PostManagerNotification(int code);
// A line on the console's feedback channel, in colour 0, for the log too.
void WriteFeedback(const char* text);
// A line on the console's chat channel.
void WriteChatLine(const wchar_t* text, uint32_t colour);
