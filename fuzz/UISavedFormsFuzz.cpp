// Reads arbitrary bytes as the saved form of one class of the interface
// module, the class chosen by the first byte among all that the module's
// factory registers, writes the object back through the real saver and lets
// it go as its owner would, so that wild values show under the sanitizers.
// The saver writes each object once and only what was read into it, so
// writing back costs no more than reading did.

#include <cstddef>
#include <cstdint>

#include "fuzz/KeptObjects.h"
#include "fuzz/UISavedForms.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/SaverTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 0x7FFFFFFF)
        return 0;
    // The reader's line for every object table would drown the fuzzer's own.
    static const CDebugOutputCapture quiet([](const char*) {});
    SWindowManagers& managers = WindowManagers();
    managers.StartRun();
    CKeptObjects kept(managers.factory);
    // Owned, as a screen owns its windows: a container's children hold it by
    // ordinary references, which alone would keep the tree alive. Dropping
    // the owner empties it first.
    COwnerPtr<IRefCount> object = managers.factory->CreateObject(ChosenUIClass(data[0]));
    // Every class of the module's table is in the common factory.
    if (!object)
        __builtin_trap();
    SerializeWindowChunk(Open(Bytes(data + 1, data + size), &kept).Get(), object);
    Save([&](IStructureSaver* saver) { SerializeWindowChunk(saver, object); }, managers.factory);
    return 0;
}
