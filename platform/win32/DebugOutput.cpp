/*
 * Passes debug text to a replaceable sink, or to stderr while none is set; writing and replacing
 * both lock the one slot that CurrentSink holds.
 */
#include "platform/win32/DebugOutput.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace {

// Recursive, so that a sink may write debug output itself.
struct SSinkSlot {
    std::recursive_mutex lock;
    DebugOutputSink sink;
};

SSinkSlot& CurrentSink() {
    // Built on first use, so text written during another file's static initialisation already
    // finds it.
    static SSinkSlot slot;
    return slot;
}

}  // namespace

void OutputDebugStringA(LPCSTR text) {
    if (text == nullptr)
        return;
    SSinkSlot& slot = CurrentSink();
    const std::lock_guard guard(slot.lock);
    if (slot.sink)
        slot.sink(text);
    else
        std::fputs(text, stderr);
}

DebugOutputSink SetDebugOutputSink(DebugOutputSink sink) {
    SSinkSlot& slot = CurrentSink();
    const std::lock_guard guard(slot.lock);
    return std::exchange(slot.sink, std::move(sink));
}
