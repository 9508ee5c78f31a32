// Viewports, the view and projection transforms, what the engine derives
// from them (inverse view, view rotation, frustum planes, pick rays) and 2D
// mode, on a scripted device whose log shows every viewport and matrix it got.
// The expected values come from the matrices' meaning, worked out here in
// double precision or by hand, never from the engine's own arithmetic.
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/gfx/engine/EngineTestSupport.h"

namespace {

// Matrices are stored row by row: the element at a row and column has index 4 * row + column.
// Points are column vectors, so a translation sits in elements 3, 7 and 11.
constexpr CMatrix4 IDENTITY = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
// A perspective projection from depth 1.5 to 3: z' = 2 z - 3, w' = z.
constexpr CMatrix4 PERSPECTIVE = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, -3, 0, 0, 1, 0}};
// Neither symmetric nor special in any way, so a transposition shows.
constexpr CMatrix4 UNEVEN = {{2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 0.5f, 0.25f, 0.125f, 1}};
// Several of these values, such as 0.1, have no exact binary form. Sent compares for equality
// after a trip through the log's text, so a test with this matrix passes only if the log writes
// enough digits to restore each float.
constexpr CMatrix4 FRACTIONS = {
    {0.1f, -0.2f, 0.3f, 0.7f, 1.1f, 0.05f, -0.9f, 2.5f, 0.01f, 0.6f, 0.4f, -3.3f, 0, 0, 0, 1}};

using DMatrix = std::array<double, 16>;
using DVec4 = std::array<double, 4>;

// Widening a float to double is exact, so the reference calculations start from the very values
// the engine was given.
DMatrix Widened(const CMatrix4& m) {
    DMatrix wide;
    std::copy(std::begin(m.m), std::end(m.m), wide.begin());
    return wide;
}

// Each element is rounded to float once, at the end of a double calculation, so rounding does not
// build up over the steps before it.
CMatrix4 Narrowed(const DMatrix& m) {
    CMatrix4 narrow;
    std::transform(m.begin(), m.end(), narrow.m, [](double value) { return static_cast<float>(value); });
    return narrow;
}

// a x b for column vectors: a applies after b.
DMatrix Product(const DMatrix& a, const DMatrix& b) {
    // The elements must start at zero because the loops below add into them.
    DMatrix product = {};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            for (int k = 0; k < 4; ++k)
                product[4 * row + column] += a[4 * row + k] * b[4 * k + column];
        }
    }
    return product;
}

// The result keeps its fourth component as computed. A caller that wants a point after a
// perspective step has to divide by it, as the pick ray test does.
DVec4 Apply(const DMatrix& m, const DVec4& v) {
    DVec4 result = {};
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 4; ++k)
            result[row] += m[4 * row + k] * v[k];
    }
    return result;
}

CMatrix4 Transposed(const CMatrix4& m) {
    CMatrix4 transposed;
    // Index i is row i / 4 and column i % 4, and the source index swaps the two: i = 3 (row 0,
    // column 3) reads element 12 (row 3, column 0).
    for (int i = 0; i < 16; ++i)
        transposed.m[i] = m.m[4 * (i % 4) + i / 4];
    return transposed;
}

// Gauss-Jordan elimination with row pivoting: a route of its own to the
// inverse, so that it shares no mistake with cofactors.
DMatrix Inverse(DMatrix m) {
    // Each row step done on m is done on this matrix as well. Once m has been reduced to the
    // identity, this one holds the inverse. The argument must be invertible, since a singular
    // matrix leaves a zero pivot to divide by.
    DMatrix inverse = Widened(IDENTITY);
    for (int column = 0; column < 4; ++column) {
        // The row with the largest absolute value in this column becomes the pivot row. That
        // avoids dividing by a zero on the diagonal when a lower row has a usable value, and keeps
        // rounding errors small.
        int pivot = column;
        for (int row = column + 1; row < 4; ++row) {
            if (std::fabs(m[4 * row + column]) > std::fabs(m[4 * pivot + column]))
                pivot = row;
        }
        // When the pivot is already in place, both indices name the same row and the swap changes
        // nothing.
        for (int k = 0; k < 4; ++k) {
            std::swap(m[4 * pivot + k], m[4 * column + k]);
            std::swap(inverse[4 * pivot + k], inverse[4 * column + k]);
        }
        // Read before the loop, because the loop overwrites the pivot element itself.
        const double scale = 1.0 / m[4 * column + column];
        for (int k = 0; k < 4; ++k) {
            m[4 * column + k] *= scale;
            inverse[4 * column + k] *= scale;
        }
        for (int row = 0; row < 4; ++row) {
            // The factor is taken before the inner loop, which turns this very element into zero
            // when k reaches the column. For the pivot row the factor is 0, so that row is not
            // subtracted from itself.
            const double factor = row == column ? 0.0 : m[4 * row + column];
            for (int k = 0; k < 4; ++k) {
                m[4 * row + k] -= factor * m[4 * column + k];
                inverse[4 * row + k] -= factor * inverse[4 * column + k];
            }
        }
    }
    return inverse;
}

// The transposed matrix of cofactors: what the inverse is before the
// division by the determinant.
CMatrix4 Adjugate(const CMatrix4& m) {
    DMatrix adjugate;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            // The nine elements left after striking out one row and one column, gathered in row
            // order, so that minor[3 * r + c] is an element of the 3 x 3 remainder.
            double minor[9];
            int next = 0;
            for (int r = 0; r < 4; ++r) {
                for (int c = 0; c < 4; ++c) {
                    if (r != row && c != column)
                        minor[next++] = m.m[4 * r + c];
                }
            }
            // The determinant of the 3 x 3 remainder, expanded along its first row.
            const double determinant = minor[0] * (minor[4] * minor[8] - minor[5] * minor[7]) -
                                       minor[1] * (minor[3] * minor[8] - minor[5] * minor[6]) +
                                       minor[2] * (minor[3] * minor[7] - minor[4] * minor[6]);
            // Writing to 4 * column + row does the transposition, and the sign alternates like a
            // chessboard. For the diagonal matrix 2, 3, 0, 1, striking out row 2 and column 2
            // leaves 2 * 3 * 1 = 6, which lands in element 10.
            adjugate[4 * column + row] = (row + column) % 2 == 0 ? determinant : -determinant;
        }
    }
    return Narrowed(adjugate);
}

// The matrix is taken by value, so the caller's copy keeps its translation.
CMatrix4 WithoutTranslation(CMatrix4 m) {
    m.m[3] = m.m[7] = m.m[11] = 0;
    return m;
}

// A camera turned about z, then about x, and moved by `translation` (in view space).
struct SRigidView {
    CMatrix4 view;
    // The transposed rotation with the translation taken back: the exact inverse.
    CMatrix4 inverse;
};

// The angles are in radians. The product applies turnZ first and turnX second, and the translation
// is put in after both, so it is not turned with them.
SRigidView TurnedView(double aboutX, double aboutZ, const std::array<double, 3>& translation) {
    const double cx = std::cos(aboutX), sx = std::sin(aboutX), cz = std::cos(aboutZ), sz = std::sin(aboutZ);
    const DMatrix turnX = {1, 0, 0, 0, 0, cx, -sx, 0, 0, sx, cx, 0, 0, 0, 0, 1};
    const DMatrix turnZ = {cz, -sz, 0, 0, sz, cz, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    DMatrix view = Product(turnX, turnZ);
    // The product of two pure rotations has zeros in its translation column, so plain assignment
    // is enough.
    for (int row = 0; row < 3; ++row)
        view[4 * row + 3] = translation[row];
    SRigidView rigid = {Narrowed(view), {}};
    // From the float view, which is what the engine inverts.
    const DMatrix stored = Widened(rigid.view);
    // For a rotation R and a translation t the inverse is R transposed with the translation -(R
    // transposed * t). With no turn and a translation of (4, -5, 6) the last column becomes (-4,
    // 5, -6).
    DMatrix inverse = {};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            inverse[4 * row + column] = stored[4 * column + row];
        for (int k = 0; k < 3; ++k)
            inverse[4 * row + 3] -= stored[4 * k + row] * stored[4 * k + 3];
    }
    // Only the first three rows are filled above, so the last row still needs its 1 to be 0, 0, 0,
    // 1.
    inverse[15] = 1;
    rigid.inverse = Narrowed(inverse);
    return rigid;
}

// Maps x from -1..1 to x..x + width, y from 1..-1 to y..y + height (the sign flips because screen
// y runs down) and depth 0..1 to minZ..maxZ. With (10, 20, 640, 480), x = -1 gives -320 + 330 = 10
// and y = 1 gives -240 + 260 = 20.
DMatrix ViewportMatrix(double x, double y, double width, double height, double minZ, double maxZ) {
    return {width / 2, 0, 0,           width / 2 + x, 0, -height / 2, 0, height / 2 + y,
            0,         0, maxZ - minZ, minZ,          0, 0,           0, 1};
}

// As vectors the values can be compared with ==, element by element, and printed by the test
// framework. A NaN in either list makes the comparison fail, since NaN equals nothing, itself
// included.
std::vector<float> Floats(const CMatrix4& m) { return {std::begin(m.m), std::end(m.m)}; }
std::vector<float> Floats(const CVec3& v) { return {v.x, v.y, v.z}; }

std::vector<float> Floats(const std::array<CVec4, 6>& planes) {
    std::vector<float> floats;
    for (const CVec4& plane : planes)
        floats.insert(floats.end(), {plane.x, plane.y, plane.z, plane.w});
    return floats;
}

// Each element within `tolerance` of the expected one, relative to it once it passes 1.
testing::AssertionResult Near(const std::vector<float>& actual, const std::vector<float>& expected,
                              double tolerance) {
    // The size check comes first and keeps the loop within both lists. A NaN makes the <= false
    // and so counts as a difference. With a tolerance of 1e-5, an expected 0.5 may be off by 1e-5
    // and an expected 400 by 4e-3.
    bool near = actual.size() == expected.size();
    for (size_t i = 0; near && i < actual.size(); ++i)
        near = std::fabs(actual[i] - expected[i]) <=
               tolerance * std::max(1.0, std::fabs(static_cast<double>(expected[i])));
    if (near)
        return testing::AssertionSuccess();
    auto failure = testing::AssertionFailure() << "\n  actual:  ";
    for (float value : actual)
        failure << value << " ";
    failure << "\n  expected:";
    for (float value : expected)
        failure << " " << value;
    return failure;
}

// A matrix the engine returns; a null pointer fails the test instead of crashing it.
CMatrix4 Read(const CMatrix4* matrix, const char* what) {
    if (matrix != nullptr)
        return *matrix;
    // ADD_FAILURE records the failure without leaving the function, which a fatal assertion could
    // not do in a function that returns a value.
    ADD_FAILURE() << what << " is null";
    CMatrix4 missing;
    std::fill(std::begin(missing.m), std::end(missing.m), NAN);
    return missing;
}

std::array<CVec4, 6> FrustumPlanes(IGFX* engine) {
    std::array<CVec4, 6> planes;
    // NaN marks what the engine has not written: if it filled fewer than six planes, the rest
    // would not match any expected number.
    planes.fill({NAN, NAN, NAN, NAN});
    engine->GetFrustumPlanes(planes.data());
    return planes;
}

// The points start as NaN, so a point that GetPickRay leaves untouched cannot pass for a result.
struct SPickRay {
    CVec3 nearPoint = {NAN, NAN, NAN};
    CVec3 farPoint = {NAN, NAN, NAN};
};

SPickRay PickRay(IGFX* engine, float x, float y) {
    SPickRay ray;
    engine->GetPickRay(CVec2{x, y}, &ray.nearPoint, &ray.farPoint);
    return ray;
}

// Every matrix the engine gives out and what it derives from them, in one
// list of floats, to tell whether anything changed.
std::vector<float> Everything(IGFX* engine) {
    // The list has a fixed order and length: five matrices of 16 floats, six planes of 4 and two
    // points of 3, 110 in all. Tests compare two such lists with ==, so the engine has to
    // reproduce the very same floats, not just close ones.
    std::vector<float> all;
    for (const CMatrix4* matrix :
         {engine->GetViewMatrix(), engine->GetInverseViewMatrix(), engine->GetViewRotationMatrix(),
          engine->GetProjectionMatrix(), engine->GetViewportMatrix()}) {
        const std::vector<float> floats = Floats(Read(matrix, "a matrix"));
        all.insert(all.end(), floats.begin(), floats.end());
    }
    const std::vector<float> planes = Floats(FrustumPlanes(engine));
    all.insert(all.end(), planes.begin(), planes.end());
    // An arbitrary pixel away from the centre of the viewports used here. The ray depends on
    // viewport, projection and view together, so it also shows a stale combination of them.
    const SPickRay ray = PickRay(engine, 123, 77);
    for (const CVec3& point : {ray.nearPoint, ray.farPoint})
        all.insert(all.end(), {point.x, point.y, point.z});
    return all;
}

// A SetTransform the device got: the state and the matrix as the engine
// holds it, that is the device's matrix transposed back.
struct STransform {
    int state;
    CMatrix4 matrix;
};

std::vector<STransform> SentTransforms(const SScriptedDirect3D& d3d) {
    std::vector<STransform> sent;
    for (const std::string& line : d3d.Lines("SetTransform")) {
        // After the call's name come the state number and then the 16 floats, in the order the
        // device got them.
        std::istringstream words(line.substr(std::strlen("SetTransform")));
        // Both values start at zero, so a line with too few numbers leaves zeros rather than
        // indeterminate values.
        STransform transform = {};
        CMatrix4 received = {};
        words >> transform.state;
        for (float& value : received.m)
            words >> value;
        transform.matrix = Transposed(received);
        sent.push_back(transform);
    }
    return sent;
}

// The SetTransform calls of the log are exactly these, each with the very
// floats given.
testing::AssertionResult Sent(const SScriptedDirect3D& d3d, const std::vector<STransform>& expected) {
    const std::vector<STransform> sent = SentTransforms(d3d);
    // Count, order, states and floats must all agree. An empty expected list therefore states that
    // no transform was sent. The log has to be cleared before the call under test, or earlier
    // transforms count as well.
    bool same = sent.size() == expected.size();
    for (size_t i = 0; same && i < sent.size(); ++i)
        same = sent[i].state == expected[i].state && Floats(sent[i].matrix) == Floats(expected[i].matrix);
    if (same)
        return testing::AssertionSuccess();
    auto failure = testing::AssertionFailure() << "expected " << expected.size() << " transforms:";
    for (const STransform& transform : expected) {
        failure << "\n  " << transform.state;
        for (float value : transform.matrix.m)
            failure << " " << value;
    }
    failure << "\nthe device got (transposed back):";
    for (const STransform& transform : sent) {
        failure << "\n  " << transform.state;
        for (float value : transform.matrix.m)
            failure << " " << value;
    }
    return failure;
}

class TransformsTest : public CEngineFixture {
protected:
    // A window of 800 x 600 at (0, 0): the screen rectangle and the viewport.
    void SetUp() override {
        // Starting the device leaves calls of its own in the log, so the log is cleared for a test
        // to see just what it causes itself.
        StartDevice(800, 600, 32, 0, 2, 0);
        d3d->log.clear();
    }

    // A camera, so that the pick ray depends on the viewport.
    void SetCamera() {
        // A failed ASSERT leaves this helper but not the test that called it, which then goes on.
        ASSERT_TRUE(engine->SetProjectionMatrix(PERSPECTIVE));
        ASSERT_TRUE(engine->SetViewMatrix(TurnedView(0.4, 1.1, {1, 2, 3}).view));
    }

    std::string LastViewport() const {
        // The word "none" stands for an empty list, where back() would be undefined. It matches no
        // viewport line, so the comparison fails with a readable message.
        const std::vector<std::string> lines = d3d->Lines("SetViewport");
        return lines.empty() ? "none" : lines.back();
    }
};

TEST_F(TransformsTest, SetViewportBuildsTheViewportMatrixAndSendsTheViewport) {
    // Every other element is 0, and element 15 is 1.
    struct SElements {
        float v0, v3, v5, v7, v10, v11;
    };
    // The first row worked out: 640 / 2 = 320, 320 + 10 = 330, -480 / 2 = -240, 240 + 20 = 260,
    // then the depth range 1 - 0 and its start 0. The last row has equal depths, which makes the
    // depth scale 0 and must still be accepted.
    const struct {
        int x, y, width, height;
        float minZ, maxZ;
        SElements matrix;
        const char* sent;
    } CASES[] = {
        {10, 20, 640, 480, 0, 1, {320, 330, -240, 260, 1, 0}, "SetViewport 10 20 640 480 0 1"},
        {0, 0, 800, 600, 0.25f, 1, {400, 400, -300, 300, 0.75f, 0.25f}, "SetViewport 0 0 800 600 0.25 1"},
        {60, 40, 200, 100, 0.5f, 0.5f, {100, 160, -50, 90, 0, 0.5f}, "SetViewport 60 40 200 100 0.5 0.5"},
    };
    for (const auto& c : CASES) {
        d3d->log.clear();
        EXPECT_TRUE(engine->SetViewport(c.x, c.y, c.width, c.height, c.minZ, c.maxZ)) << c.sent;
        const SElements& e = c.matrix;
        const CMatrix4 expected = {{e.v0, 0, 0, e.v3, 0, e.v5, 0, e.v7, 0, 0, e.v10, e.v11, 0, 0, 0, 1}};
        EXPECT_EQ(Floats(Read(engine->GetViewportMatrix(), "the viewport matrix")), Floats(expected))
            << c.sent;
        // Comparing the whole list also checks that the viewport was sent exactly once.
        EXPECT_EQ(d3d->Lines("SetViewport"), std::vector<std::string>{c.sent});
    }
}

TEST_F(TransformsTest, SetViewportSizeIsAFullDepthViewportAtTheOrigin) {
    SetCamera();
    ASSERT_TRUE(engine->SetViewport(0, 0, 320, 200, 0, 1));
    const std::vector<float> expected = Everything(engine);
    // Position, size and depth range all differ from the expected viewport here, so
    // SetViewportSize has to change each of them to pass.
    ASSERT_TRUE(engine->SetViewport(10, 20, 640, 480, 0.25f, 0.5f));
    d3d->log.clear();
    EXPECT_TRUE(engine->SetViewportSize(320, 200));
    EXPECT_EQ(d3d->Lines("SetViewport"), std::vector<std::string>{"SetViewport 0 0 320 200 0 1"});
    EXPECT_EQ(Everything(engine), expected);
}

TEST_F(TransformsTest, PopViewportOnAnEmptyStackChangesNothing) {
    SetCamera();
    ASSERT_TRUE(engine->SetViewport(10, 20, 640, 480, 0, 1));
    const std::vector<float> before = Everything(engine);
    d3d->log.clear();
    // Nothing has been pushed in this test, so the pop must report false, send nothing and leave
    // the current viewport in force.
    EXPECT_FALSE(engine->PopViewport());
    EXPECT_EQ(d3d->Count("SetViewport"), 0);
    EXPECT_EQ(Everything(engine), before);
}

TEST_F(TransformsTest, PopViewportRestoresAndResendsThePushedViewportsLastFirst) {
    SetCamera();
    ASSERT_TRUE(engine->SetViewport(10, 20, 640, 480, 0, 1));
    const std::vector<float> outer = Everything(engine);
    engine->PushViewport();
    ASSERT_TRUE(engine->SetViewport(0, 0, 100, 50, 0.25f, 0.75f));
    const std::vector<float> inner = Everything(engine);
    engine->PushViewport();
    // This third viewport is never pushed, so the first pop discards it and brings back the inner
    // one.
    ASSERT_TRUE(engine->SetViewport(5, 5, 10, 10, 0, 1));
    d3d->log.clear();

    EXPECT_TRUE(engine->PopViewport());
    EXPECT_EQ(LastViewport(), "SetViewport 0 0 100 50 0.25 0.75");
    // Comparing everything, not just the viewport matrix, shows that the pick ray follows the
    // restored viewport too.
    EXPECT_EQ(Everything(engine), inner);
    EXPECT_TRUE(engine->PopViewport());
    EXPECT_EQ(LastViewport(), "SetViewport 10 20 640 480 0 1");
    EXPECT_EQ(Everything(engine), outer);
    // Two pushes allow two pops. The third reports false, and the count below stays at 2 because
    // it sends nothing.
    EXPECT_FALSE(engine->PopViewport());
    EXPECT_EQ(d3d->Count("SetViewport"), 2);
}

TEST_F(TransformsTest, MatricesReachTheDeviceTransposed) {
    // Two different matrices, so that a call sending two of them shows whether each went to its
    // own state. The lambdas below that capture this array refer to it, so it has to outlive them.
    const CMatrix4 pair[] = {UNEVEN, FRACTIONS};
    // The device's numbers: view 2, projection 3, world n 256 + n, texture stage n 16 + n.
    const struct {
        const char* call;
        std::function<bool(IGFX*)> make;
        std::vector<STransform> sent;
    } CASES[] = {
        {"SetViewMatrix", [](IGFX* e) { return e->SetViewMatrix(UNEVEN); }, {{2, UNEVEN}}},
        {"SetProjectionMatrix", [](IGFX* e) { return e->SetProjectionMatrix(FRACTIONS); }, {{3, FRACTIONS}}},
        {"SetWorldMatrices 0", [&](IGFX* e) { return e->SetWorldMatrices(0, pair, 1); }, {{256, UNEVEN}}},
        {"SetWorldMatrices 3",
         [&](IGFX* e) { return e->SetWorldMatrices(3, pair, 2); },
         {{259, UNEVEN}, {260, FRACTIONS}}},
        {"SetWorldMatrices none", [&](IGFX* e) { return e->SetWorldMatrices(5, pair, 0); }, {}},
        {"SetTransform 0", [](IGFX* e) { return e->SetTransform(0, FRACTIONS); }, {{16, FRACTIONS}}},
        {"SetTransform 7", [](IGFX* e) { return e->SetTransform(7, UNEVEN); }, {{23, UNEVEN}}},
    };
    // Direct3D's fixed pipeline multiplies row vectors while these matrices are meant for column
    // vectors, hence the transposition on the way out. Sent undoes it, so the table lists the
    // matrices as passed in. A count of 0 is a success that sends nothing.
    for (const auto& c : CASES) {
        d3d->log.clear();
        EXPECT_TRUE(c.make(engine)) << c.call;
        EXPECT_TRUE(Sent(*d3d, c.sent)) << c.call;
    }
    // The getters give back the matrix as it was set, not the transposed form the device received.
    EXPECT_EQ(Floats(Read(engine->GetViewMatrix(), "the view")), Floats(UNEVEN));
    EXPECT_EQ(Floats(Read(engine->GetProjectionMatrix(), "the projection")), Floats(FRACTIONS));
}

TEST_F(TransformsTest, SetTransformOutsideTheEightStagesSendsNothing) {
    // 8 is the first number past the last stage. The extremes matter because adding 16 to INT_MAX
    // would overflow, so the range has to be checked before the state number is formed.
    for (int kind : {8, 9, 100, -1, INT_MIN, INT_MAX}) {
        d3d->log.clear();
        EXPECT_FALSE(engine->SetTransform(kind, UNEVEN)) << kind;
        EXPECT_TRUE(d3d->log.empty()) << kind;
    }
}

TEST_F(TransformsTest, SetTransformKeepsNoMatrix) {
    SetCamera();
    // Unlike the view and the projection, a texture matrix goes to the device and must leave no
    // trace in what the engine hands out.
    const std::vector<float> before = Everything(engine);
    for (int kind = 0; kind < 8; ++kind) {
        EXPECT_TRUE(engine->SetTransform(kind, FRACTIONS)) << kind;
        EXPECT_EQ(Everything(engine), before) << kind;
    }
}

// The view rotation is expected to be the inverse view without its translation, so it turns
// directions from view space to world space. For a turned camera that is the transpose of the
// view's own upper 3 x 3 part, not that part itself.
TEST_F(TransformsTest, TheInverseViewAndTheViewRotationOfARigidView) {
    const struct {
        const char* name;
        SRigidView rigid;
    } CASES[] = {
        {"identity", TurnedView(0, 0, {0, 0, 0})},
        {"moved only", TurnedView(0, 0, {4, -5, 6})},
        {"turned about z", TurnedView(0, 0.5, {1, 2, 3})},
        {"looking down", TurnedView(-1.2, 2.5, {-10, 0.5, 40})},
    };
    for (const auto& c : CASES) {
        // The view itself must come back exactly, whereas the inverse is calculated in the engine
        // and is allowed rounding errors.
        ASSERT_TRUE(engine->SetViewMatrix(c.rigid.view)) << c.name;
        EXPECT_EQ(Floats(Read(engine->GetViewMatrix(), "the view")), Floats(c.rigid.view)) << c.name;
        EXPECT_TRUE(Near(Floats(Read(engine->GetInverseViewMatrix(), "the inverse view")),
                         Floats(c.rigid.inverse), 1e-5))
            << c.name;
        EXPECT_TRUE(Near(Floats(Read(engine->GetViewRotationMatrix(), "the view rotation")),
                         Floats(WithoutTranslation(c.rigid.inverse)), 1e-5))
            << c.name;
    }
}

TEST_F(TransformsTest, TheInverseOfASingularViewIsItsAdjugate) {
    // Rank 3: the first two rows are parallel, so the adjugate is not zero.
    constexpr CMatrix4 PARALLEL_ROWS = {{1, 2, 0, 3, 2, 4, 0, 6, 0, 0, 1, 5, 0, 1, 0, 1}};
    // With a determinant of 0 there is nothing to divide by, and the engine is expected to leave
    // the cofactors undivided. In the first case just one cofactor differs from zero: 2 * 3 * 1 =
    // 6 in element 10.
    const struct {
        const char* name;
        CMatrix4 view;
        CMatrix4 inverse;
    } CASES[] = {
        {"flat in z",
         {{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
         {{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0, 0}}},
        {"parallel rows", PARALLEL_ROWS, Adjugate(PARALLEL_ROWS)},
        {"zero", {}, {}},
    };
    // The helper agrees with the case worked by hand, and its adjugate of a
    // singular matrix is not trivially zero.
    EXPECT_EQ(Floats(Adjugate(CASES[0].view)), Floats(CASES[0].inverse));
    // Guards the test itself: if the expected matrix were all zeros, an engine that simply
    // returned zeros for a singular view would pass this case.
    EXPECT_NE(Floats(CASES[1].inverse), Floats(CMatrix4{}));
    for (const auto& c : CASES) {
        ASSERT_TRUE(engine->SetViewMatrix(c.view)) << c.name;
        EXPECT_TRUE(
            Near(Floats(Read(engine->GetInverseViewMatrix(), "the inverse view")), Floats(c.inverse), 1e-6))
            << c.name;
        EXPECT_TRUE(Near(Floats(Read(engine->GetViewRotationMatrix(), "the view rotation")),
                         Floats(WithoutTranslation(c.inverse)), 1e-6))
            << c.name;
    }
}

TEST_F(TransformsTest, FrustumPlanesComeFromProjectionTimesViewInTheirOrder) {
    // The length of a normal such as (1, 0, 1) is the square root of 2, so each of its parts
    // becomes the square root of 0.5 once the plane is scaled to unit length.
    const float half = static_cast<float>(std::sqrt(0.5));
    // Turned a quarter about z: x becomes -y and y becomes x.
    constexpr CMatrix4 QUARTER_TURN = {{0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};
    constexpr CMatrix4 MOVED = {{1, 0, 0, 1, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1}};
    // z' = 1.5 z - 1.5 and w' = z. The fifth plane is the fourth row plus the third, 2.5 z - 1.5,
    // which scales to z - 0.6. The sixth is the fourth minus the third, -0.5 z + 1.5, which scales
    // to -z + 3.
    constexpr CMatrix4 PERSPECTIVE_1_TO_3 = {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1.5f, -1.5f, 0, 0, 1, 0}};
    // The planes come in pairs for x, y and z: the combined matrix's fourth row plus, then minus,
    // the row in question, with normals pointing inwards. Scaling is skipped for tiny normals:
    // 0.0009 squared is 8.1e-7 and stays, 0.0011 squared is 1.21e-6 and is scaled, which makes its
    // distance 1 / 0.0011.
    const struct {
        const char* name;
        CMatrix4 projection;
        CMatrix4 view;
        std::array<CVec4, 6> planes;
    } CASES[] = {
        {"identity",
         IDENTITY,
         IDENTITY,
         {{{1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1}, {0, 0, 1, 1}, {0, 0, -1, 1}}}},
        {"turned view",
         IDENTITY,
         QUARTER_TURN,
         {{{0, -1, 0, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}, {-1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0, -1, 1}}}},
        // Scaled after the move: 2 (x + 1) >= -1 keeps x >= -1.5.
        {"scaled projection after a moved view",
         {{2, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}},
         MOVED,
         {{{1, 0, 0, 1.5f},
           {-1, 0, 0, -0.5f},
           {0, 1, 0, 4},
           {0, -1, 0, 0},
           {0, 0, 1, 3.25f},
           {0, 0, -1, -2.75f}}}},
        {"perspective",
         PERSPECTIVE_1_TO_3,
         IDENTITY,
         {{{half, 0, half, 0},
           {-half, 0, half, 0},
           {0, half, half, 0},
           {0, -half, half, 0},
           {0, 0, 1, -0.6f},
           {0, 0, -1, 3}}}},
        // Squared lengths below 1e-6 stay as computed.
        {"flat in x",
         {{0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
         IDENTITY,
         {{{0, 0, 0, 1}, {0, 0, 0, 1}, {0, 1, 0, 1}, {0, -1, 0, 1}, {0, 0, 1, 1}, {0, 0, -1, 1}}}},
        {"nearly flat in x",
         {{0.0009f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
         IDENTITY,
         {{{0.0009f, 0, 0, 1},
           {-0.0009f, 0, 0, 1},
           {0, 1, 0, 1},
           {0, -1, 0, 1},
           {0, 0, 1, 1},
           {0, 0, -1, 1}}}},
        {"just thick enough in x",
         {{0.0011f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
         IDENTITY,
         {{{1, 0, 0, 1 / 0.0011f},
           {-1, 0, 0, 1 / 0.0011f},
           {0, 1, 0, 1},
           {0, -1, 0, 1},
           {0, 0, 1, 1},
           {0, 0, -1, 1}}}},
    };
    for (const auto& c : CASES) {
        ASSERT_TRUE(engine->SetProjectionMatrix(c.projection)) << c.name;
        // The planes are read after both matrices have been set, so they have to reflect the new
        // pair and nothing of the previous case.
        ASSERT_TRUE(engine->SetViewMatrix(c.view)) << c.name;
        EXPECT_TRUE(Near(Floats(FrustumPlanes(engine)), Floats(c.planes), 1e-5)) << c.name;
    }
}

TEST_F(TransformsTest, PickRaysOfIdentityMatricesCrossTheUnitCube) {
    ASSERT_TRUE(engine->SetViewport(0, 0, 640, 480, 0, 1));
    ASSERT_TRUE(engine->SetProjectionMatrix(IDENTITY));
    ASSERT_TRUE(engine->SetViewMatrix(IDENTITY));
    // Screen y runs down while the cube's y runs up. For pixel (480, 120), x is (480 - 320) / 320
    // = 0.5 and y is (240 - 120) / 240 = 0.5. The near point has depth 0 and the far point depth
    // 1.
    const struct {
        CVec2 screen;
        CVec3 nearPoint;
        CVec3 farPoint;
    } CASES[] = {
        {{320, 240}, {0, 0, 0}, {0, 0, 1}},
        {{0, 0}, {-1, 1, 0}, {-1, 1, 1}},
        {{640, 480}, {1, -1, 0}, {1, -1, 1}},
        {{480, 120}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 1}},
    };
    for (const auto& c : CASES) {
        const SPickRay ray = PickRay(engine, c.screen.x, c.screen.y);
        EXPECT_TRUE(Near(Floats(ray.nearPoint), Floats(c.nearPoint), 1e-5))
            << c.screen.x << "," << c.screen.y;
        EXPECT_TRUE(Near(Floats(ray.farPoint), Floats(c.farPoint), 1e-5)) << c.screen.x << "," << c.screen.y;
    }
}

TEST_F(TransformsTest, APickRayRunsFromTheNearToTheFarPlaneThroughThePixel) {
    // Depth 1 to 10 with a wider than high field.
    constexpr CMatrix4 PROJECTION = {{1.5f, 0, 0, 0, 0, 2, 0, 0, 0, 0, 10 / 9.0f, -10 / 9.0f, 0, 0, 1, 0}};
    const SRigidView camera = TurnedView(-0.7, 0.3, {2, -1, 4});
    ASSERT_TRUE(engine->SetViewport(10, 20, 640, 480, 0, 1));
    ASSERT_TRUE(engine->SetProjectionMatrix(PROJECTION));
    ASSERT_TRUE(engine->SetViewMatrix(camera.view));
    // Read from right to left: world to view, view to projection, projection to screen. Its
    // inverse takes a pixel with a depth straight back to the world.
    const DMatrix toScreen =
        Product(Product(ViewportMatrix(10, 20, 640, 480, 0, 1), Widened(PROJECTION)), Widened(camera.view));
    const DMatrix toWorld = Inverse(toScreen);
    const DMatrix view = Widened(camera.view);
    // The centre (10 + 320, 20 + 240), the top-left corner, a point off both axes and one half a
    // pixel short of the bottom-right corner.
    for (const CVec2& screen : {CVec2{330, 260}, CVec2{10, 20}, CVec2{500, 100}, CVec2{649.5f, 499.5f}}) {
        const SPickRay ray = PickRay(engine, screen.x, screen.y);
        // Each tuple holds the screen depth, the engine's point and the distance in front of the
        // camera it should have. With z' = 10 / 9 (z - 1) and w' = z, the depth z' / w' is 0 at z
        // = 1 and 1 at z = 10.
        for (const auto& [depth, point, viewDepth] :
             {std::tuple{0.0, ray.nearPoint, 1.0}, std::tuple{1.0, ray.farPoint, 10.0}}) {
            // The inverse leaves a fourth component other than 1 because of the perspective, so
            // the three coordinates are divided by it below.
            DVec4 expected = Apply(toWorld, {screen.x, screen.y, depth, 1});
            const CVec3 world = {static_cast<float>(expected[0] / expected[3]),
                                 static_cast<float>(expected[1] / expected[3]),
                                 static_cast<float>(expected[2] / expected[3])};
            EXPECT_TRUE(Near(Floats(point), Floats(world), 1e-4))
                << screen.x << "," << screen.y << " " << depth;
            // The point lies on the projection's near or far plane.
            const DVec4 seen = Apply(view, {point.x, point.y, point.z, 1});
            EXPECT_NEAR(seen[2], viewDepth, 1e-3) << screen.x << "," << screen.y;
        }
    }
}

TEST_F(TransformsTest, Begin2DViewsTheScreenRectangleFromTheProjection) {
    // Left is minus half the width and top is half the height. A size of 0 counts as 1, which
    // gives -0.5 or 0.5. The moved window has the same numbers as the unmoved one: only the size
    // of the rectangle matters, not its place.
    const struct {
        int width, height;
        bool moved;
        float left, top;
    } CASES[] = {
        {800, 600, false, -400, 300}, {800, 600, true, -400, 300}, {0, 600, false, -0.5f, 300},
        {640, 0, false, -320, 0.5f},  {0, 0, false, -0.5f, 0.5f},
    };
    ASSERT_TRUE(engine->SetProjectionMatrix(PERSPECTIVE));
    for (const auto& c : CASES) {
        ASSERT_TRUE(engine->SetMode(c.width, c.height, 32, 0, 2, 0)) << c.width << "x" << c.height;
        if (c.moved)
            engine->SetWindowPosition(100, 50);
        // Cleared after SetMode, which may send transforms of its own, so that only what Begin2D
        // sends is compared.
        d3d->log.clear();
        EXPECT_TRUE(engine->Begin2D());
        // 2D points run right and down from the screen's top-left corner,
        // centred for the projection, whose depth mapping is undone: 1 / 2
        // and 3 / 2.
        const CMatrix4 twoD = {{1, 0, 0, c.left, 0, -1, 0, c.top, 0, 0, 0.5f, 1.5f, 0, 0, 0, 1}};
        EXPECT_TRUE(Sent(*d3d, {{D3DTS_VIEW, twoD}, {D3DTS_WORLDMATRIX(0), IDENTITY}}))
            << c.width << "x" << c.height;
        // Lighting is render state 137.
        EXPECT_EQ(d3d->Lines("SetRenderState 137"), std::vector<std::string>{"SetRenderState 137 0"});
        // 2D mode has to be left on each pass, because a Begin2D while already in 2D sends nothing
        // and the next case would find no new view.
        EXPECT_TRUE(engine->End2D());
    }
}

TEST_F(TransformsTest, In2DModeAUnitIsAPixelOfTheScreen) {
    // Maps the 2D view's centred pixels to -1..1 and gives its depth back.
    constexpr CMatrix4 PIXELS = {{2 / 800.0f, 0, 0, 0, 0, 2 / 600.0f, 0, 0, 0, 0, 0.5f, 0.25f, 0, 0, 0, 1}};
    // The projection has to be set before Begin2D, which builds the 2D view from its depth
    // elements.
    ASSERT_TRUE(engine->SetProjectionMatrix(PIXELS));
    ASSERT_TRUE(engine->Begin2D());
    for (const CVec2& screen : {CVec2{0, 0}, CVec2{400, 300}, CVec2{123, 456}, CVec2{800, 600}}) {
        // The ray is worked out with the 2D view that the device draws with, although
        // GetViewMatrix goes on showing the saved one.
        const SPickRay ray = PickRay(engine, screen.x, screen.y);
        EXPECT_TRUE(Near(Floats(ray.nearPoint), {screen.x, screen.y, 0}, 1e-4))
            << screen.x << "," << screen.y;
        EXPECT_TRUE(Near(Floats(ray.farPoint), {screen.x, screen.y, 1}, 1e-4)) << screen.x << "," << screen.y;
    }
}

TEST_F(TransformsTest, TwoDModeShowsAndKeepsTheViewItSaved) {
    const SRigidView camera = TurnedView(0.9, -0.4, {3, 1, -7});
    ASSERT_TRUE(engine->SetProjectionMatrix(PERSPECTIVE));
    ASSERT_TRUE(engine->SetViewMatrix(camera.view));
    // Taken before Begin2D and compared exactly afterwards: in 2D mode the getters must still give
    // these very floats.
    const std::vector<float> view = Floats(Read(engine->GetViewMatrix(), "the view"));
    const std::vector<float> inverse = Floats(Read(engine->GetInverseViewMatrix(), "the inverse view"));
    const std::vector<float> rotation = Floats(Read(engine->GetViewRotationMatrix(), "the view rotation"));
    const std::vector<float> planes = Floats(FrustumPlanes(engine));
    ASSERT_TRUE(engine->Begin2D());
    EXPECT_EQ(Floats(Read(engine->GetViewMatrix(), "the view")), view);
    EXPECT_EQ(Floats(Read(engine->GetInverseViewMatrix(), "the inverse view")), inverse);
    EXPECT_EQ(Floats(Read(engine->GetViewRotationMatrix(), "the view rotation")), rotation);
    // The planes are those of the view the engine shows.
    EXPECT_EQ(Floats(FrustumPlanes(engine)), planes);

    const std::vector<float> in2D = Everything(engine);
    d3d->log.clear();
    // While in 2D mode a new view is refused: the call returns false, sends nothing and leaves the
    // saved view as it was.
    EXPECT_FALSE(engine->SetViewMatrix(UNEVEN));
    // A second Begin2D succeeds without doing anything. It does not nest either, since the single
    // End2D below is enough to leave the mode.
    EXPECT_TRUE(engine->Begin2D());
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // log.
    EXPECT_TRUE(d3d->log.empty()) << d3d->log.front();
    EXPECT_EQ(Everything(engine), in2D);

    EXPECT_TRUE(engine->End2D());
    // Nothing was logged since the clear above, so this is what End2D alone sends: the saved view,
    // with no projection and no world matrix.
    EXPECT_TRUE(Sent(*d3d, {{D3DTS_VIEW, camera.view}}));
    EXPECT_EQ(Floats(Read(engine->GetViewMatrix(), "the view")), view);
    EXPECT_TRUE(
        Near(Floats(Read(engine->GetInverseViewMatrix(), "the inverse view")), Floats(camera.inverse), 1e-5));
    EXPECT_TRUE(Near(Floats(Read(engine->GetViewRotationMatrix(), "the view rotation")),
                     Floats(WithoutTranslation(camera.inverse)), 1e-5));
    // Once 2D mode is over, setting a view works again.
    EXPECT_TRUE(engine->SetViewMatrix(UNEVEN));
    EXPECT_EQ(Floats(Read(engine->GetViewMatrix(), "the view")), Floats(UNEVEN));
}

TEST_F(TransformsTest, TwoDModeSurvivesADeviceReset) {
    const SRigidView camera = TurnedView(0.2, 0.6, {0, 0, 9});
    ASSERT_TRUE(engine->SetProjectionMatrix(PERSPECTIVE));
    ASSERT_TRUE(engine->SetViewMatrix(camera.view));
    ASSERT_TRUE(engine->Begin2D());
    // Cleared before SetMode, because the transforms sent again after the reset are what is
    // checked.
    d3d->log.clear();
    ASSERT_TRUE(engine->SetMode(640, 480, 32, 0, 2, 0));
    ASSERT_EQ(d3d->Count("Reset"), 1);
    // The device goes on drawing in 2D: it gets the engine's own copies
    // again, and the view among them is the one Begin2D made for 800 x 600.
    const CMatrix4 twoD = {{1, 0, 0, -400, 0, -1, 0, 300, 0, 0, 0.5f, 1.5f, 0, 0, 0, 1}};
    EXPECT_TRUE(
        Sent(*d3d, {{D3DTS_PROJECTION, PERSPECTIVE}, {D3DTS_VIEW, twoD}, {D3DTS_WORLDMATRIX(0), IDENTITY}}));

    d3d->log.clear();
    // The reset does not end 2D mode, so a new view is still refused.
    EXPECT_FALSE(engine->SetViewMatrix(UNEVEN));
    EXPECT_TRUE(d3d->log.empty());
    EXPECT_EQ(Floats(Read(engine->GetViewMatrix(), "the view")), Floats(camera.view));
    EXPECT_TRUE(engine->End2D());
    // The camera saved by Begin2D has outlived the reset as well, and End2D sends it to the
    // device.
    EXPECT_TRUE(Sent(*d3d, {{D3DTS_VIEW, camera.view}}));
}

}  // namespace
