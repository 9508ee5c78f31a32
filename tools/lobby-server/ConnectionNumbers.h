#pragma once
// The numbers the lobby server gives its connections, which its rooms know
// them by and their ENet peers carry. 0 is never given: a peer holding it is
// one whose connection has ended. Nor is INT_MAX, so that the place after
// the last connection, where a room list goes on, is a number too. Past the
// last number they start again at 1, passing over those still in use.

#include <climits>

class CConnectionNumbers {
public:
    static constexpr int LAST = INT_MAX - 1;

    // The next number follows `given`, the last one given.
    explicit CConnectionNumbers(int given = 0) : nGiven(given) {}

    // A number for a new connection; `inUse` tells those still held, of
    // which there must be fewer than LAST.
    template <class F>
    int Next(F inUse) {
        do
            nGiven = nGiven >= LAST ? 1 : nGiven + 1;
        while (inUse(nGiven));
        return nGiven;
    }

private:
    int nGiven;
};
