#pragma once
// Takes the debug output (OutputDebugStringA, DebugTrace) over for the
// object's life: collects it as text, or hands it to a sink of the caller's,
// and puts back the sink that was there before at the end. Each binary has
// its own sink: this one takes the output of the binary it is built into.

#include <string>
#include <utility>

#include "platform/win32/DebugOutput.h"

class CDebugOutputCapture {
public:
    // Collects the output into Text().
    CDebugOutputCapture() {
        oPrevious = SetDebugOutputSink([this](const char* text) { sText += text; });
    }
    // Hands the output to `sink` instead (one that drops it keeps a run quiet).
    explicit CDebugOutputCapture(DebugOutputSink sink) { oPrevious = SetDebugOutputSink(std::move(sink)); }
    ~CDebugOutputCapture() { SetDebugOutputSink(std::move(oPrevious)); }
    CDebugOutputCapture(const CDebugOutputCapture&) = delete;
    CDebugOutputCapture& operator=(const CDebugOutputCapture&) = delete;

    // Everything collected so far.
    const std::string& Text() const { return sText; }
    void Clear() { sText.clear(); }

private:
    DebugOutputSink oPrevious;
    std::string sText;
};
