#pragma once
// Reads an operation's slot in the table of virtual functions back from its
// member pointer, so that a test can compare each operation of an interface
// with its row in the order the module's classes were built with (AddRef is
// row 1, so slot = row - 1). One probe operation declared after an
// interface's last one finds any operation too many.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

// An interface holds nothing but its table pointer and is never deleted
// through itself.
template <class... Interfaces>
constexpr bool AreBareInterfaces() {
    return ((sizeof(Interfaces) == sizeof(void*) && !std::has_virtual_destructor_v<Interfaces>)&&...);
}

// Itanium C++ ABI on x86-64: a pointer to a virtual member function holds
// 1 + the byte offset of its slot, then the adjustment of `this` (0 in a
// primary base). -1 for anything else.
template <class Member>
int SlotOf(Member member) {
    static_assert(sizeof(Member) == 2 * sizeof(uintptr_t));
    uintptr_t words[2];
    std::memcpy(words, &member, sizeof words);
    if ((words[0] & 1) == 0 || words[1] != 0)
        return -1;
    return static_cast<int>((words[0] - 1) / sizeof(void*));
}

// Declares one operation after all of I's; its slot is the number of I's.
template <class I>
class CTSlotProbe : public I {
public:
    virtual void NextOperation() {}
};

struct SSlotCase {
    const char* operation;
    int slot;
    int row;
};

#define SLOT(INTERFACE, OPERATION, ROW) \
    SSlotCase { #OPERATION, SlotOf(&INTERFACE::OPERATION), ROW }

// The row that follows the interface's last operation.
template <class I>
SSlotCase NextRow(int row) {
    return {"(one operation more)", SlotOf(&CTSlotProbe<I>::NextOperation), row};
}

struct SInterfaceCase {
    const char* name;
    std::vector<SSlotCase> operations;
};

// Each operation's slot against its row, reported by interface.
inline void ExpectSlotsInRows(const std::vector<SInterfaceCase>& cases) {
    for (const SInterfaceCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        for (const SSlotCase& operation : tested.operations)
            EXPECT_EQ(operation.slot, operation.row - 1) << operation.operation;
    }
}
