#include "ui/window/WindowTreeRevision.h"

#include <atomic>

namespace {

// Atomic: windows may be made and changed on more than one thread, and a
// count that lost a step would leave a kept answer standing after a change.
std::atomic<uint64_t> nWindowTreeRevision{0};

}  // namespace

uint64_t CWindowTreeRevision::Current() { return nWindowTreeRevision.load(std::memory_order_relaxed); }

void CWindowTreeRevision::Advance() { nWindowTreeRevision.fetch_add(1, std::memory_order_relaxed); }
