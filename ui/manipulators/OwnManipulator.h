#pragma once
// The manipulator a record makes for itself, held by an owning reference. It
// targets that record alone: a copy or a move of the record starts without
// one, and assigning another record's contents keeps the record's own.

#include "base/RefCount.h"
#include "ui/IManipulator.h"

class COwnManipulator : public COwnerPtr<IManipulator> {
public:
    COwnManipulator() = default;
    COwnManipulator(const COwnManipulator& /*other*/) : COwnerPtr<IManipulator>() {}
    COwnManipulator(COwnManipulator&& /*other*/) noexcept : COwnerPtr<IManipulator>() {}
    COwnManipulator& operator=(const COwnManipulator& /*other*/) { return *this; }
    COwnManipulator& operator=(COwnManipulator&& /*other*/) noexcept { return *this; }
    using COwnerPtr<IManipulator>::operator=;
};
