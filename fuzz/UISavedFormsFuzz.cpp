// Reads arbitrary bytes as the saved form of one class of the interface
// module, the class chosen by the first byte among all that the module's
// factory registers, writes the object back through the real saver and lets
// it go as its owner would, so that wild values show under the sanitizers.
// A mini-map, read with textures in memory, then draws a frame: its Update
// rasterises the saved units, shoot areas and signals into the overlay.
// The saver writes each object once and only what was read into it, so
// writing back costs no more than reading did.

#include <cstddef>
#include <cstdint>

#include "fuzz/KeptObjects.h"
#include "fuzz/UISavedForms.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/MemoryTextureGFX.h"
#include "tests/support/SaverTestSupport.h"
#include "ui/IUIMiniMap.h"

// The frame's real time: the seed's signals are on the way then.
constexpr unsigned FRAME_TIME = 1000;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > 0x7FFFFFFF)
        return 0;
    // The reader's line for every object table would drown the fuzzer's own.
    static const CDebugOutputCapture quiet([](const char*) {});
    SWindowManagers& managers = WindowManagers();
    managers.StartRun();
    CKeptObjects kept(managers.factory);
    const int classID = ChosenUIClass(data[0]);
    // Made anew for each run, since it notes every call and keeps every
    // texture; the mini-map's reading makes its textures there.
    CRefPtr<CMemoryTextureGFX> gfx = new CMemoryTextureGFX;
    CRegistrySlot gfxSlot(SINGLETON_GFX, gfx.Get());
    // Owned, as a screen owns its windows: a container's children hold it by
    // ordinary references, which alone would keep the tree alive. Dropping
    // the owner empties it first.
    COwnerPtr<IRefCount> object = managers.factory->CreateObject(classID);
    // Every class of the module's table is in the common factory.
    if (!object)
        __builtin_trap();
    SerializeWindowChunk(Open(Bytes(data + 1, data + size), &kept).Get(), object);
    if (classID == CLASS_ID_UI_MINI_MAP) {
        auto* map = dynamic_cast<IUIMiniMap*>(object.Get());
        if (map == nullptr)
            __builtin_trap();
        managers.managers.pTimer->nRealTime = FRAME_TIME;
        map->Update(&FRAME_TIME);
        map->Draw(gfx);
    }
    Save([&](IStructureSaver* saver) { SerializeWindowChunk(saver, object); }, managers.factory);
    return 0;
}
