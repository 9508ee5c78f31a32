// The fixed-depth matrix stacks on which the animation module composes bone
// matrices, and the module's two stacks.
#include "anim/maths/MatrixStack.h"

#include <gtest/gtest.h>

#include "anim/maths/Transforms.h"

namespace {

// Row by row, as in the whole module: entries 3, 7 and 11 are the translation.
const CMatrix4 IDENTITY{{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}};

// LOCAL's bottom row is not 0, 0, 0, 1, so the affine and the full push
// store different levels.
const CMatrix4 ROOT{{0, -1, 0, 5, 1, 0, 0, -2, 0, 0, 2, 7, 0, 0, 0, 1}};
const CMatrix4 LOCAL{{1, 2, 0, 1, 0, 1, 3, 2, 2, 0, 1, 0, 1, 1, 0, 2}};

::testing::AssertionResult SameMatrix(const CMatrix4& actual, const CMatrix4& expected) {
    // A NaN entry fails even against another NaN, while 0.0 and -0.0 count as equal. The message
    // names the first entry that differs.
    for (int i = 0; i < 16; ++i)
        if (!(actual.m[i] == expected.m[i]))
            return ::testing::AssertionFailure()
                   << "entry " << i << " is " << actual.m[i] << ", expected " << expected.m[i];
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult IsFresh(const CMatrixStack& stack) {
    // Fresh means more than empty: the levels above the top must hold the identity too, so
    // leftovers from earlier pushes are found.
    if (stack.GetTop() != 0)
        return ::testing::AssertionFailure() << "top is " << stack.GetTop();
    for (int32_t level = 0; level < CMatrixStack::LEVEL_COUNT; ++level) {
        const ::testing::AssertionResult same = SameMatrix(*stack.GetLevel(level), IDENTITY);
        if (!same)
            return ::testing::AssertionFailure() << "level " << level << ": " << same.message();
    }
    return ::testing::AssertionSuccess();
}

// Taken while the program's static objects are constructed: the module's
// stacks must already be ready then, whatever the order of construction.
struct SSnapshotAtStart {
    // Runs before main, outside any test, so the results are kept as flags for a test to check
    // later. IDENTITY is defined further up in the same file and is therefore ready by now.
    SSnapshotAtStart() : boneFresh(IsFresh(GetBoneStack())), effectorFresh(IsFresh(GetEffectorStack())) {}
    bool boneFresh;
    bool effectorFresh;
};
const SSnapshotAtStart snapshotAtStart;

// These compile only if a stack can be built in a constant expression. A global stack can then be
// initialised before any constructor runs at program start.
static_assert(CMatrixStack().GetTop() == 0);
static_assert(CMatrixStack().GetLevel(CMatrixStack::LAST_LEVEL)->m[15] == 1.0f);

TEST(MatrixStackTest, ModuleStacksAreReadyBeforeStaticConstructorsRun) {
    EXPECT_TRUE(snapshotAtStart.boneFresh);
    EXPECT_TRUE(snapshotAtStart.effectorFresh);
    EXPECT_TRUE(IsFresh(GetBoneStack()));
    EXPECT_TRUE(IsFresh(GetEffectorStack()));
    EXPECT_NE(&GetBoneStack(), &GetEffectorStack());
}

TEST(MatrixStackTest, PushesStoreTheirProductsOneLevelUp) {
    CMatrixStack stack;
    // From the identity at level 0, the full product is the matrix itself.
    ASSERT_TRUE(stack.PushFullProduct(ROOT));
    ASSERT_EQ(stack.GetTop(), 1);
    EXPECT_TRUE(SameMatrix(stack.GetTopMatrix(), ROOT));

    const CVec3 offset{1.5f, -2.0f, 3.0f};
    // Pairs a push with the free function that gives the matrix it should store. The lambdas
    // capture nothing, as LOCAL is at namespace scope, so they convert to plain function pointers.
    struct SStep {
        const char* name;
        bool (*push)(CMatrixStack&, const CVec3&);
        CMatrix4 (*product)(const CMatrix4&, const CVec3&);
    };
    const SStep steps[] = {
        {"affine", [](CMatrixStack& s, const CVec3&) { return s.Push(LOCAL); },
         [](const CMatrix4& m, const CVec3&) { return NAnimMaths::MultiplyAffine(m, LOCAL); }},
        {"translation", [](CMatrixStack& s, const CVec3& v) { return s.PushTranslation(v); },
         [](const CMatrix4& m, const CVec3& v) { return NAnimMaths::TranslateRight(m, v); }},
        {"full", [](CMatrixStack& s, const CVec3&) { return s.PushFullProduct(LOCAL); },
         [](const CMatrix4& m, const CVec3&) { return NAnimMaths::Multiply(m, LOCAL); }},
    };
    // The steps share one stack, and each multiplies onto the result of the one before: the top
    // goes from 1 to 2, 3 and 4.
    for (const SStep& step : steps) {
        SCOPED_TRACE(step.name);
        const int32_t top = stack.GetTop();
        // A copy, because after the push the top matrix is the new level.
        const CMatrix4 below = stack.GetTopMatrix();
        ASSERT_TRUE(step.push(stack, offset));
        EXPECT_EQ(stack.GetTop(), top + 1);
        EXPECT_TRUE(SameMatrix(stack.GetTopMatrix(), step.product(below, offset)));
        // The level below has to survive the push, or a later Pop would return to a wrong matrix.
        EXPECT_TRUE(SameMatrix(*stack.GetLevel(top), below));
    }
    EXPECT_TRUE(SameMatrix(*stack.GetLevel(0), IDENTITY));
}

TEST(MatrixStackTest, PopStopsAtTheBottom) {
    struct SCase {
        int32_t pushes;
        int32_t count;
        int32_t expectedTop;
    };
    // Popping more than was pushed stops at level 0, and a count of 0 or -1 leaves the top where
    // it is. The last case empties a completely full stack.
    const SCase cases[] = {
        {3, 1, 2}, {3, 3, 0}, {3, 5, 0}, {0, 1, 0}, {2, 0, 2}, {2, -1, 2}, {32, 40, 0},
    };
    for (const SCase& each : cases) {
        SCOPED_TRACE(::testing::Message() << each.pushes << " pushes, pop " << each.count);
        CMatrixStack stack;
        for (int32_t i = 0; i < each.pushes; ++i)
            ASSERT_TRUE(stack.PushTranslation(CVec3{1.0f, 0.0f, 0.0f}));
        stack.Pop(each.count);
        EXPECT_EQ(stack.GetTop(), each.expectedTop);
    }
}

TEST(MatrixStackTest, PushOntoTheLastLevelIsRefused) {
    CMatrixStack stack;
    // Level 0 holds the identity before any push, so 32 pushes fill the 33 levels. Each adds 1 to
    // the x translation, which is why m[3] reads 32 at the top.
    for (int32_t i = 0; i < CMatrixStack::LAST_LEVEL; ++i)
        ASSERT_TRUE(stack.PushTranslation(CVec3{1.0f, 2.0f, 3.0f})) << "push " << i;
    ASSERT_EQ(stack.GetTop(), 32);
    const CMatrix4 last = stack.GetTopMatrix();
    EXPECT_EQ(last.m[3], 32.0f);

    // A refused push must change neither the top nor the matrix there, whichever of the three
    // kinds it is.
    EXPECT_FALSE(stack.Push(LOCAL));
    EXPECT_FALSE(stack.PushTranslation(CVec3{1.0f, 2.0f, 3.0f}));
    EXPECT_FALSE(stack.PushFullProduct(LOCAL));
    EXPECT_EQ(stack.GetTop(), 32);
    EXPECT_TRUE(SameMatrix(*stack.GetLevel(32), last));
    EXPECT_EQ(stack.GetLevel(33), nullptr);

    // One level freed is enough for pushes to work again.
    stack.Pop(1);
    EXPECT_TRUE(stack.Push(LOCAL));
    EXPECT_EQ(stack.GetTop(), 32);
}

// Level 0 stays the identity that pushes from an empty stack start from.
TEST(MatrixStackTest, SetLevelWritesOnlyLevelsAboveTheBottom) {
    struct SCase {
        int32_t level;
        bool accepted;
    };
    // Levels 1 to 32 can be written; the two ends of that range and the nearest values outside it
    // are tried.
    const SCase cases[] = {{1, true}, {16, true}, {32, true}, {0, false}, {-1, false}, {33, false}};
    for (const SCase& each : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << each.level);
        CMatrixStack stack;
        EXPECT_EQ(stack.SetLevel(each.level, ROOT), each.accepted);
        // Writing a level does not move the top; that takes a separate SetTop.
        EXPECT_EQ(stack.GetTop(), 0);
        for (int32_t level = 0; level < CMatrixStack::LEVEL_COUNT; ++level)
            EXPECT_TRUE(
                SameMatrix(*stack.GetLevel(level), each.accepted && level == each.level ? ROOT : IDENTITY))
                << "level " << level;
        // A root placed at its level becomes the top, and the next push
        // stores its product one level up.
        if (each.accepted && each.level < CMatrixStack::LAST_LEVEL) {
            // Level 32 is left out of this part, as a push from there would be refused.
            ASSERT_TRUE(stack.SetTop(each.level));
            EXPECT_TRUE(SameMatrix(stack.GetTopMatrix(), ROOT));
            ASSERT_TRUE(stack.Push(IDENTITY));
            EXPECT_EQ(stack.GetTop(), each.level + 1);
        }
    }
}

TEST(MatrixStackTest, SetTopStaysInsideTheStack) {
    CMatrixStack stack;
    // The top can be moved to a level that was not reached by pushing, and the stack then counts
    // as full.
    EXPECT_TRUE(stack.SetTop(CMatrixStack::LAST_LEVEL));
    EXPECT_FALSE(stack.Push(ROOT));
    EXPECT_FALSE(stack.SetTop(CMatrixStack::LEVEL_COUNT));
    EXPECT_FALSE(stack.SetTop(-1));
    // The refused values, 33 and -1, left the top alone.
    EXPECT_EQ(stack.GetTop(), CMatrixStack::LAST_LEVEL);
    EXPECT_TRUE(stack.SetTop(0));
    EXPECT_EQ(stack.GetTop(), 0);
}

}  // namespace
