// Meshes loaded from their files: the parts with their buffers, the order
// that puts propellers last, the bounds, the refusal of files that point
// outside their own lists, hit tests and drawing part by part.
#include "gfx/meshes/GeometryMesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/gfx/engine/BufferTestSupport.h"
#include "tests/gfx/meshes/MeshTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

// Eight floats of four bytes each: position, normal and one pair of texture coordinates.
constexpr int VERTEX_BYTES = 32;

// The stored parts' (part index, propeller flag) pairs.
std::vector<std::pair<int, int>> PartOrder(CGeometryMesh* mesh) {
    std::vector<std::pair<int, int>> order;
    for (const SMeshPart& part : mesh->GetParts())
        order.emplace_back(part.partIndex, part.propeller);
    return order;
}

// Moves x and y only.
CMatrix4 Translation(float x, float y) {
    CMatrix4 matrix = {};
    // Ones on the diagonal leave a point as it is; the offsets stand in the fourth element of the
    // first and second row.
    matrix.m[0] = matrix.m[5] = matrix.m[10] = matrix.m[15] = 1.0f;
    matrix.m[3] = x;
    matrix.m[7] = y;
    return matrix;
}

using GeometryMeshTest = CMeshFixture;

TEST_F(GeometryMeshTest, PropellersAreStoredLastAndEveryPartKeepsItsPlaceInTheFile) {
    WriteMesh("boat", {.parts = {TrianglesPart("propeller", 1), TrianglesPart("hull", 2),
                                 TrianglesPart("Propeller", 1)}});
    bool loaded = false;
    CRefPtr<CGeometryMesh> mesh = LoadMesh("boat", &loaded);
    ASSERT_TRUE(loaded);
    const auto order = PartOrder(mesh);
    ASSERT_EQ(order.size(), 3u);
    // The hull is second in the file, so it moves to the front but keeps part index 1. The two
    // propellers may follow in either order; only their place after the hull is fixed.
    EXPECT_EQ(order[0], std::make_pair(1, 0));
    EXPECT_TRUE((order[1] == std::make_pair(0, 1) && order[2] == std::make_pair(2, 1)) ||
                (order[1] == std::make_pair(2, 1) && order[2] == std::make_pair(0, 1)));
}

TEST_F(GeometryMeshTest, OnlyTheNamePropellerInAnyCaseMakesAPropeller) {
    // The near misses are one letter more, one letter less, a leading space and a trailing byte
    // outside ASCII. The whole name has to match, not just its beginning.
    const struct {
        const char* name;
        int propeller;
    } CASES[] = {{"propeller", 1}, {"PROPELLER", 1},  {"ProPeller", 1},     {"propellers", 0},
                 {"propelle", 0},  {" propeller", 0}, {"propeller\xC9", 0}, {"", 0}};
    for (const auto& c : CASES) {
        WriteMesh("named", {.parts = {TrianglesPart(c.name, 1)}});
        CRefPtr<CGeometryMesh> mesh = LoadMesh("named");
        ASSERT_EQ(mesh->GetParts().size(), 1u) << c.name;
        EXPECT_EQ(mesh->GetParts()[0].propeller, c.propeller) << c.name;
    }
}

TEST_F(GeometryMeshTest, TheBoundsComeFromTheFileWithTheSphereAroundTheBox) {
    // The first triple is the centre and the second the half size. The sphere shares the centre,
    // and its radius is the half size's length: the square root of 9 + 16 + 0, which is 5.
    const SBoundingBox box = {{1.0f, -2.0f, 0.5f}, {3.0f, 4.0f, 0.0f}};
    SMeshFilePart part = TrianglesPart("hull", 1);
    part.sphere = {{0.5f, 0.25f, -1.0f}, 2.5f};
    WriteMesh("boxed", {.parts = {part}, .box = box});
    CRefPtr<CGeometryMesh> mesh = new CGeometryMesh;
    EXPECT_EQ(mesh->GetBoundingSphere()->radius, 0.0f) << "zero before the first load";
    mesh->SetSharedResourceName("boxed");
    ASSERT_TRUE(mesh->Load(0));
    EXPECT_EQ(std::memcmp(mesh->GetBoundingBox(), &box, sizeof(box)), 0);
    EXPECT_EQ(mesh->GetBoundingSphere()->center.x, 1.0f);
    EXPECT_EQ(mesh->GetBoundingSphere()->center.y, -2.0f);
    EXPECT_EQ(mesh->GetBoundingSphere()->center.z, 0.5f);
    EXPECT_FLOAT_EQ(mesh->GetBoundingSphere()->radius, 5.0f);
    // A part's own sphere is taken from the file as it stands and not worked out from the box or
    // the vertices.
    EXPECT_EQ(std::memcmp(&mesh->GetParts()[0].sphere, &part.sphere, sizeof(part.sphere)), 0);
}

TEST_F(GeometryMeshTest, AFileWithoutPartsLoadsEmptyAndAMissingFileFails) {
    WriteMesh("empty", {.parts = {}, .hasPartsChunk = false, .box = {{0, 0, 0}, {1, 1, 1}}});
    bool loaded = false;
    CRefPtr<CGeometryMesh> mesh = LoadMesh("empty", &loaded);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(mesh->GetParts().empty());
    // The bounds are read even when the file has no chunk for parts.
    EXPECT_EQ(mesh->GetBoundingBox()->halfSize.y, 1.0f);
    EXPECT_EQ(d3d->Count("Create"), 0) << "no buffer of no elements";

    // `loaded` is still true from the load before, so the false below is this call's own answer.
    LoadMesh("nowhere", &loaded);
    EXPECT_FALSE(loaded);
}

TEST_F(GeometryMeshTest, AFileThatPointsOutsideItsListsIsRefusedWhole) {
    // One triangle has three corners, positions and indices, so 3 is the first number past each
    // list. The claimed counts replace the true ones in the file while the data stays as it is.
    // 0x7FFFFFFF two-byte indices would take more bytes than an int can express, so the length
    // check must not wrap around.
    const struct {
        const char* what;
        void (*damage)(SMeshFilePart& part);
    } CASES[] = {
        {"a position number past its list", [](SMeshFilePart& p) { p.corners[1].position = 3; }},
        {"a normal number past its list", [](SMeshFilePart& p) { p.normals.pop_back(); }},
        {"a negative texture number", [](SMeshFilePart& p) { p.corners[0].uv = -1; }},
        {"an index past the corners", [](SMeshFilePart& p) { p.indices[2] = 3; }},
        {"a position count past its data", [](SMeshFilePart& p) { p.claimedPositionCount = 4; }},
        {"an index count past its data", [](SMeshFilePart& p) { p.claimedIndexCount = 0x7FFFFFFF; }},
        {"a negative index count", [](SMeshFilePart& p) { p.claimedIndexCount = -5; }},
    };
    for (const auto& c : CASES) {
        SMeshFilePart damaged = TrianglesPart("hull", 1);
        c.damage(damaged);
        WriteMesh("good", {.parts = {TrianglesPart("hull", 1)}});
        // A sound part comes before the damaged one, so a loader that kept parts as it read them
        // would leave "deck" behind.
        WriteMesh("damaged", {.parts = {TrianglesPart("deck", 1), damaged}});
        CRefPtr<CGeometryMesh> mesh = LoadMesh("good");
        ASSERT_EQ(mesh->GetParts().size(), 1u);
        // The same mesh already holds the good file's part. A refused load drops that too, unlike
        // a font, which keeps its old metrics when loading fails.
        mesh->SetSharedResourceName("damaged");
        d3d->log.clear();
        EXPECT_FALSE(mesh->Load(1)) << c.what;
        EXPECT_TRUE(mesh->GetParts().empty()) << c.what;
        EXPECT_EQ(d3d->Count("Create"), 0) << c.what << ": refused before any buffer";
    }
}

TEST_F(GeometryMeshTest, APartWithoutCornersOrIndicesIsSkippedButCounted) {
    SMeshFilePart noIndices = TrianglesPart("flag", 1);
    noIndices.indices.clear();
    SMeshFilePart noCorners = TrianglesPart("mast", 0);
    WriteMesh("sparse", {.parts = {noIndices, noCorners, TrianglesPart("hull", 1)}});
    CRefPtr<CGeometryMesh> mesh = LoadMesh("sparse");
    // The hull is the only part stored but keeps index 2, its place in the file; drawing picks the
    // part's matrix by that number.
    EXPECT_EQ(PartOrder(mesh), (std::vector<std::pair<int, int>>{{2, 0}}));
    // 96 bytes are the hull's three corners of 32 bytes. Counting the flag's three corners as well
    // would ask for 192.
    EXPECT_EQ(d3d->Lines("CreateVertexBuffer"), Lines{"CreateVertexBuffer 96 8 274 0"})
        << "only the corners drawn are counted";
}

TEST_F(GeometryMeshTest, AllPartsAreCarvedFromOneVertexAndOneIndexBufferThenTheSelectionIsDropped) {
    WriteMesh("boat", {.parts = {TrianglesPart("hull", 2), TrianglesPart("propeller", 1)}});
    CRefPtr<CGeometryMesh> mesh = LoadMesh("boat");
    // The hull's two triangles have 6 corners and the propeller's one has 3, so the vertex buffer
    // needs 9 * 32 = 288 bytes and the index buffer 9 * 2 = 18. The hull fills the first 6 * 32 =
    // 192 and 6 * 2 = 12 bytes, and the propeller starts right there with 96 and 6. Both buffers
    // are made once, before the first part is filled.
    ASSERT_EQ(mesh->GetParts().size(), 2u);
    const Lines CALLS = {"CreateVertexBuffer 288 8 274 0",
                         "CreateIndexBuffer 18 8 101 0",
                         "Lock vertex 1 0 192 0",
                         "Unlock vertex 1",
                         "Lock index 2 0 12 0",
                         "Unlock index 2",
                         "Lock vertex 1 192 96 0",
                         "Unlock vertex 1",
                         "Lock index 2 12 6 0",
                         "Unlock index 2"};
    EXPECT_EQ(BufferCallLines(d3d->log), CALLS);

    d3d->log.clear();
    // If the mesh's buffer were still selected, these three vertices could be carved from it
    // without a new buffer being made.
    CRefPtr<IGFXVertices> later = engine->CreateVertices(3, 274, 4, 2, nullptr);
    EXPECT_EQ(d3d->Count("CreateVertexBuffer"), 1) << "the static selection was dropped";
}

TEST_F(GeometryMeshTest, EachVertexIsItsCornersPositionNormalAndTextureCoordinates) {
    SMeshFilePart part = TrianglesPart("hull", 1);
    // Corners share entries of shorter lists.
    part.positions.resize(2);
    part.normals.resize(1);
    // Each corner gives the numbers of its position, normal and texture coordinates. Corner 0
    // takes position 1, normal 0 and coordinates 2, so a loader that used the corner's own number
    // for every list would give other values or run past the shortened lists.
    part.corners = {{1, 0, 2}, {0, 0, 0}, {1, 0, 1}};
    WriteMesh("shared", {.parts = {part}});
    CRefPtr<CGeometryMesh> mesh = LoadMesh("shared");
    ASSERT_EQ(mesh->GetParts().size(), 1u);
    const std::vector<BYTE>& bytes = *d3d->bufferBytes.at("vertex 1");
    ASSERT_GE(bytes.size(), 3u * VERTEX_BYTES);
    for (size_t i = 0; i < part.corners.size(); ++i) {
        const SMeshCorner& corner = part.corners[i];
        float vertex[8];
        std::memcpy(vertex, bytes.data() + i * VERTEX_BYTES, sizeof(vertex));
        const CVec3& p = part.positions[corner.position];
        const CVec3& n = part.normals[corner.normal];
        const CVec2& t = part.uvs[corner.uv];
        EXPECT_EQ(std::vector<float>(vertex, vertex + 8),
                  (std::vector<float>{p.x, p.y, p.z, n.x, n.y, n.z, t.x, t.y}))
            << "corner " << i;
    }
    const std::vector<BYTE>& indices = *d3d->bufferBytes.at("index 2");
    ASSERT_GE(indices.size(), 6u);
    // Indices take 16 bits with the low byte first, so 0, 1, 2 become these six bytes.
    EXPECT_EQ(std::vector<BYTE>(indices.begin(), indices.begin() + 6), (std::vector<BYTE>{0, 0, 1, 0, 2, 0}));
}

TEST_F(GeometryMeshTest, ABufferThatCannotBeMadeFailsTheLoadAndKeepsNothing) {
    WriteMesh("boat", {.parts = {TrianglesPart("hull", 1)}});
    d3d->createBuffer.then = E_OUTOFMEMORY;
    // Starts as true, so that the false below must come from the load.
    bool loaded = true;
    CRefPtr<CGeometryMesh> mesh = LoadMesh("boat", &loaded);
    EXPECT_FALSE(loaded);
    EXPECT_TRUE(mesh->GetParts().empty());
}

TEST_F(GeometryMeshTest, AHitIsWithinAPartsSphereMovedByTheMatrixOfItsStoredPlace) {
    SMeshFilePart propeller = TrianglesPart("propeller", 1);
    propeller.sphere = {{0.0f, 0.0f, 0.0f}, 1.0f};
    SMeshFilePart hull = TrianglesPart("hull", 1);
    hull.sphere = {{1.0f, 1.0f, 7.0f}, 5.0f};
    WriteMesh("boat", {.parts = {propeller, hull}});
    CRefPtr<CGeometryMesh> mesh = LoadMesh("boat");
    // Stored: hull, then the propeller.
    const CMatrix4 matrices[] = {Translation(10.0f, 20.0f), Translation(-100.0f, 0.0f)};
    // The hull's sphere, centre (1, 1) and radius 5, moves by (10, 20) to (11, 21). The point (14,
    // 25) is 3 and 4 away, a distance of exactly 5, which still counts as a hit; 25.01 is just
    // outside. The centre's z of 7 plays no part. Matrices go by stored place here: by place in
    // the file, the hull would get the second one.
    EXPECT_TRUE(mesh->HitTest({14.0f, 25.0f}, matrices)) << "at the hull's radius, moved by matrix 0";
    EXPECT_FALSE(mesh->HitTest({14.0f, 25.01f}, matrices));
    EXPECT_TRUE(mesh->HitTest({-100.0f, 1.0f}, matrices)) << "the propeller goes with matrix 1";
    // The origin is about 23.7 away from the moved hull and 100 from the moved propeller, so it is
    // outside both spheres.
    EXPECT_FALSE(mesh->HitTest({0.0f, 0.0f}, matrices));
}

// The mesh has a name and its file exists, but HitTest works only with parts already loaded;
// drawing, in contrast, loads the mesh itself.
TEST_F(GeometryMeshTest, AMeshWithoutPartsIsNeverHitAndNotLoadedByTheTest) {
    WriteMesh("boat", {.parts = {TrianglesPart("hull", 1)}});
    CRefPtr<CGeometryMesh> mesh = new CGeometryMesh;
    mesh->SetSharedResourceName("boat");
    const CMatrix4 matrix = Translation(0.0f, 0.0f);
    EXPECT_FALSE(mesh->HitTest({1.0f, 2.0f}, &matrix));
    EXPECT_TRUE(mesh->GetParts().empty());
}

TEST_F(GeometryMeshTest, DrawingGivesEachPartTheMatrixOfItsPlaceInTheFile) {
    WriteMesh("boat", {.parts = {TrianglesPart("propeller", 1), TrianglesPart("hull", 2),
                                 TrianglesPart("propeller", 3)}});
    CRefPtr<CGeometryMesh> mesh = new CGeometryMesh;
    mesh->SetSharedResourceName("boat");
    CMatrix4 matrices[3];
    // Every element of a matrix is its place in the file plus 1, so the last number of a logged
    // transform tells which matrix was used. The parts have 1, 2 and 3 triangles for the same
    // reason: each draw call can be matched to its part.
    for (int i = 0; i < 3; ++i)
        for (float& element : matrices[i].m)
            element = static_cast<float>(i + 1);
    d3d->log.clear();
    EXPECT_TRUE(engine->DrawMesh(mesh, matrices, 0)) << "loads the mesh first";
    Lines drawn;
    for (const std::string& line : d3d->log) {
        if (line.starts_with("SetTransform 256 "))
            drawn.push_back("world " + line.substr(line.rfind(' ') + 1));
        else if (line.starts_with("DrawIndexedPrimitive "))
            drawn.push_back(line.substr(line.rfind(' ') + 1) + " triangles");
    }
    // Three parts, each with one transform followed by one draw call.
    ASSERT_EQ(drawn.size(), 6u);
    // The hull is drawn first because it is stored first, yet it gets the second matrix, which
    // belongs to its place in the file.
    EXPECT_EQ(Lines(drawn.begin(), drawn.begin() + 2), (Lines{"world 2", "2 triangles"}));
    const Lines propellers(drawn.begin() + 2, drawn.end());
    EXPECT_TRUE(propellers == (Lines{"world 1", "1 triangles", "world 3", "3 triangles"}) ||
                propellers == (Lines{"world 3", "3 triangles", "world 1", "1 triangles"}));
}

}  // namespace
