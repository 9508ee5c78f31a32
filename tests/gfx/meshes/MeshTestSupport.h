#pragma once
// Meshes on the scripted Direct3D, loaded from files of the mesh maker in a
// memory storage: the texture fixture's engine and storage, with the mesh
// class in the common factory.

#include <string>
#include <vector>

#include "gfx/meshes/GeometryMesh.h"
#include "tests/gfx/textures/TextureTestSupport.h"
#include "tools/meshes/MeshWriter.h"

// The graphics module's mesh class, in the common factory of the test
// program, where the module's own factory is not. Once per program.
void AddMeshClasses();

// A part of one triangle per three corners, corner i numbering position,
// normal and texture coordinates i, whose values tell the corners apart.
SMeshFilePart TrianglesPart(const std::string& name, int triangles);

class CMeshFixture : public CTextureFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    void WriteMesh(const std::string& name, const SMeshFile& mesh) { WriteFile(name, MeshFileBytes(mesh)); }
    // A new mesh of that name, loaded or not: Load's answer goes to `loaded`.
    CRefPtr<CGeometryMesh> LoadMesh(const std::string& name, bool* loaded = nullptr);
};
