#pragma once
// The mesh manager: one table of meshes (CGeometryMesh) keyed by name, each
// loaded on the first GetMesh of its name. Mesh files carry no extension of
// their own; "SharedResource.Mesh.Ext" is published empty.

#include "base/share/SingleShareManager.h"
#include "gfx/IGFXMesh.h"
#include "gfx/IMeshManager.h"

constexpr int CLASS_ID_MESH_MANAGER = 0x10030003;

// The table's chunk in saved games: no other chunk of a game's main data
// uses it.
constexpr ChunkID CHUNK_MESH_TABLE = 105;

class CMeshShare : public CBasicShare<IGFXMesh, CLASS_ID_GEOMETRY_MESH> {
public:
    CMeshShare() : CBasicShare(CHUNK_MESH_TABLE, "") {}
};

class CMeshManager : public CTSingleShareManager<IMeshManager, CMeshShare> {
public:
    CMeshManager() : CTSingleShareManager("SharedResource.Mesh.Ext") {}

    IGFXMesh* GetMesh(const char* name) override { return GetResource(name); }
};
