#pragma once
// The mesh manager: meshes shared by name, each loaded once from its file and
// held by the manager until it is cleared. Returned meshes carry no reference
// for the caller; one that keeps a mesh takes its own.

#include "base/share/ISharedManager.h"

class IGFXMesh;

constexpr int SINGLETON_MESH_MANAGER = 0x10030003;

class IMeshManager : public ISharedManager {
public:
    // Null when the mesh file cannot be read; nothing is kept then.
    virtual IGFXMesh* GetMesh(const char* name) = 0;

protected:
    ~IMeshManager() = default;
};
