// The mesh manager: meshes shared by name and loaded once, reloaded on every
// get in reload mode 2, cleared whole or where unheld, and unloaded and
// loaded again by the engine around a device reset.
#include "gfx/meshes/MeshManager.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/gfx/meshes/MeshTestSupport.h"
#include "tests/support/GlobalVarText.h"

namespace {

class MeshManagerTest : public CMeshFixture {
protected:
    // The slot was filled with the manager's bare pointer, so it is emptied before the manager is
    // released, and the base fixture goes last.
    void TearDown() override {
        oManagerSlot.reset();
        pManager.Reset();
        CMeshFixture::TearDown();
    }

    // A mesh of `parts` parts named after their place.
    void WriteParts(const std::string& name, int parts) {
        SMeshFile mesh;
        for (int i = 0; i < parts; ++i)
            mesh.parts.push_back(TrianglesPart("part" + std::to_string(i), 1));
        WriteMesh(name, mesh);
    }

    // Needs a mesh that is a CGeometryMesh, since the result of the cast is used at once.
    static size_t PartCount(IGFXMesh* mesh) { return dynamic_cast<CGeometryMesh*>(mesh)->GetParts().size(); }

    CRefPtr<CMeshManager> pManager = new CMeshManager;
    std::optional<CRegistrySlot> oManagerSlot;
};

TEST_F(MeshManagerTest, InitPublishesAnEmptyExtension) {
    // A value set beforehand shows that Init overwrites the variable.
    SetGlobalVar("SharedResource.Mesh.Ext", ".old");
    EXPECT_TRUE(pManager->Init());
    EXPECT_EQ(GlobalVarText("SharedResource.Mesh.Ext"), "");
}

TEST_F(MeshManagerTest, AMeshIsLoadedOnceAndSharedByName) {
    WriteParts("boat", 2);
    IGFXMesh* boat = pManager->GetMesh("boat");
    ASSERT_NE(boat, nullptr);
    EXPECT_EQ(PartCount(boat), 2u);
    // The one owning reference is the table's, so a caller who keeps the mesh must take its own.
    EXPECT_EQ(boat->GetRefCount(), static_cast<uint32_t>(REF_OWNING)) << "the caller gets no reference";
    WriteParts("boat", 3);
    EXPECT_EQ(pManager->GetMesh("boat"), boat);
    EXPECT_EQ(PartCount(boat), 2u) << "not read again in reload mode 1";

    pManager->SetReloadMode(SHARE_RELOAD_ALWAYS);
    EXPECT_EQ(pManager->GetMesh("boat"), boat);
    EXPECT_EQ(PartCount(boat), 3u) << "read again into the same mesh";
    EXPECT_EQ(pManager->GetMesh(nullptr), nullptr);
}

TEST_F(MeshManagerTest, AMeshWhoseFileCannotBeReadIsNotKept) {
    EXPECT_EQ(pManager->GetMesh("missing"), nullptr);
    SMeshFile damaged;
    damaged.parts.push_back(TrianglesPart("hull", 1));
    // The part has three corners, numbered 0 to 2, so index 9 points past them and the load fails.
    damaged.parts[0].indices[0] = 9;
    WriteMesh("damaged", damaged);
    EXPECT_EQ(pManager->GetMesh("damaged"), nullptr);
    EXPECT_EQ(pManager->Clear(SHARED_CLEAR_ALL, 0, 0), 0) << "no entry was made";

    WriteParts("missing", 1);
    EXPECT_NE(pManager->GetMesh("missing"), nullptr) << "found once its file is there";
}

TEST_F(MeshManagerTest, ClearingDropsEveryMeshOrThoseHeldByTheTableAlone) {
    WriteParts("boat", 1);
    WriteParts("raft", 1);
    // The smart pointer adds a reference that keeps the boat through the first Clear; the raft's
    // pointer is dropped untouched.
    CRefPtr<IGFXMesh> boat = pManager->GetMesh("boat");
    ASSERT_NE(pManager->GetMesh("raft"), nullptr);
    EXPECT_EQ(pManager->Clear(SHARED_CLEAR_UNREFERENCED, 0, 0), 1) << "the raft went, the boat is held";
    EXPECT_EQ(pManager->Clear(2, 5, 1000), 0) << "any other mode is the same";
    EXPECT_EQ(boat->IsValid(), 1);
    EXPECT_EQ(pManager->Clear(SHARED_CLEAR_ALL, 0, 0), 1);
    EXPECT_EQ(boat->IsValid(), 0) << "held elsewhere, it was cleared";
    EXPECT_EQ(PartCount(boat), 0u);
    // The old boat is still held here, so its address cannot be reused and a different pointer
    // proves a new object.
    EXPECT_NE(pManager->GetMesh("boat"), boat.Get()) << "a new mesh for the name";
}

TEST_F(MeshManagerTest, TheEngineUnloadsMeshesBeforeAResetAndLoadsThemAfterIt) {
    oManagerSlot.emplace(SINGLETON_MESH_MANAGER, pManager.Get());
    // One round has the reset succeed and one has it fail, which leaves the mesh unloaded with no
    // parts.
    for (HRESULT reset : {D3D_OK, D3DERR_INVALIDCALL}) {
        SCOPED_TRACE(reset);
        WriteParts("boat", 1);
        IGFXMesh* boat = pManager->GetMesh("boat");
        ASSERT_EQ(PartCount(boat), 1u);
        // The new name and the two-part file tell a reload apart: it restores the name the mesh
        // was asked for and reads the parts anew.
        boat->SetSharedResourceName("renamed");
        WriteParts("boat", 2);
        // Counted while the mesh is loaded. A failed reset leaves two objects fewer; a good one
        // restores the count, though the mesh now has two parts instead of one.
        const int alive = d3d->alive;
        d3d->testCooperativeLevel.next = {D3DERR_DEVICENOTRESET};
        d3d->reset.next = {reset};
        engine->IsDeviceReady();
        ASSERT_EQ(d3d->Count("Reset"), 1);
        const bool reloaded = SUCCEEDED(reset);
        EXPECT_STREQ(boat->GetSharedResourceName(), reloaded ? "boat" : "renamed");
        EXPECT_EQ(PartCount(boat), reloaded ? 2u : 0u);
        EXPECT_EQ(d3d->alive, reloaded ? alive : alive - 2) << "the old buffers went before the reset";
        // The next round again expects exactly one Reset in the log and a boat loaded afresh with
        // one part.
        d3d->log.clear();
        pManager->Clear(SHARED_CLEAR_ALL, 0, 0);
    }
}

}  // namespace
