#pragma once
// A fixed-depth stack of matrices on which the bone matrices of a skeleton
// are composed: the caller places its root at level 1, each push stores the
// product of the top level with a local transform one level up, and a pop
// returns to an ancestor. Levels are overwritten in place and never cleared,
// so building a skeleton's matrices allocates nothing.
//
// Level 0 is the identity from construction on and no operation writes it,
// so a push from an empty stack stores the pushed transform itself. Nothing
// is written past the last level: a push onto a full stack is refused.
//
// The module owns two stacks, the bone stack and the effector stack. They
// are without a lock: only the main thread computes bone matrices, and a
// computation leaves both tops at 0 when it ends.

#include <cstdint>

#include "base/Vectors.h"

class CMatrixStack {
public:
    static constexpr int32_t LEVEL_COUNT = 33;
    static constexpr int32_t LAST_LEVEL = LEVEL_COUNT - 1;

    // Every level the identity, top 0. Usable in constant initialisation,
    // so a stack of static storage is ready before any constructor runs.
    constexpr CMatrixStack() : vLevels{}, nTop(0) {
        for (CMatrix4& level : vLevels)
            for (int diagonal = 0; diagonal < 16; diagonal += 5)
                level.m[diagonal] = 1.0f;
    }

    // Each push stores a product of the top level with its operand at the
    // next level and raises the top by one; false, with nothing written and
    // the top as it was, when the top is already the last level.
    // The affine product: the operand's bottom row is read as 0, 0, 0, 1.
    bool Push(const CMatrix4& matrix);
    // The top level times the translation by offset.
    bool PushTranslation(const CVec3& offset);
    // The product over all sixteen entries.
    bool PushFullProduct(const CMatrix4& matrix);

    // Lowers the top by count, to 0 at the lowest. A negative count is
    // ignored: it would raise the top over levels never pushed.
    void Pop(int32_t count);

    // Copies matrix into the level; false, with nothing written, outside
    // 1..LAST_LEVEL. Level 0 is refused so that it stays the identity the
    // pushes from an empty stack rely on. The top does not move.
    bool SetLevel(int32_t level, const CMatrix4& matrix);

    // Makes the level the top, as after placing a root with SetLevel; false,
    // with the top as it was, outside 0..LAST_LEVEL.
    bool SetTop(int32_t level);

    constexpr int32_t GetTop() const { return nTop; }
    constexpr const CMatrix4& GetTopMatrix() const { return vLevels[nTop]; }
    // nullptr outside 0..LAST_LEVEL.
    constexpr const CMatrix4* GetLevel(int32_t level) const {
        return level >= 0 && level <= LAST_LEVEL ? &vLevels[level] : nullptr;
    }

private:
    // Writes compose(top level, matrix) into the next level.
    template <class Compose>
    bool PushProduct(const CMatrix4& matrix, Compose compose);

    CMatrix4 vLevels[LEVEL_COUNT];
    int32_t nTop;
};

// The module's two stacks, ready (every level the identity, top 0) before
// any static object of the module is constructed.
CMatrixStack& GetBoneStack();
CMatrixStack& GetEffectorStack();
