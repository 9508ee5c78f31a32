/*
 * Checks that CheckHResult hands back a success code, S_FALSE included, and throws a failure as a
 * _com_error that carries the same code.
 */
#include <gtest/gtest.h>

#include "platform/com/ComError.h"
#include "platform/com/Unknown.h"

namespace {

TEST(ComErrorTest, CheckThrowsTheFailureAndPassesSuccess) {
    EXPECT_EQ(CheckHResult(S_FALSE), S_FALSE);
    try {
        CheckHResult(E_POINTER);
        FAIL() << "no exception";
    } catch (const _com_error& error) {
        EXPECT_EQ(error.Error(), E_POINTER);
    }
}

}  // namespace
