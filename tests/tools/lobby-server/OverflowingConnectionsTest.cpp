#include "tools/lobby-server/OverflowingConnections.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Ending a connection may put others over its bound: each is ended in turn,
// whether its number comes before or after the one that put it over, and
// none is left held.
TEST(OverflowingConnectionsTest, ConnectionsPutOverWhileOthersEndAreEndedInTurn) {
    const struct {
        const char* name;
        std::vector<int> over;
        // Whom ending each connection puts over.
        std::map<int, std::vector<int>> putOver;
        std::vector<int> ended;
    } cases[] = {
        {"none put over", {4, 2}, {}, {2, 4}},
        {"a lower one", {5}, {{5, {3}}}, {5, 3}},
        {"a chain down", {6}, {{6, {4}}, {4, {1}}}, {6, 4, 1}},
        {"a higher one", {2}, {{2, {7}}}, {2, 7}},
        {"one put over twice", {3, 8}, {{3, {1}}, {8, {1}}}, {3, 8, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        COverflowingConnections overflowing;
        for (const int connection : c.over)
            overflowing.Add(connection);
        std::vector<int> ended;
        overflowing.EndAll([&](int connection) {
            ended.push_back(connection);
            if (const auto found = c.putOver.find(connection); found != c.putOver.end())
                for (const int other : found->second)
                    overflowing.Add(other);
        });
        EXPECT_EQ(ended, c.ended);
        for (const int connection : ended)
            EXPECT_FALSE(overflowing.Holds(connection)) << connection;
    }
}

}  // namespace
