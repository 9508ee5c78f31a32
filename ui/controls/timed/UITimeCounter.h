#pragma once
// A plain window with a bar inside a background rectangle. A start message
// (UI_TIME_COUNTER_START) for the counter notes the game time and the end
// time; each Update then sets the bar's length from the share of the span
// the game time has passed, from "Begin" to "End", until the time is past
// the end. The game time stops while the game is paused, and so does the bar.
//
// The background and the bar are handed to the visitor whether the window
// is visible or not; the window's own look and text follow only when it is.
// A counter read from a screen file shows its end length until started.

#include <cstdint>

#include "platform/win32/Types.h"
#include "ui/window/SimpleWindow.h"

class CUITimeCounter : public CSimpleWindow {
public:
    // Chunks of the saved form; chunk 1 holds the window's own.
    static constexpr uint8_t CHUNK_WINDOW = 1;
    static constexpr uint8_t CHUNK_START_TIME = 2;
    static constexpr uint8_t CHUNK_END_TIME = 3;
    static constexpr uint8_t CHUNK_RUNNING = 4;
    static constexpr uint8_t CHUNK_BEGIN = 5;
    static constexpr uint8_t CHUNK_END = 6;
    static constexpr uint8_t CHUNK_LENGTH = 7;
    static constexpr uint8_t CHUNK_VERTICAL = 8;
    static constexpr uint8_t CHUNK_COLOR = 9;
    static constexpr uint8_t CHUNK_BG_COLOR = 10;
    static constexpr uint8_t CHUNK_COLOR_DISABLED = 11;

    CUITimeCounter() = default;
    CUITimeCounter& operator=(CUITimeCounter&&) = default;

    // The window's keys, then "Begin", "End", "Vertical", "Color",
    // "ColorDisabled" (the "Color" just read when absent) and "BGColor";
    // reading ends with the bar at its end length.
    int SerializeTree(IDataTree* tree) override;
    // The running count is kept as it was.
    int Serialize(IStructureSaver* saver) override;
    ~CUITimeCounter() override = default;
    // The bar's length at the game time now; the argument is not used.
    // Always true.
    bool Update(const unsigned* time) override;
    void Visit(IUIVisitor* visitor) override;
    // A start message for this counter answers 1; one flagged
    // UI_MESSAGE_PASS_UP answers what the parent does when that is not 0;
    // any other answers 0.
    int ProcessMessage(SUIMessage* message) override;

    bool IsRunning() const { return bRunning; }
    float GetLength() const { return fLength; }

protected:
    unsigned nStartTime = 0;
    // Start time + duration, modulo 2^32.
    unsigned nEndTime = 0;
    bool bRunning = false;
    float fBegin = 0;
    float fEnd = 0;
    float fLength = 0;
    bool bVertical = true;
    DWORD nColor = 0xFFFFFFFF;
    DWORD nBGColor = 0xFF000000;
    DWORD nColorDisabled = 0xFFFFFFFF;
};
