#pragma once
// The connections that went over their bound, to be ended. Ending one tells
// the others of its room that the player left, which may put more of them
// over: those are ended in turn, until none is left over.

#include <set>

class COverflowingConnections {
public:
    void Add(int connection) { mConnections.insert(connection); }
    bool Holds(int connection) const { return mConnections.count(connection) != 0; }

    // Calls `end` once on every connection held, and on every one added by
    // those calls, whatever its number; none is held afterwards.
    template <class F>
    void EndAll(F end) {
        while (!mConnections.empty()) {
            std::set<int> ending;
            ending.swap(mConnections);
            for (const int connection : ending)
                end(connection);
        }
    }

private:
    std::set<int> mConnections;
};
