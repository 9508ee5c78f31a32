#include "platform/win32/DebugOutput.h"

#include <cstdio>
#include <utility>

namespace {

DebugOutputSink& CurrentSink() {
    static DebugOutputSink sink;
    return sink;
}

}  // namespace

void OutputDebugStringA(LPCSTR text) {
    if (text == nullptr)
        return;
    if (const DebugOutputSink& sink = CurrentSink())
        sink(text);
    else
        std::fputs(text, stderr);
}

DebugOutputSink SetDebugOutputSink(DebugOutputSink sink) {
    return std::exchange(CurrentSink(), std::move(sink));
}
