// Reads arbitrary bytes as the saved form of one class of the animation
// module, the class chosen by the first byte among all that the module's
// factory registers, and writes the object back through the real saver, so
// that wild counts and records show under the sanitizers. The module's
// objects hold no references to other objects in their saved forms, so
// whatever the reader makes from a stream's object table goes with its last
// reference and no keeper is needed.

#include <cstddef>
#include <cstdint>

#include "fuzz/ModuleClasses.h"
#include "tests/support/DebugOutputCapture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 0x7FFFFFFF)
        return 0;
    // The reader's line for every object table would drown the fuzzer's own.
    static const CDebugOutputCapture quiet([](const char*) {});
    ReadAndWriteBack(data, size);
    return 0;
}
