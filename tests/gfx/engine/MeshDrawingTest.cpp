// Meshes drawn part by part, each part with the caller's matrix at its part
// index, loaded first when they have no parts.
#include <string>
#include <vector>

#include "gfx/meshes/MeshParts.h"
#include "tests/gfx/engine/BufferTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// A mesh whose every load brings the parts the test gave it.
class CTestMesh : public CTRefCount<IGFXMesh>, public IMeshParts {
public:
    std::vector<SMeshPart> loaded;
    std::vector<int> loads;

    void SwapData(ISharedResource* /*other*/) override {}
    uint32_t GetRefCount() override { return GetRefCountWord(); }
    const char* GetSharedResourceName() override { return ""; }
    void SetSharedResourceName(const char* /*name*/) override {}
    bool Load(int mode) override {
        loads.push_back(mode);
        parts = loaded;
        return true;
    }
    void Unload() override { parts.clear(); }
    const SBoundingSphere* GetBoundingSphere() override { return &sphere; }
    const SBoundingBox* GetBoundingBox() override { return &box; }
    bool HitTest(const CVec2& /*point*/, const CMatrix4* /*matrices*/) override { return false; }
    const std::vector<SMeshPart>& GetParts() override { return parts; }

private:
    std::vector<SMeshPart> parts;
    SBoundingSphere sphere = {};
    SBoundingBox box = {};
};

class MeshDrawingTest : public CBufferEngineFixture {
protected:
    // The parts hold buffers of the device, which the fixture counts.
    void TearDown() override {
        mesh.Reset();
        CBufferEngineFixture::TearDown();
    }

    // A part of `triangles` triangles over as many corners as indices.
    SMeshPart Part(int partIndex, int triangles) {
        SMeshPart part;
        part.vertices = engine->CreateVertices(3 * triangles, FVF_274, TRIANGLES, 0, nullptr);
        part.indices = engine->CreateIndices(3 * triangles, D3DFMT_INDEX16, TRIANGLES, 0, nullptr);
        part.partIndex = partIndex;
        return part;
    }

    // The world matrices sent and the draws, in order; matrix i of the
    // caller's array has every element i + 1.
    Lines MeshCalls() const {
        Lines calls;
        for (const std::string& line : d3d->log) {
            if (line.starts_with("SetTransform 256 "))
                calls.push_back("world " + line.substr(line.rfind(' ') + 1));
            else if (line.starts_with("DrawIndexedPrimitive "))
                calls.push_back(line);
        }
        return calls;
    }

    static std::vector<CMatrix4> Matrices(int count) {
        std::vector<CMatrix4> matrices(count);
        for (int i = 0; i < count; ++i)
            for (float& element : matrices[i].m)
                element = static_cast<float>(i + 1);
        return matrices;
    }

    CRefPtr<CTestMesh> mesh = new CTestMesh;
};

TEST_F(MeshDrawingTest, EachPartIsDrawnInStoredOrderWithTheMatrixOfItsPartIndex) {
    // Stored as a load reorders them: the hull first, then both propellers.
    mesh->loaded = {Part(1, 2), Part(0, 1), Part(2, 3)};
    const std::vector<CMatrix4> matrices = Matrices(3);
    d3d->log.clear();
    EXPECT_TRUE(engine->DrawMesh(mesh, matrices.data(), 7));
    const Lines DRAWN = {"world 2", "DrawIndexedPrimitive 4 0 6 0 2",
                         "world 1", "DrawIndexedPrimitive 4 0 3 0 1",
                         "world 3", "DrawIndexedPrimitive 4 0 9 0 3"};
    EXPECT_EQ(MeshCalls(), DRAWN);
    EXPECT_EQ(mesh->loads, std::vector<int>{0}) << "loaded for it had no parts";

    d3d->log.clear();
    EXPECT_TRUE(engine->DrawMesh(mesh, matrices.data(), 0));
    EXPECT_EQ(MeshCalls(), DRAWN);
    EXPECT_EQ(mesh->loads, std::vector<int>{0}) << "not loaded again";
}

TEST_F(MeshDrawingTest, AMeshThatLoadsNoPartsIsLoadedAtEveryDraw) {
    const std::vector<CMatrix4> matrices = Matrices(1);
    EXPECT_TRUE(engine->DrawMesh(mesh, matrices.data(), 0));
    EXPECT_TRUE(engine->DrawMesh(mesh, matrices.data(), 0));
    EXPECT_EQ(mesh->loads, (std::vector<int>{0, 0}));
    EXPECT_EQ(MeshCalls(), Lines{});
}

TEST_F(MeshDrawingTest, APartThatCannotBeDrawnFailsTheDrawButNotTheOtherParts) {
    SMeshPart broken = Part(0, 1);
    broken.vertices.Reset();
    mesh->loaded = {broken, Part(1, 1)};
    const std::vector<CMatrix4> matrices = Matrices(2);
    d3d->log.clear();
    EXPECT_FALSE(engine->DrawMesh(mesh, matrices.data(), 0));
    EXPECT_EQ(MeshCalls(), (Lines{"world 1", "world 2", "DrawIndexedPrimitive 4 0 3 0 1"}));
    EXPECT_FALSE(engine->DrawMesh(nullptr, matrices.data(), 0));
    EXPECT_FALSE(engine->DrawMesh(mesh, nullptr, 0));
}

}  // namespace
