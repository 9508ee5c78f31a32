/*
 * Prepares meshes for the tests: the fixture registers the mesh class before the texture fixture
 * starts, and removes the mesh variables before that fixture is torn down.
 */
#include "tests/gfx/meshes/MeshTestSupport.h"

#include "base/KavioBinding.h"
#include "kavio/ISaveLoadSystem.h"

void AddMeshClasses() {
    // The initialiser of a static runs once, however many fixtures call this; the factory is
    // static too, because AddFactory is given its address.
    static const bool added = [] {
        static CBasicObjectFactory classes;
        classes.RegisterType<CGeometryMesh>(CLASS_ID_GEOMETRY_MESH);
        GetKavioBinding().pSLS->AddFactory(&classes);
        return true;
    }();
    (void)added;
}

SMeshFilePart TrianglesPart(const std::string& name, int triangles) {
    SMeshFilePart part;
    part.name = name;
    for (int i = 0; i < 3 * triangles; ++i) {
        const auto f = static_cast<float>(i);
        part.positions.push_back({f, f + 0.25f, f + 0.5f});
        part.normals.push_back({-f, 1.0f, 0.0f});
        part.uvs.push_back({f / 8, 1 - f / 8});
        part.corners.push_back({i, i, i});
        part.indices.push_back(static_cast<uint16_t>(i));
    }
    part.sphere = {{1.0f, 2.0f, 3.0f}, 4.0f};
    return part;
}

void CMeshFixture::SetUp() {
    AddMeshClasses();
    CTextureFixture::SetUp();
}

void CMeshFixture::TearDown() {
    RemoveGlobalVars("SharedResource.Mesh.");
    CTextureFixture::TearDown();
}

CRefPtr<CGeometryMesh> CMeshFixture::LoadMesh(const std::string& name, bool* loaded) {
    CRefPtr<CGeometryMesh> mesh = new CGeometryMesh;
    // Load is given no file name, so the mesh must have its name before the call.
    mesh->SetSharedResourceName(name.c_str());
    const bool answer = mesh->Load(1);
    if (loaded != nullptr)
        *loaded = answer;
    return mesh;
}
