#pragma once
// What one read of outside data may create in list elements: a fixed floor,
// which no real file comes near, plus a small multiple of the bytes read. An
// element of a few bytes in a file can become a record of hundreds in
// memory, so a file of many near-empty elements could otherwise ask for far
// more than the machine has before any allocation fails. A read opens one
// budget for its whole length; the list readers of both forms charge each
// list before they create its elements. Reads outside a budget are not
// limited.

#include <cstddef>
#include <cstdint>
#include <stdexcept>

// Thrown by a list reader whose elements would pass the budget of its read;
// nothing of that list has been created.
class CReadBudgetExceeded : public std::length_error {
public:
    CReadBudgetExceeded() : std::length_error("its lists hold more elements than its bytes can stand for") {}
};

// The budget of the read in progress on this thread while the object lives;
// budgets opened inside it stand for their own reads until they end.
class CReadBudget {
public:
    static constexpr int64_t FLOOR_BYTES = int64_t{32} << 20;
    static constexpr int64_t BYTES_PER_BYTE_READ = 4;

    explicit CReadBudget(int64_t bytesRead, int64_t floorBytes = FLOOR_BYTES);
    ~CReadBudget();
    CReadBudget(const CReadBudget&) = delete;
    CReadBudget& operator=(const CReadBudget&) = delete;

    int64_t GetLimit() const { return nLimit; }
    int64_t GetCharged() const { return nCharged; }

    // Charges `count` elements of `elementBytes` each to the current read's
    // budget, if there is one. Throws CReadBudgetExceeded, leaving the
    // charge as it was, when the read's total would pass its limit.
    static void Charge(size_t count, size_t elementBytes);

private:
    int64_t nLimit;
    int64_t nCharged = 0;
    CReadBudget* pOuter;
};
