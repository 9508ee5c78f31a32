#pragma once
// The entry points through which every deliverable reaches Kavio's static
// registry and scratch buffers.

#include "kavio/ISingleton.h"
#include "platform/win32/Types.h"

// The same registry on every call.
ISingleton* GetSingletonGlobal_Hook();

// Temporary buffer `index` with room for at least `size` bytes; null for an
// index outside 0 to 9. Scratch until the next call with the same index.
BYTE* GetTempRawBuffer_Hook(unsigned size, int index);
