#pragma once
// OutputDebugStringA: there is no debugger log here, so the text goes to a
// sink that defaults to stderr; tests put their own sink in to capture it.
// Each module carries its own sink, as each carries its own copy of this layer.
// Any thread may write: a line goes to the sink whole, and a sink being
// swapped is never called at the same time; the sink runs under the lock,
// so it must not wait for another thread that writes.

#include <functional>

#include "platform/win32/Types.h"

using DebugOutputSink = std::function<void(const char* text)>;

void OutputDebugStringA(LPCSTR text);

// Installs a sink (an empty one restores stderr); returns the previous one.
DebugOutputSink SetDebugOutputSink(DebugOutputSink sink);
