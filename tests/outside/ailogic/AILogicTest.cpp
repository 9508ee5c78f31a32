#include "outside/ailogic/AILogic.h"

#include <gtest/gtest.h>

namespace {

// The game starts the sub-object through a pointer it holds no reference on,
// so the AI logic keeps it for its own life.
TEST(AILogicTest, SubObjectLivesWithTheAILogic) {
    CRefPtr<IAILogic> logic = new CAILogic;
    IAILogicPart* part = logic->GetSubObject();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(logic->GetSubObject(), part);
    part->Init();
    EXPECT_EQ(part->IsValid(), 1);
}

}  // namespace
