// The animation module's matrix and quaternion arithmetic, against
// independent formulas and hand-worked products.
#include "anim/maths/Transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "tests/anim/PointTransforms.h"

namespace {

// The sine and the cosine of 45 degrees, the half angle of a quarter turn. The constants below are
// initialised in the order they are written, so this one has to stand before the quaternions built
// from it.
const float HALF_SQRT2 = std::sqrt(0.5f);

const CQuat IDENTITY_QUAT{0.0f, 0.0f, 0.0f, 1.0f};
const CQuat QUARTER_X{HALF_SQRT2, 0.0f, 0.0f, HALF_SQRT2};
const CQuat QUARTER_Y{0.0f, HALF_SQRT2, 0.0f, HALF_SQRT2};
const CQuat QUARTER_Z{0.0f, 0.0f, HALF_SQRT2, HALF_SQRT2};
// 1 + 4 + 9 + 16 = 30, so this factor brings (1, -2, 3, 4) to unit length. Its components all
// differ in size and one is negative, which exposes swapped components and wrong signs that the
// quarter turns could hide.
const float INV_SQRT30 = 1.0f / std::sqrt(30.0f);
const CQuat ARBITRARY{1.0f * INV_SQRT30, -2.0f * INV_SQRT30, 3.0f * INV_SQRT30, 4.0f * INV_SQRT30};

::testing::Message Describe(const CQuat& q) {
    return ::testing::Message() << "q = (" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

// Compares component by component, so q and -q count as different although they are the same
// rotation. The Slerp tests depend on this to check which of the two signs comes back.
void ExpectQuatNear(const CQuat& actual, const CQuat& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// A tolerance of 0 demands equal values, which the tests with small whole numbers use.
void ExpectMatrixNear(const CMatrix4& actual, const CMatrix4& expected, float tolerance) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "entry " << i;
}

// The same rotation with the opposite sign. As the second end of a Slerp it turns the sign of the
// dot product around, which leads into the obtuse case.
CQuat Negated(const CQuat& q) { return CQuat{-q.x, -q.y, -q.z, -q.w}; }

const CQuat UNIT_ROTATIONS[] = {IDENTITY_QUAT, QUARTER_X, QUARTER_Y, QUARTER_Z, ARBITRARY};
const CVec3 POINTS[] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {2.0f, -3.0f, 0.5f}};

// Matrices are stored row by row, so entry = 4 * row + column. These nine are the upper left 3 x 3
// block; the others are the translation column 3, 7, 11 and the bottom row 12 to 15.
constexpr int ROTATION_ENTRIES[] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
constexpr int OTHER_ENTRIES[] = {3, 7, 11, 12, 13, 14, 15};

TEST(TransformMathsTest, RotationMatrixTurnsPointsAsTheQuaternionSandwich) {
    for (const CQuat& q : UNIT_ROTATIONS) {
        SCOPED_TRACE(Describe(q));
        const CMatrix4 rotation = NAnimMaths::RotationMatrix(q);
        // The matrix and the sandwich product reach the turned point by separate formulas, so an
        // error in the matrix entries can't cancel out.
        for (const CVec3& p : POINTS)
            ExpectVecNear(Apply(rotation, p), Sandwich(q, p), ARITHMETIC_TOLERANCE);
        // These entries must be exactly 0, with no rounding left in them, so that the matrix adds
        // no translation and keeps the fourth coordinate.
        for (const int entry : {3, 7, 11, 12, 13, 14})
            EXPECT_EQ(rotation.m[entry], 0.0f) << "entry " << entry;
        EXPECT_EQ(rotation.m[15], 1.0f);
    }
}

// The turn of a quarter about z is counter-clockwise seen from +z: x goes to y.
TEST(TransformMathsTest, QuarterTurnAboutZTakesXToY) {
    // The sandwich comparison leaves the direction to the helper it uses; this fixes it with a
    // plain point, since a turn the other way would give (0, -1, 0).
    ExpectVecNear(Apply(NAnimMaths::RotationMatrix(QUARTER_Z), CVec3{1.0f, 0.0f, 0.0f}),
                  CVec3{0.0f, 1.0f, 0.0f}, ARITHMETIC_TOLERANCE);
}

TEST(TransformMathsTest, RotationFormsAgreeAndKeepTheirOtherEntries) {
    const CVec3 position{4.0f, -5.0f, 6.5f};
    for (const CQuat& q : UNIT_ROTATIONS) {
        SCOPED_TRACE(Describe(q));
        const CMatrix4 whole = NAnimMaths::RotationMatrix(q);

        CMatrix4 existing;
        // The entries become 100 to 115, far outside the -1 to 1 of a rotation, so an entry that
        // SetRotation leaves out or wrongly writes is easy to tell.
        for (int i = 0; i < 16; ++i)
            existing.m[i] = 100.0f + static_cast<float>(i);
        NAnimMaths::SetRotation(existing, q);
        // Equality is exact, so the in-place form has to do the same arithmetic as the returning
        // one; a rearranged formula could fail here through rounding alone.
        for (const int entry : ROTATION_ENTRIES)
            EXPECT_EQ(existing.m[entry], whole.m[entry]) << "entry " << entry;
        for (const int entry : OTHER_ENTRIES)
            EXPECT_EQ(existing.m[entry], 100.0f + static_cast<float>(entry)) << "entry " << entry;

        // The form with a position puts it in the fourth column, entries 3, 7 and 11, and leaves
        // the rotation block untouched.
        const CMatrix4 placed = NAnimMaths::RotationMatrix(q, position);
        for (const int entry : ROTATION_ENTRIES)
            EXPECT_EQ(placed.m[entry], whole.m[entry]) << "entry " << entry;
        EXPECT_EQ(placed.m[3], position.x);
        EXPECT_EQ(placed.m[7], position.y);
        EXPECT_EQ(placed.m[11], position.z);
        EXPECT_EQ(placed.m[12], 0.0f);
        EXPECT_EQ(placed.m[13], 0.0f);
        EXPECT_EQ(placed.m[14], 0.0f);
        EXPECT_EQ(placed.m[15], 1.0f);
    }
}

// Neither bottom row is 0, 0, 0, 1, so the affine product differs from the
// full one, and A's bottom row is a row like the others.
const CMatrix4 A{{1, 2, 0, 1,  //
                  0, 1, 3, 2,  //
                  2, 0, 1, 0,  //
                  1, 1, 0, 2}};
// The bottom row 2, 0, 1, 1 is what the full product uses and the affine one ignores.
const CMatrix4 B{{1, 0, 2, 0,  //
                  0, 1, 0, 3,  //
                  1, 1, 0, 0,  //
                  2, 0, 1, 1}};
// B with its bottom row 0, 0, 0, 1.
const CMatrix4 B_AFFINE{{1, 0, 2, 0,  //
                         0, 1, 0, 3,  //
                         1, 1, 0, 0,  //
                         0, 0, 0, 1}};
// The first entry is 1*1 + 2*0 + 0*1 + 1*2 = 3; its last term comes from B's bottom row.
const CMatrix4 A_TIMES_B{{3, 2, 3, 7,  //
                          7, 4, 2, 5,  //
                          3, 1, 4, 0,  //
                          5, 1, 4, 5}};
// With B's bottom row taken as 0, 0, 0, 1 the first entry is 1*1 + 2*0 + 0*1 + 1*0 = 1. The fourth
// column is the same as in the full product, because both bottom rows end in 1.
const CMatrix4 A_TIMES_B_AFFINE{{1, 2, 2, 7,  //
                                 3, 4, 0, 5,  //
                                 3, 1, 4, 0,  //
                                 1, 1, 2, 5}};

TEST(TransformMathsTest, ProductsMatchHandWorkedValues) {
    struct SCase {
        const char* name;
        CMatrix4 full;
        CMatrix4 affine;
        CMatrix4 b;
    };
    // For the first B the two products must differ; for the affine B they must agree. A function
    // that always did the full product would fail the first case.
    const SCase cases[] = {
        {"B with a bottom row of its own", A_TIMES_B, A_TIMES_B_AFFINE, B},
        {"affine B", A_TIMES_B_AFFINE, A_TIMES_B_AFFINE, B_AFFINE},
    };
    for (const SCase& each : cases) {
        SCOPED_TRACE(each.name);
        // The factors are small whole numbers, which float arithmetic keeps exact, so no tolerance
        // is needed.
        ExpectMatrixNear(NAnimMaths::Multiply(A, each.b), each.full, 0.0f);
        ExpectMatrixNear(NAnimMaths::MultiplyAffine(A, each.b), each.affine, 0.0f);
    }
}

TEST(TransformMathsTest, RightTranslationMovesTheFourthColumnOfEveryRow) {
    const CVec3 offset{1.0f, 2.0f, 3.0f};
    // Each row's fourth entry becomes row . (1, 2, 3, 1): the first is 1*1 + 2*2 + 0*3 + 1 = 6 and
    // the second 0*1 + 1*2 + 3*3 + 2 = 13. The bottom row moves too, from 2 to 5, because A's is
    // not 0, 0, 0, 1.
    const CMatrix4 expected{{1, 2, 0, 6,   //
                             0, 1, 3, 13,  //
                             2, 0, 1, 5,   //
                             1, 1, 0, 5}};
    ExpectMatrixNear(NAnimMaths::TranslateRight(A, offset), expected, 0.0f);
    // The same translation as a whole matrix, standing on the right of the product; on the left it
    // would give another result.
    const CMatrix4 translation{{1, 0, 0, offset.x, 0, 1, 0, offset.y, 0, 0, 1, offset.z, 0, 0, 0, 1}};
    ExpectMatrixNear(NAnimMaths::TranslateRight(A, offset), NAnimMaths::Multiply(A, translation), 0.0f);
}

TEST(TransformMathsTest, LerpRunsFromFirstToSecond) {
    const CVec3 a{1.0f, -2.0f, 4.0f};
    const CVec3 b{3.0f, 6.0f, -4.0f};
    struct SCase {
        float t;
        CVec3 expected;
    };
    // At 0.5 the values are (1 + 3) / 2 = 2, (-2 + 6) / 2 = 2 and (4 - 4) / 2 = 0. The ends must
    // come back exactly, as the comparison allows no tolerance.
    const SCase cases[] = {{0.0f, a}, {0.5f, {2.0f, 2.0f, 0.0f}}, {1.0f, b}};
    for (const SCase& each : cases) {
        SCOPED_TRACE(::testing::Message() << "t = " << each.t);
        ExpectVecNear(NAnimMaths::Lerp(a, b, each.t), each.expected, 0.0f);
    }
}

// With itself or its negation the acos branch would divide 0 by 0; the
// linear branch gives q0 back for every t.
TEST(TransformMathsTest, SlerpOfAQuaternionWithItselfOrItsNegationIsIt) {
    for (const CQuat& q : UNIT_ROTATIONS) {
        SCOPED_TRACE(Describe(q));
        for (const float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
            SCOPED_TRACE(::testing::Message() << "t = " << t);
            ExpectQuatNear(NAnimMaths::Slerp(q, q, t), q, 1e-6f);
            // The expected value is q and not its negation: the second end is brought to the side
            // of the first before mixing. Without that step, t = 0.5 would mix q and -q to zero.
            ExpectQuatNear(NAnimMaths::Slerp(q, Negated(q), t), q, 1e-6f);
        }
    }
}

TEST(TransformMathsTest, SlerpEndsAndMidpoints) {
    // A turn of 45 degrees has the half angle 22.5 degrees, pi / 8. Half of a quarter turn and a
    // quarter of a half turn both come to 45 degrees, so the cases below share these two values.
    const float sin22 = std::sin(std::numbers::pi_v<float> / 8.0f);
    const float cos22 = std::cos(std::numbers::pi_v<float> / 8.0f);
    struct SCase {
        const char* name;
        CQuat q0;
        CQuat q1;
        float t;
        CQuat expected;
    };
    // An obtuse pair has a negative dot product: the identity with the negated ARBITRARY gives -4
    // / sqrt(30), about -0.73. The second end is then negated to take the shorter arc, so at t = 1
    // the result is ARBITRARY, not the quaternion passed in.
    const SCase cases[] = {
        {"start", QUARTER_X, ARBITRARY, 0.0f, QUARTER_X},
        {"end", QUARTER_X, ARBITRARY, 1.0f, ARBITRARY},
        {"start, obtuse", IDENTITY_QUAT, Negated(ARBITRARY), 0.0f, IDENTITY_QUAT},
        {"end, obtuse: the negated end", IDENTITY_QUAT, Negated(ARBITRARY), 1.0f, ARBITRARY},
        {"half of a quarter turn", IDENTITY_QUAT, QUARTER_Z, 0.5f, {0.0f, 0.0f, sin22, cos22}},
        {"half of a quarter turn, obtuse",
         IDENTITY_QUAT,
         Negated(QUARTER_Z),
         0.5f,
         {0.0f, 0.0f, sin22, cos22}},
        {"quarter of a half turn",
         IDENTITY_QUAT,
         {1.0f, 0.0f, 0.0f, 0.0f},
         0.25f,
         {sin22, 0.0f, 0.0f, cos22}},
    };
    for (const SCase& each : cases) {
        SCOPED_TRACE(each.name);
        ExpectQuatNear(NAnimMaths::Slerp(each.q0, each.q1, each.t), each.expected, ARITHMETIC_TOLERANCE);
    }
}

// Turns about z by 0.02 and 0.04 radians: 1 - d is 5e-5, inside the linear
// threshold, and 2e-4, outside it. The mixes differ by about 1e-5 in w: the
// linear one is left short of unit length, the arc is not.
TEST(TransformMathsTest, SlerpMixesLinearlyOnlyWithinTheThreshold) {
    struct SCase {
        const char* name;
        float halfAngle;
        CQuat expected;
    };
    // Halfway between the identity and the end, the linear mix is the plain average of the
    // components, while the arc has half the half angle: 0.01 for an end of 0.02.
    const SCase cases[] = {
        {"inside", 0.01f, {0.0f, 0.0f, 0.5f * std::sin(0.01f), 0.5f * (1.0f + std::cos(0.01f))}},
        {"outside", 0.02f, {0.0f, 0.0f, std::sin(0.01f), std::cos(0.01f)}},
    };
    for (const SCase& each : cases) {
        SCOPED_TRACE(each.name);
        const CQuat end{0.0f, 0.0f, std::sin(each.halfAngle), std::cos(each.halfAngle)};
        // The tolerance has to stay below the gap between the two mixes. At a half angle of 0.01,
        // w is 0.999975 for the linear mix and 0.9999875 for the arc, 1.25e-5 apart, so 1e-6 tells
        // them apart.
        ExpectQuatNear(NAnimMaths::Slerp(IDENTITY_QUAT, end, 0.5f), each.expected, 1e-6f);
    }
}

TEST(TransformMathsTest, AxisAngle) {
    const float sin45 = std::sin(std::numbers::pi_v<float> / 4.0f);
    const float cos45 = std::cos(std::numbers::pi_v<float> / 4.0f);
    struct SCase {
        const char* name;
        CVec3 axis;
        float angle;
        CQuat expected;
    };
    // The axis is used as given, without being normalised: x, y and z are axis * sin(angle / 2),
    // and w is cos(angle / 2). A caller needs a unit axis to get a unit quaternion; an axis of
    // length 2 with a quarter turn gives one of length about 1.58. With no angle the sine is 0, so
    // even a zero axis yields the identity.
    const SCase cases[] = {
        {"no angle, unit axis", {1.0f, 0.0f, 0.0f}, 0.0f, IDENTITY_QUAT},
        {"no angle, long axis", {3.0f, -4.0f, 12.0f}, 0.0f, IDENTITY_QUAT},
        {"no angle, zero axis", {0.0f, 0.0f, 0.0f}, 0.0f, IDENTITY_QUAT},
        {"quarter turn about z", {0.0f, 0.0f, 1.0f}, std::numbers::pi_v<float> / 2.0f, QUARTER_Z},
        {"axis of length 2",
         {0.0f, 0.0f, 2.0f},
         std::numbers::pi_v<float> / 2.0f,
         {0.0f, 0.0f, 2.0f * sin45, cos45}},
        {"axis of length 13",
         {3.0f, -4.0f, 12.0f},
         std::numbers::pi_v<float> / 2.0f,
         {3.0f * sin45, -4.0f * sin45, 12.0f * sin45, cos45}},
    };
    for (const SCase& each : cases) {
        SCOPED_TRACE(each.name);
        ExpectQuatNear(NAnimMaths::AxisAngle(each.axis, each.angle), each.expected, ARITHMETIC_TOLERANCE);
    }
}

TEST(TransformMathsTest, HamiltonProductOfHandWorkedValues) {
    // x is 4*5 + 1*8 + 2*7 - 3*6 = 24 and w is 4*8 - 1*5 - 2*6 - 3*7 = -6. In the swapped product
    // below only the cross terms change sign, so x becomes 28 + 4 = 32 while w stays -6.
    ExpectQuatNear(NAnimMaths::Multiply(CQuat{1, 2, 3, 4}, CQuat{5, 6, 7, 8}), CQuat{24, 48, 48, -6}, 0.0f);
    ExpectQuatNear(NAnimMaths::Multiply(CQuat{5, 6, 7, 8}, CQuat{1, 2, 3, 4}), CQuat{32, 32, 56, -6}, 0.0f);
}

// The product turns by b first: z takes x to y, then x takes y to z. The
// other order would leave the point at y.
TEST(TransformMathsTest, HamiltonProductTurnsBySecondThenFirst) {
    const CMatrix4 turn = NAnimMaths::RotationMatrix(NAnimMaths::Multiply(QUARTER_X, QUARTER_Z));
    ExpectVecNear(Apply(turn, CVec3{1.0f, 0.0f, 0.0f}), CVec3{0.0f, 0.0f, 1.0f}, ARITHMETIC_TOLERANCE);
    for (const CQuat& a : UNIT_ROTATIONS) {
        for (const CQuat& b : UNIT_ROTATIONS) {
            SCOPED_TRACE(Describe(a) << ", " << Describe(b));
            // Quaternion and matrix products keep the same order of factors, so code can move
            // between the two forms without swapping them. The loops take every pair, including a
            // rotation with itself.
            ExpectMatrixNear(
                NAnimMaths::RotationMatrix(NAnimMaths::Multiply(a, b)),
                NAnimMaths::Multiply(NAnimMaths::RotationMatrix(a), NAnimMaths::RotationMatrix(b)),
                ARITHMETIC_TOLERANCE);
        }
    }
}

TEST(TransformMathsTest, Sign) {
    struct SCase {
        float value;
        float expected;
    };
    // There is no dead zone around 0: even the smallest denormal counts as positive. NaN is
    // neither above nor below 0 and gives 0. As -0.0 equals 0.0 in a comparison, the sign of a
    // returned zero is not checked.
    const SCase cases[] = {
        {-2.0f, -1.0f},
        {0.0f, 0.0f},
        {-0.0f, 0.0f},
        {3.0f, 1.0f},
        {std::numeric_limits<float>::denorm_min(), 1.0f},
        {-std::numeric_limits<float>::infinity(), -1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
    };
    for (const SCase& each : cases) {
        SCOPED_TRACE(::testing::Message() << "value = " << each.value);
        EXPECT_EQ(NAnimMaths::Sign(each.value), each.expected);
    }
}

}  // namespace
