// Reads arbitrary bytes as the saved form of one class of the sound module,
// the class chosen by the first byte among all that the module's factory
// registers (the engine with its melodies and fade worker, play lists,
// samples, sounds and the manager), and writes the object back through the
// real saver, so that wild values show under the sanitizers. The sound layer
// is the recording double: a class that reaches for the library on load gets
// answers without a device, and every melody file opens, so that a loaded
// melody starts again. No engine is in the registry: a saved fade works out
// the time it had left but starts no worker thread.
// Objects the saver makes from the stream's object table are sounds too,
// which hold nothing that holds them back: the saver's references are the
// last, and no keeper is needed.

#include <cstddef>
#include <cstdint>

#include "fuzz/ModuleClasses.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/RecordingSoundLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 0x7FFFFFFF)
        return 0;
    // The reader's line for every object table would drown the fuzzer's own.
    static const CDebugOutputCapture quiet([](const char*) {});
    // The double keeps every call; a long run must not pile them up.
    SoundLibraryCalls().Reset();
    SoundLibraryCalls().openStreams = true;
    ReadAndWriteBack(data, size);
    return 0;
}
