// The two matrix effectors: the rocking waves and the levelling onto a
// ground normal, checked against rotations built here by hand, and both
// carried through the real structure saver.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>

#include "anim/mesh/MatrixEffectorJogging.h"
#include "anim/mesh/MatrixEffectorLeveling.h"
#include "tests/anim/PointTransforms.h"
#include "tests/support/SaverTestSupport.h"

namespace {

// NaN compares false with everything, so a check written as z > 0 turns it away without a separate
// test.
constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();
constexpr float INFINITE = std::numeric_limits<float>::infinity();

// Held row by row in double, so that an expected rotation carries far less rounding than the float
// matrix it is compared with.
struct SMatrix3 {
    double m[3][3];
};

// Right-handed for column vectors: a positive angle carries +Y towards +Z, so 90 degrees takes (0,
// 1, 0) to (0, 0, 1).
SMatrix3 AboutX(double degrees) {
    const double c = std::cos(degrees * std::numbers::pi / 180.0);
    const double s = std::sin(degrees * std::numbers::pi / 180.0);
    return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
}

// A positive angle carries +Z towards +X, so 90 degrees takes (0, 0, 1) to (1, 0, 0). The minus
// sign therefore sits in the bottom row here, not in the upper one as in AboutX.
SMatrix3 AboutY(double degrees) {
    const double c = std::cos(degrees * std::numbers::pi / 180.0);
    const double s = std::sin(degrees * std::numbers::pi / 180.0);
    return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
}

// Column vectors: `first` acts first.
SMatrix3 Then(const SMatrix3& first, const SMatrix3& second) {
    // The loops below add into the entries, so they have to start at zero. The product is second *
    // first, since a column vector meets the right-hand factor first.
    SMatrix3 result = {};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            for (int k = 0; k < 3; ++k)
                result.m[r][c] += second.m[r][k] * first.m[k][c];
    return result;
}

// The rotation part near `expected`, and translation and bottom row exact.
void ExpectRotation(const CMatrix4& actual, const SMatrix3& expected) {
    // CMatrix4 is indexed row by row, so entry (r, c) is m[4 * r + c] and the translation sits in
    // m[3], m[7] and m[11]. Only the rotation entries get a tolerance, because they pass through
    // sines and cosines.
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(actual.m[4 * r + c], expected.m[r][c], ARITHMETIC_TOLERANCE)
                << "row " << r << " column " << c;
        EXPECT_EQ(actual.m[4 * r + 3], 0.0f) << "row " << r;
    }
    EXPECT_EQ(actual.m[12], 0.0f);
    EXPECT_EQ(actual.m[13], 0.0f);
    EXPECT_EQ(actual.m[14], 0.0f);
    EXPECT_EQ(actual.m[15], 1.0f);
}

void ExpectNear(const CVec3& actual, const CVec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, ARITHMETIC_TOLERANCE);
    EXPECT_NEAR(actual.y, expected.y, ARITHMETIC_TOLERANCE);
    EXPECT_NEAR(actual.z, expected.z, ARITHMETIC_TOLERANCE);
}

// Compares bytes, not values: 0.0 and -0.0 count as different here, while EXPECT_EQ on the floats
// would let them pass as equal.
void ExpectSame(const CVec3& actual, const CVec3& expected) {
    EXPECT_EQ(std::memcmp(&actual, &expected, sizeof(actual)), 0)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

// The bytes stand for the whole saved state of an object. Tests compare two such results to show
// that nothing changed, or that two effectors hold the same state, without naming each field.
Bytes SavedBytes(IRefCount* object) {
    return Save([&](IStructureSaver* saver) { EXPECT_EQ(object->Serialize(saver), 0); });
}

// Waves about X, about Y and the third group, six floats each.
struct SWaves {
    SJoggingWaves x;
    SJoggingWaves y;
    SJoggingWaves third;
};

// Packs the three groups into the flat array that SetUp takes: X waves in values 0 to 5, Y waves
// in 6 to 11 and the third group in 12 to 17. The effector comes back with its start time set but
// not yet updated, so its matrix is still that of a new one.
CRefPtr<CMatrixEffectorJogging> Jogging(const SWaves& waves, uint32_t start) {
    const SJoggingWaves* groups[] = {&waves.x, &waves.y, &waves.third};
    float values[18];
    for (int g = 0; g < 3; ++g) {
        const SJoggingWaves& w = *groups[g];
        // Spelled out by name, so the order SetUp expects, both periods, then both amplitudes,
        // then both phases, does not hang on the layout of the struct.
        const float six[] = {w.period1, w.period2, w.amplitude1, w.amplitude2, w.phase1, w.phase2};
        std::memcpy(values + 6 * g, six, sizeof(six));
    }
    CRefPtr<CMatrixEffectorJogging> effector = new CMatrixEffectorJogging;
    effector->SetUp(values);
    effector->SetStartTime(start, 0);
    return effector;
}

// A nested group: chunks 1 to 6 in the field order of SJoggingWaves.
SJoggingWaves ReadWaves(IStructureSaver* reader, ChunkID id) {
    float values[6] = {};
    EXPECT_TRUE(reader->StartChunk(id));
    // Chunk numbers start at 1 while the array starts at 0: chunk 3, the first amplitude, lands in
    // values[2].
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(reader->DataChunk(static_cast<ChunkID>(i + 1), &values[i], 4)) << "chunk " << i + 1;
    reader->FinishChunk();
    return {values[0], values[1], values[2], values[3], values[4], values[5]};
}

TEST(MatrixEffectorsTest, JoggingBeforeItsStartKeepsTheLastMatrix) {
    // At the start itself each wave is at its full amplitude, so the first matrix turns by 45 + 45
    // = 90 degrees about X and 10 + 5 = 15 about Y.
    CRefPtr<CMatrixEffectorJogging> effector = Jogging({{1, 1, 45, 45, 0, 0}, {1, 1, 10, 5, 0, 0}, {}}, 1000);

    // One millisecond early, Update still reports success but computes nothing, so the identity of
    // a new effector remains.
    EXPECT_TRUE(effector->Update(999));
    ExpectIdentity(*effector->GetMatrix());

    EXPECT_TRUE(effector->Update(1000));
    const CMatrix4 started = *effector->GetMatrix();
    // Turned by 90 degrees about X.
    EXPECT_NEAR(started.m[5], 0.0f, ARITHMETIC_TOLERANCE);
    // Moving the start past the next update shows that an early Update leaves the matrix already
    // computed and does not go back to the identity.
    effector->SetStartTime(5000, 7);
    EXPECT_TRUE(effector->Update(4999));
    EXPECT_TRUE(SameBytes(*effector->GetMatrix(), started));
}

TEST(MatrixEffectorsTest, JoggingTurnsAboutXByTheXWavesThenAboutYByTheYWaves) {
    // Phases are in radians, unlike the amplitudes, which are in degrees. A quarter turn brings a
    // cosine wave from its crest to 0.
    const float quarter = static_cast<float>(std::numbers::pi / 2);
    // The start and time are in milliseconds, and aboutX and aboutY are the angles in degrees that
    // the two wave groups should add up to at that time.
    struct SCase {
        const char* name;
        SWaves waves;
        uint32_t start;
        uint32_t time;
        double aboutX;
        double aboutY;
    };
    // Each angle is the sum of two cosine waves over the seconds since the start. In the quarter
    // and half periods case t is 0.25 s: about X, 30 * cos(90 degrees) + 20 * cos(180 degrees) =
    // -20. A period of 0 in either wave drops the whole angle about that axis, so X period 1 of 0
    // gives 0, not 20, while the turn about Y stays at 15.
    const SCase cases[] = {
        {"all periods 0", {{0, 0, 30, 20, 1, 2}, {0, 0, 10, 5, 1, 2}, {}}, 0, 500, 0, 0},
        {"X period 1 is 0", {{0, 1, 30, 20, 0, 0}, {1, 1, 10, 5, 0, 0}, {}}, 0, 0, 0, 15},
        {"Y period 2 is 0", {{1, 1, 30, 20, 0, 0}, {1, 0, 10, 5, 0, 0}, {}}, 0, 0, 50, 0},
        {"sums of amplitudes at t = 0",
         {{2, 3, 30, -12, 0, 0}, {0.5f, 4, 7, 13, 0, 0}, {}},
         1000,
         1000,
         18,
         20},
        {"quarter and half periods",
         {{1, 0.5f, 30, 20, 0, 0}, {0.5f, 1, 10, 40, 0, 0}, {}},
         1000,
         1250,
         -20,
         -10},
        {"phases",
         {{1, 1, 30, 20, quarter, 0}, {1, 1, 10, 40, 0, static_cast<float>(std::numbers::pi)}, {}},
         0,
         0,
         20,
         -30},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new effector for each case, so a matrix left over from the case before cannot pass for
        // a result.
        CRefPtr<CMatrixEffectorJogging> effector = Jogging(c.waves, c.start);
        EXPECT_TRUE(effector->Update(c.time));
        ExpectRotation(*effector->GetMatrix(), Then(AboutX(c.aboutX), AboutY(c.aboutY)));
    }
}

TEST(MatrixEffectorsTest, JoggingTurnsAPointAboutXFirst) {
    // Both axes turn by 45 + 45 = 90 degrees at time 0, large enough for one point to tell the two
    // orders of rotation apart.
    CRefPtr<CMatrixEffectorJogging> effector = Jogging({{1, 1, 45, 45, 0, 0}, {1, 1, 45, 45, 0, 0}, {}}, 0);
    EXPECT_TRUE(effector->Update(0));
    // About X first: (0, 1, 0) -> (0, 0, 1) -> (1, 0, 0). The other order
    // would leave it at (0, 0, 1).
    ExpectNear(Apply(*effector->GetMatrix(), {0, 1, 0}), {1, 0, 0});
}

TEST(MatrixEffectorsTest, JoggingThirdWavesAreSavedButTurnNothing) {
    const SJoggingWaves x = {1, 0.5f, 30, 20, 0.25f, 0};
    const SJoggingWaves y = {0.75f, 2, 10, 40, 0, 1};
    // Six different values, so that two fields swapped in saving or reading would show in the
    // comparison at the end.
    const SJoggingWaves third = {1, 2, 3, 4, 5, 6};
    CRefPtr<CMatrixEffectorJogging> plain = Jogging({x, y, {}}, 0);
    CRefPtr<CMatrixEffectorJogging> withThird = Jogging({x, y, third}, 0);
    // Both effectors are updated through the same times, and the matrices must agree to the bit,
    // so even a tiny contribution from the third group would be caught.
    for (uint32_t time : {0u, 250u, 1000u, 3333u}) {
        plain->Update(time);
        withThird->Update(time);
        EXPECT_TRUE(SameBytes(*plain->GetMatrix(), *withThird->GetMatrix())) << "time " << time;
    }

    // The groups are saved as nested chunks 4, 5 and 6, for X, Y and the third.
    CRefPtr<IStructureSaver> reader = Open(SavedBytes(withThird));
    EXPECT_EQ(ReadWaves(reader, 6), third);
}

TEST(MatrixEffectorsTest, JoggingSavedFormRoundTrips) {
    // Eighteen different values, so a group or field stored under the wrong chunk number cannot go
    // unnoticed.
    const SWaves waves = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18}};
    CRefPtr<CMatrixEffectorJogging> effector = Jogging(waves, 1234);
    // Run 766 ms past the start, so that chunk 1 holds a computed matrix and not the identity of a
    // new effector.
    effector->Update(2000);
    const Bytes saved = SavedBytes(effector);

    CRefPtr<IStructureSaver> reader = Open(saved);
    CMatrix4 matrix = {};
    uint32_t start = 0;
    // Starts at 1 so that the 0 expected below has to come out of the chunk.
    uint32_t spare = 1;
    EXPECT_EQ(reader->GetChunkLength(1), 64);
    EXPECT_TRUE(reader->DataChunk(1, &matrix, sizeof(matrix)));
    EXPECT_TRUE(reader->DataChunk(2, &start, sizeof(start)));
    EXPECT_TRUE(reader->DataChunk(3, &spare, sizeof(spare)));
    EXPECT_TRUE(SameBytes(matrix, *effector->GetMatrix()));
    EXPECT_EQ(start, 1234u);
    EXPECT_EQ(spare, 0u);
    EXPECT_EQ(ReadWaves(reader, 4), waves.x);
    EXPECT_EQ(ReadWaves(reader, 5), waves.y);

    // Saving the loaded object again must give the same bytes, which covers all its saved fields
    // at once, including those not read out above.
    CRefPtr<CMatrixEffectorJogging> loaded = new CMatrixEffectorJogging;
    EXPECT_EQ(loaded->Serialize(Open(saved)), 0);
    EXPECT_EQ(SavedBytes(loaded), saved);
    // The matrix itself was part of the saved form, so equal matrices after loading would prove
    // little. A further update at a new time has to use the waves and the start time that were
    // loaded.
    effector->Update(2500);
    loaded->Update(2500);
    EXPECT_TRUE(SameBytes(*loaded->GetMatrix(), *effector->GetMatrix()));
}

TEST(MatrixEffectorsTest, JoggingCarriesTheSpareWord) {
    // A saved form holding chunk 3 alone. The value differs from the 0 that an effector set up
    // here saves, so it can reach the second save only by being kept in the object.
    const Bytes saved = Save([](IStructureSaver* saver) {
        uint32_t spare = 0xA5A5u;
        saver->DataChunk(3, &spare, sizeof(spare));
    });
    CRefPtr<CMatrixEffectorJogging> loaded = new CMatrixEffectorJogging;
    loaded->Serialize(Open(saved));

    CRefPtr<IStructureSaver> reader = Open(SavedBytes(loaded));
    uint32_t spare = 0;
    EXPECT_TRUE(reader->DataChunk(3, &spare, sizeof(spare)));
    EXPECT_EQ(spare, 0xA5A5u);
}

TEST(MatrixEffectorsTest, JoggingDroppedByItsLastOwnerIsNew) {
    // The temporary CRefPtr lives until the end of this full expression, so the object is still
    // held while the owner takes hold of it.
    COwnerPtr<CMatrixEffectorJogging> owner =
        Jogging({{1, 1, 45, 45, 0, 0}, {1, 1, 10, 5, 0, 0}, {1}}, 10).Get();
    // A reference without ownership: it keeps the memory there after the owner lets go, so the
    // test can look at what the object has become.
    CRefPtr<CMatrixEffectorJogging> viewer = owner.Get();
    viewer->Update(10);
    owner.Reset();

    EXPECT_EQ(viewer->IsValid(), 0);
    ExpectIdentity(*viewer->GetMatrix());
    CRefPtr<CMatrixEffectorJogging> fresh = new CMatrixEffectorJogging;
    // Comparing the whole saved form shows that the waves and the start time were cleared too, not
    // just the matrix.
    EXPECT_EQ(SavedBytes(viewer), SavedBytes(fresh));
}

// Everything a levelling effector saves, read back by chunk number.
struct SLevelingSaved {
    // The fields stand in chunk order, matrix in chunk 1 to updateCount in chunk 9.
    CMatrix4 matrix;
    // The normal packed into bytes, x lowest, then y, then z. Each byte is the component times
    // 127, cut to a whole number: (0.6, 0, 0.8) gives 76, 0 and 101, so 0x65004C.
    uint32_t code;
    CVec3 normal;
    float angleX;
    float angleY;
    uint32_t lastUpdateTime;
    // Set from the time given to SetNormal, and only when the new normal has a different code.
    // lastUpdateTime follows the time given to Update.
    uint32_t lastChangeTime;
    CQuat rotation;
    // The number of updates since a normal was last accepted, held as a float. It goes back to 0
    // even when the accepted normal has the code already stored.
    float updateCount;
};

SLevelingSaved ReadSaved(CMatrixEffectorLeveling* effector) {
    CRefPtr<IStructureSaver> reader = Open(SavedBytes(effector));
    SLevelingSaved saved = {};
    auto read = [&](ChunkID id, void* data, int length) {
        // The length is checked before the read, so a field saved with another size is reported by
        // its chunk number.
        EXPECT_EQ(reader->GetChunkLength(id), length) << "chunk " << int{id};
        reader->DataChunk(id, data, length);
    };
    read(1, &saved.matrix, 64);
    read(2, &saved.code, 4);
    read(3, &saved.normal, 12);
    read(4, &saved.angleX, 4);
    read(5, &saved.angleY, 4);
    read(6, &saved.lastUpdateTime, 4);
    read(7, &saved.lastChangeTime, 4);
    read(8, &saved.rotation, 16);
    read(9, &saved.updateCount, 4);
    // Chunk 9 is the last one, so a field added to the saved form would fail here until this
    // reader knows it.
    EXPECT_EQ(reader->CountChunks(10), 0);
    return saved;
}

TEST(MatrixEffectorsTest, LevelingIgnoresANormalNotAboveTheGround) {
    // A normal is accepted when its z is greater than 0. Zero, -0.0, negative values and NaN all
    // fail that one comparison, whatever x and y are.
    const CVec3 rejected[] = {
        {0, 0, 0}, {0.6f, 0, -0.8f}, {0, 1, 0}, {0, 0, -0.0f}, {0, 0, NOT_A_NUMBER}, {0, 0, -INFINITE},
    };
    for (const CVec3& normal : rejected) {
        SCOPED_TRACE(::testing::Message() << "z = " << normal.z);
        CRefPtr<CMatrixEffectorLeveling> fresh = new CMatrixEffectorLeveling;
        // Taken before the refused call, so that the comparison covers the times and the counter
        // as well as the normal.
        const Bytes created = SavedBytes(fresh);
        fresh->SetNormal(normal, 5);
        EXPECT_EQ(SavedBytes(fresh), created);

        CRefPtr<CMatrixEffectorLeveling> used = new CMatrixEffectorLeveling;
        used->SetNormal({0.6f, 0, 0.8f}, 10);
        // Two updates make the counter 2 and the update time 30, values that a refused normal must
        // not reset.
        used->Update(20);
        used->Update(30);
        const Bytes before = SavedBytes(used);
        used->SetNormal(normal, 40);
        EXPECT_EQ(SavedBytes(used), before);
        ExpectSame(*used->GetNormal(), {0.6f, 0, 0.8f});
    }
}

TEST(MatrixEffectorsTest, LevelingStraightUpGivesTheIdentity) {
    CRefPtr<CMatrixEffectorLeveling> effector = new CMatrixEffectorLeveling;
    // Tilts the effector first, so that the identity further down has to be computed and cannot be
    // left over from construction.
    effector->SetNormal({0.3f, 0.4f, 0.866f}, 1);
    effector->Update(2);
    effector->SetNormal({0, 0, 1}, 3);
    // Read before the next Update: SetNormal already works out the angles, while the rotation and
    // the matrix follow in Update.
    SLevelingSaved saved = ReadSaved(effector);
    EXPECT_EQ(saved.angleX, 0.0f);
    EXPECT_EQ(saved.angleY, 0.0f);

    EXPECT_TRUE(effector->Update(4));
    ExpectIdentity(*effector->GetMatrix());
    saved = ReadSaved(effector);
    EXPECT_EQ(saved.rotation.x, 0.0f);
    EXPECT_EQ(saved.rotation.y, 0.0f);
    EXPECT_EQ(saved.rotation.z, 0.0f);
    EXPECT_EQ(saved.rotation.w, 1.0f);
}

TEST(MatrixEffectorsTest, LevelingTurnsZOntoANormalInAnAxisPlane) {
    // Sine and cosine of 30 degrees, which make unit normals leaning by exactly that much.
    const float s30 = 0.5f;
    const float c30 = std::sqrt(0.75f);
    // With x or y at 0, one of the two turns is zero and the other brings Z exactly onto the
    // normal. The third normal lies less than a degree above the horizontal, near the edge of what
    // is accepted, and the last one has a negative zero.
    const CVec3 normals[] = {
        {0, s30, c30}, {0, -0.6f, 0.8f}, {0, 0.99995f, 0.0099998f}, {0.6f, 0, 0.8f}, {-0.96f, 0, 0.28f},
        {s30, 0, c30}, {-0.0f, 0, 1},
    };
    for (const CVec3& normal : normals) {
        SCOPED_TRACE(::testing::Message() << "(" << normal.x << ", " << normal.y << ", " << normal.z << ")");
        CRefPtr<CMatrixEffectorLeveling> effector = new CMatrixEffectorLeveling;
        effector->SetNormal(normal, 1);
        EXPECT_TRUE(effector->Update(2));
        const CMatrix4& matrix = *effector->GetMatrix();
        ExpectNear(Apply(matrix, {0, 0, 1}), normal);
        EXPECT_EQ(matrix.m[3], 0.0f);
        EXPECT_EQ(matrix.m[7], 0.0f);
        EXPECT_EQ(matrix.m[11], 0.0f);
        EXPECT_EQ(matrix.m[15], 1.0f);
    }
}

// Off both planes the tilt is near the normal only; the matrix still turns
// about X by the normal's lean in the YZ plane, then about Y by its lean in
// the XZ plane.
TEST(MatrixEffectorsTest, LevelingTiltsAboutXThenAboutY) {
    // For (0.6, 0.48, 0.64) the angles are about -36.9 degrees about X and 43.2 about Y. Together
    // they carry Z to about (0.55, 0.60, 0.58), close to the normal but not on it, so the test
    // compares whole rotations and not the turned axis.
    const CVec3 normals[] = {{0.6f, 0.48f, 0.64f}, {-0.36f, 0.48f, 0.8f}, {0.48f, -0.36f, 0.8f}};
    for (const CVec3& n : normals) {
        SCOPED_TRACE(::testing::Message() << "(" << n.x << ", " << n.y << ", " << n.z << ")");
        CRefPtr<CMatrixEffectorLeveling> effector = new CMatrixEffectorLeveling;
        effector->SetNormal(n, 1);
        effector->Update(2);
        // Negative because a positive turn about X carries Z towards -Y, and a normal leaning to
        // +Y needs the opposite.
        const double aboutX = -std::atan2(n.y, n.z) * 180.0 / std::numbers::pi;
        const double aboutY = std::atan2(n.x, n.z) * 180.0 / std::numbers::pi;
        ExpectRotation(*effector->GetMatrix(), Then(AboutX(aboutX), AboutY(aboutY)));
    }
}

TEST(MatrixEffectorsTest, LevelingKeepsItsAnglesForANormalOfTheSameCode) {
    CRefPtr<CMatrixEffectorLeveling> effector = new CMatrixEffectorLeveling;
    effector->SetNormal({0.6f, 0, 0.8f}, 100);
    effector->Update(110);
    effector->Update(120);
    const SLevelingSaved first = ReadSaved(effector);
    EXPECT_EQ(first.updateCount, 2.0f);
    EXPECT_EQ(first.lastUpdateTime, 120u);

    // 76.3, 0.1 and 101.5 truncate as 76.2, 0 and 101.6 do.
    const CVec3 close = {0.601f, 0.001f, 0.7992f};
    // The code is unchanged, so the angles and the change time stay as they were. The normal
    // itself is still replaced, and the counter starts again.
    effector->SetNormal(close, 200);
    const SLevelingSaved refreshed = ReadSaved(effector);
    ExpectSame(*effector->GetNormal(), close);
    ExpectSame(refreshed.normal, close);
    EXPECT_EQ(refreshed.code, first.code);
    EXPECT_EQ(refreshed.updateCount, 0.0f);
    EXPECT_EQ(refreshed.angleX, first.angleX);
    EXPECT_EQ(refreshed.angleY, first.angleY);
    EXPECT_EQ(refreshed.lastChangeTime, 100u);

    // Now x gives 101 and z gives 76, a new code, so the angles are worked out again: the lean
    // towards X grows from about 36.9 to 53.1 degrees.
    effector->SetNormal({0.8f, 0, 0.6f}, 300);
    const SLevelingSaved changed = ReadSaved(effector);
    EXPECT_EQ(changed.lastChangeTime, 300u);
    EXPECT_GT(changed.angleY, first.angleY);
}

TEST(MatrixEffectorsTest, LevelingCountsItsUpdates) {
    CRefPtr<CMatrixEffectorLeveling> effector = new CMatrixEffectorLeveling;
    effector->SetNormal({0, 0.6f, 0.8f}, 1);
    // As a mesh animation does for an effector on two of its bones.
    EXPECT_TRUE(effector->Update(7));
    // The same time again is not skipped; it counts as an update of its own.
    EXPECT_TRUE(effector->Update(7));
    SLevelingSaved saved = ReadSaved(effector);
    EXPECT_EQ(saved.updateCount, 2.0f);
    EXPECT_EQ(saved.lastUpdateTime, 7u);
    effector->Update(9);
    saved = ReadSaved(effector);
    EXPECT_EQ(saved.updateCount, 3.0f);
    EXPECT_EQ(saved.lastUpdateTime, 9u);
}

// Components far outside a unit normal, or not numbers, still give a code
// and angles without undefined arithmetic.
TEST(MatrixEffectorsTest, LevelingCodesEachComponentsTruncatedLowByte) {
    struct SCase {
        CVec3 normal;
        uint32_t code;
    };
    // Each component is multiplied by 127, truncated towards zero, and its low byte kept. -0.5
    // gives -63.5, then -63, so 0xC1; 20 gives 2540, or 0x9EC, so 0xEC. NaN, the infinities and
    // values as large as 1e30 give 0.
    const SCase cases[] = {
        {{0, 0, 1}, 0x7F0000},
        {{0.6f, 0, 0.8f}, 0x65004C},
        {{-0.6f, -0.0f, 0.8f}, 0x6500B4},
        {{0, -0.5f, 0.5f}, 0x3FC100},
        {{20, 0, 1}, 0x7F00EC},
        {{1e30f, -1e30f, 1}, 0x7F0000},
        {{NOT_A_NUMBER, NOT_A_NUMBER, 1}, 0x7F0000},
        {{INFINITE, -INFINITE, 1e30f}, 0},
        {{0, 0, INFINITE}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "(" << c.normal.x << ", " << c.normal.y << ", " << c.normal.z << ")");
        CRefPtr<CMatrixEffectorLeveling> effector = new CMatrixEffectorLeveling;
        // All of these normals are accepted since z is above 0, which holds for infinity too.
        effector->SetNormal(c.normal, 1);
        EXPECT_TRUE(effector->Update(2));
        EXPECT_EQ(ReadSaved(effector).code, c.code);
    }
}

TEST(MatrixEffectorsTest, LevelingSavedFormRoundTrips) {
    CRefPtr<CMatrixEffectorLeveling> effector = new CMatrixEffectorLeveling;
    const CVec3 normal = {0.3f, -0.4f, std::sqrt(0.75f)};
    effector->SetNormal(normal, 50);
    // Two updates after a normal set at 50 make the change time, the update time and the counter
    // all different, so a mix-up between them would show.
    effector->Update(60);
    effector->Update(70);
    const Bytes saved = SavedBytes(effector);

    const SLevelingSaved state = ReadSaved(effector);
    EXPECT_TRUE(SameBytes(state.matrix, *effector->GetMatrix()));
    ExpectSame(state.normal, normal);
    EXPECT_EQ(state.lastUpdateTime, 70u);
    EXPECT_EQ(state.lastChangeTime, 50u);
    EXPECT_EQ(state.updateCount, 2.0f);

    CRefPtr<CMatrixEffectorLeveling> loaded = new CMatrixEffectorLeveling;
    EXPECT_EQ(loaded->Serialize(Open(saved)), 0);
    EXPECT_EQ(SavedBytes(loaded), saved);
    ExpectSame(*loaded->GetNormal(), normal);
    EXPECT_TRUE(SameBytes(*loaded->GetMatrix(), *effector->GetMatrix()));
}

TEST(MatrixEffectorsTest, LevelingDroppedByItsLastOwnerIsNew) {
    // The effector's only owner; viewer, below, just holds a reference and does not keep the state
    // alive.
    COwnerPtr<CMatrixEffectorLeveling> owner = new CMatrixEffectorLeveling;
    CRefPtr<CMatrixEffectorLeveling> viewer = owner.Get();
    viewer->SetNormal({0, 0.6f, 0.8f}, 5);
    viewer->Update(6);
    owner.Reset();

    EXPECT_EQ(viewer->IsValid(), 0);
    ExpectIdentity(*viewer->GetMatrix());
    ExpectSame(*viewer->GetNormal(), {0, 0, 0});
    const SLevelingSaved state = ReadSaved(viewer);
    // The codes listed in LevelingCodesEachComponentsTruncatedLowByte fill the low three bytes at
    // most, so this starting value equals none of them.
    EXPECT_EQ(state.code, 0xFFFFFFFFu);
    EXPECT_EQ(state.updateCount, 0.0f);
    EXPECT_EQ(state.rotation.w, 1.0f);
    CRefPtr<CMatrixEffectorLeveling> fresh = new CMatrixEffectorLeveling;
    EXPECT_EQ(SavedBytes(viewer), SavedBytes(fresh));
}

}  // namespace
