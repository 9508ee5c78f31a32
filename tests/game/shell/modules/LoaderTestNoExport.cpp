// A test module that is a library but no module: it exports something, but
// not GetModuleDescriptor.
#include "platform/win32/Types.h"

DLL_EXPORT int GetModuleDescriptorVersion() { return 0x100; }
