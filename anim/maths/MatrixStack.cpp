/*
 * Composes matrices level by level in a fixed array, for the two stacks that the accessors at the
 * end hand out by reference. A push reads the top level, writes the product one level above it and
 * only then raises the top, so a refused push changes nothing.
 */
#include "anim/maths/MatrixStack.h"

#include "anim/maths/Transforms.h"

namespace {

// Constant-initialised, so the module's factory and every other static
// constructor of the module already find them ready.
constinit CMatrixStack boneStack;
constinit CMatrixStack effectorStack;

}  // namespace

template <class Compose>
bool CMatrixStack::PushProduct(const CMatrix4& matrix, Compose compose) {
    if (nTop >= LAST_LEVEL)
        return false;
    CMatrix4& next = vLevels[nTop + 1];
    // An operand that is the level being written is copied first.
    if (&matrix == &next) {
        // The compose functions write entry by entry while still reading the operand; without the
        // copy, later entries would be built from already overwritten ones.
        const CMatrix4 operand = matrix;
        compose(vLevels[nTop], operand, next);
    } else {
        compose(vLevels[nTop], matrix, next);
    }
    ++nTop;
    return true;
}

bool CMatrixStack::Push(const CMatrix4& matrix) {
    return PushProduct(matrix, NAnimMaths::MultiplyAffineInto);
}

bool CMatrixStack::PushTranslation(const CVec3& offset) {
    if (nTop >= LAST_LEVEL)
        return false;
    NAnimMaths::TranslateRightInto(vLevels[nTop], offset, vLevels[nTop + 1]);
    ++nTop;
    return true;
}

bool CMatrixStack::PushFullProduct(const CMatrix4& matrix) {
    return PushProduct(matrix, NAnimMaths::MultiplyInto);
}

void CMatrixStack::Pop(int32_t count) {
    if (count < 0)
        return;
    // Popping 5 from top 3 gives 0, not -2, which would index before the array.
    nTop = nTop >= count ? nTop - count : 0;
}

bool CMatrixStack::SetLevel(int32_t level, const CMatrix4& matrix) {
    if (level < 1 || level > LAST_LEVEL)
        return false;
    // Levels above it that were composed from the old matrix are not recomputed.
    vLevels[level] = matrix;
    return true;
}

bool CMatrixStack::SetTop(int32_t level) {
    if (level < 0 || level > LAST_LEVEL)
        return false;
    nTop = level;
    return true;
}

CMatrixStack& GetBoneStack() { return boneStack; }

CMatrixStack& GetEffectorStack() { return effectorStack; }
