#pragma once
// The graphics engine on a scripted Direct3D (no GL context is needed), with
// its device, registered beside a memory storage as the main data storage:
// what the fuzz targets of the engine's file readers load through. A target
// keeps one for its whole run, since building them for every input would
// drown the reader's time.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/KavioBinding.h"
#include "gfx/engine/GraphicsEngine.h"
#include "kavio/IDataStorage.h"
#include "kavio/IDataStream.h"
#include "kavio/ISaveLoadSystem.h"
#include "tests/support/ScriptedDirect3D.h"

// One adapter with one full-screen mode it can render to, whose device
// makes every texture it can lay out.
inline std::shared_ptr<SScriptedDirect3D> FuzzDirect3D() {
    auto d3d = std::make_shared<SScriptedDirect3D>();
    SScriptedAdapter adapter;
    adapter.description = "Fuzz adapter";
    adapter.caps.DeviceType = D3DDEVTYPE_HAL;
    adapter.caps.DevCaps = D3DDEVCAPS_HWRASTERIZATION | D3DDEVCAPS_TEXTUREVIDEOMEMORY;
    adapter.displayMode = {640, 480, 60, D3DFMT_X8R8G8B8};
    adapter.modes = {adapter.displayMode};
    d3d->adapters.push_back(adapter);
    d3d->deviceTypes.insert(D3DFMT_X8R8G8B8);
    d3d->formats.insert({D3DUSAGE_RENDERTARGET, D3DRTYPE_SURFACE, D3DFMT_X8R8G8B8});
    return d3d;
}

struct SScriptedEngineServices {
    SScriptedEngineServices() {
        engine = new CGraphicsEngine;
        engine->Init("Fuzz adapter", nullptr);
        engine->SetMode(640, 480, 32, -1, 1, 0);
        storage = GetKavioBinding().pSLS->CreateStorage("", STREAM_ACCESS_READ, STORAGE_TYPE_MEMORY);
        GetKavioBinding().pSingleton->Register(SINGLETON_GFX, engine.Get());
        GetKavioBinding().pSingleton->Register(SINGLETON_MAIN_STORAGE, storage.Get());
    }

    // Stores the input as the file of that name in the storage, forgetting
    // what the script kept of the inputs before: a long run must not pile up
    // every call and the bytes of every buffer made (live buffers keep their
    // own). False for an input too large for a stream.
    bool StartInput(const char* fileName, const uint8_t* data, size_t size) {
        if (size > 0x7FFFFFFF)
            return false;
        d3d->log.clear();
        d3d->bufferBytes.clear();
        CRefPtr<IDataStream> file = storage->CreateStream(fileName, STREAM_ACCESS_WRITE);
        return file && file->Write(data, static_cast<int>(size)) == static_cast<int>(size);
    }

    std::shared_ptr<SScriptedDirect3D> d3d = FuzzDirect3D();
    CDirect3DCreatorScope creator{ScriptedDirect3DCreator(d3d)};
    CRefPtr<IGFX> engine;
    CRefPtr<IDataStorage> storage;
};
