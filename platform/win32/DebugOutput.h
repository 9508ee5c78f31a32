#pragma once
// OutputDebugStringA: there is no debugger log here, so the text goes to a
// sink that defaults to stderr; tests put their own sink in to capture it.
// Each module carries its own sink, as each carries its own copy of this layer.

#include <functional>

#include "platform/win32/Types.h"

using DebugOutputSink = std::function<void(const char* text)>;

void OutputDebugStringA(LPCSTR text);

// Installs a sink (an empty one restores stderr); returns the previous one.
DebugOutputSink SetDebugOutputSink(DebugOutputSink sink);
