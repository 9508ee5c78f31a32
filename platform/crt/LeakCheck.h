#pragma once
// The leak report at exit of the C runtime's debug heap, here LeakSanitizer's
// when the program is built with it. Kept: an allocation the program keeps on
// purpose until it ends is left out of the report, with what it points to.
// Dropped: the debug heap's block types and checkpoints. Without a leak
// checker nothing is done.

namespace NCrt {

// `object` points into the allocation to leave out.
void KeepForTheRun(const void* object);

}  // namespace NCrt
