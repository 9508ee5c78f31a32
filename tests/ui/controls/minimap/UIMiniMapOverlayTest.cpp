// The mini-map's overlay, read back from its texture after each Update:
// unit crosses at their control points, shoot areas and signals in the
// pixels the raster draws for them, in that order; the signals' lives; and
// the areas and signals in a saved game.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <numbers>
#include <random>
#include <utility>
#include <vector>

#include "tests/support/SaverTestSupport.h"
#include "tests/ui/controls/minimap/MiniMapTestSupport.h"
#include "tests/ui/controls/minimap/OverlayPixels.h"

namespace {

using Draw = std::function<void(COverlayRaster&)>;

// The overlay of the fixture's 256-point control.
constexpr int OVERLAY_SIDE = 256;

// A world coordinate is a map coordinate times fMapCellSize. The areas and signals below take
// world units, while the expected pixels are worked out in map units.
constexpr float World(float mapUnits) { return mapUnits * fMapCellSize; }

// On a 64 x 64 map the overlay point of map (x, y) is (2x + 2y, 64 + y - x),
// rows counted upward: this one's, (64.9, 64.25), lies well inside pixel
// (64, 64), whose buffer row is 191.
constexpr float CENTRE_X = 16.1f;
constexpr float CENTRE_Y = 16.35f;
// Buffer rows are counted from the top, while the figures' y grows upward, so overlay row 64 lands
// in row 255 - 64 = 191. Unit marks are given in buffer rows already and need no such turn.
constexpr int CENTRE_ROW = OVERLAY_SIDE - 1 - 64;

// Area types 0 and 3 draw in this green and type 1 in the blue below. The signals' colour differs
// from both, so a pixel tells which figure was drawn there last.
constexpr uint16_t OVERLAY_GREEN = 0xF0F0;
constexpr uint16_t OVERLAY_BLUE = 0xF00A;
constexpr uint16_t SIGNAL_COLOUR = 0xF00F;

// Milliseconds on the timer. With these two values a signal is at a quarter of its life at 1250,
// at half at 1500 and at its end at 2000.
constexpr int START = 1000;
constexpr int DURATION = 1000;

// Builds expected pictures with the raster itself, so the tests using it check which figures the
// map asks for, and where. Whether the raster sets the right pixels is checked separately against
// CSteppedPixels.
Pixels Raster(const Draw& draw) { return RasterPixels(OVERLAY_SIDE, OVERLAY_SIDE, draw); }

// A shoot area around the centre, 8 map units wide.
SShootArea Area(int type, uint16_t startAngle, uint16_t endAngle) {
    // Angles are parts of 65536 to a full turn, so 16384 is a quarter. Equal start and end angles
    // give the circle alone, with no sector edges.
    return {type, World(CENTRE_X), World(CENTRE_Y), {1.5f, 2.5f}, World(8), startAngle, endAngle};
}

SShootAreas Group(std::initializer_list<SShootArea> areas) {
    SShootAreas group;
    group.areas = areas;
    return group;
}

template <class T>
Bytes RecordBytes(const T& record) {
    // Copies the record's memory as it stands, so T must be trivially copyable and have the very
    // layout the saved game uses.
    Bytes bytes(sizeof(T));
    std::memcpy(bytes.data(), &record, sizeof(T));
    return bytes;
}

// A group of shoot areas as stored: its list chunk, one chunk per area.
Bytes StoredGroup(const std::vector<Bytes>& areas) {
    // With no areas this still yields a list chunk, only an empty one. That is a different input
    // from a group whose list chunk is absent, which the tests store by hand.
    Bytes list;
    for (const Bytes& area : areas)
        list = Concat({list, Chunk(1, area)});
    return Chunk(1, Chunk(SShootAreas::CHUNK_AREAS, list));
}

// What the plain stepping of a figure sets on a width x height buffer, every
// step taken, by column and buffer row.
class CSteppedPixels {
public:
    // The colour is fixed for the whole object, since each comparison draws a single figure.
    CSteppedPixels(int width, int height, uint16_t colour)
        : nWidth(width), nHeight(height), nColour(colour) {}

    // Takes y counted upward and stores the buffer row, so y = 0 goes to the last row. Points
    // outside are dropped here, which lets the figures walk anywhere in 64-bit coordinates.
    void Plot(int64_t x, int64_t y) {
        if (x >= 0 && x < nWidth && y >= 0 && y < nHeight)
            mPixels[{static_cast<int>(x), static_cast<int>(nHeight - 1 - y)}] = nColour;
    }

    void Line(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        // Differences of two int coordinates can need 33 bits, hence int64_t throughout.
        const int64_t dx = x1 - x0;
        const int64_t dy = y1 - y0;
        // The step count is the longer axis's length. It is zero only when both ends coincide, and
        // then the loop below never runs and the single point plotted before it is the line.
        const int64_t n = std::max(std::abs(dx), std::abs(dy));
        int64_t x = x0;
        int64_t y = y0;
        int64_t ex = 0;
        int64_t ey = 0;
        Plot(x, y);
        while (x != x1 || y != y1) {
            // The longer axis gains n at every step and so moves every time, while the shorter
            // moves when its sum reaches n. From (0, 0) to (3, 1), n is 3 and ey runs 1, 2, 3,
            // giving (1, 0), (2, 0), (3, 1). Both sums start at zero, so the shorter axis moves as
            // late as it can, and a line drawn backward may set other pixels.
            ex += std::abs(dx);
            if (ex >= n) {
                x += (dx > 0) - (dx < 0);
                ex -= n;
            }
            ey += std::abs(dy);
            if (ey >= n) {
                y += (dy > 0) - (dy < 0);
                ey -= n;
            }
            Plot(x, y);
        }
    }

    // At most `iterations` of the octant's steps, then the axis points.
    void Circle(int64_t cx, int64_t cy, int64_t r, int64_t iterations = INT64_MAX) {
        // The figure is a circle squashed to half its height: every vertical offset is halved when
        // plotted, so radius 23 reaches 23 columns sideways but 11 rows up and down.
        int64_t x = 0;
        int64_t y = r;
        // The decision value of the midpoint circle. Negative means the rim is still outside and y
        // stays; otherwise y drops by one.
        int64_t d = 3 - 2 * r;
        for (int64_t i = 0; i < iterations; ++i) {
            // The step's new y is needed both for plotting and for the end test, while d must be
            // updated from the old x and y. That is why y1 stays apart until the bottom of the
            // loop.
            const int64_t y1 = d < 0 ? y : y - 1;
            for (const int64_t sx : {-1, 1}) {
                for (const int64_t sy : {-1, 1}) {
                    // The two plots mirror the octant across the diagonal, and the signs across
                    // both axes. The halving truncates toward zero before the sign is applied, so
                    // upper and lower halves stay symmetric.
                    Plot(cx + sx * (x + 1), cy + sy * (y1 / 2));
                    Plot(cx + sx * y1, cy + sy * ((x + 1) / 2));
                }
            }
            d += d < 0 ? 4 * x + 6 : 4 * (x - y) + 10;
            // Tested after plotting, so the step that crosses the diagonal is still drawn. A
            // radius of 0 or below ends here on its first step, having already set a few pixels
            // around the centre.
            if (y1 < x + 1)
                break;
            x = x + 1;
            y = y1;
        }
        // The steps begin at x + 1, so the points straight beside, above and below the centre are
        // not reached by them at x = 0 and are set here, even when the iterations ran out early.
        Plot(cx - r, cy);
        Plot(cx + r, cy);
        Plot(cx, cy - r / 2);
        Plot(cx, cy + r / 2);
    }

    // A line too long to step through: after i steps the longer axis has
    // moved i, and the other floor(i * its length / steps), since its error
    // sum gains its length at every step and gives back `steps` at every move.
    void LongLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
        // On a tie x is taken as the longer axis. Both axes then move at every step, so the choice
        // does not change the pixels.
        const bool alongX = std::abs(x1 - x0) >= std::abs(y1 - y0);
        const int64_t major0 = alongX ? x0 : y0;
        const int64_t majorLength = alongX ? x1 - x0 : y1 - y0;
        const int64_t minor0 = alongX ? y0 : x0;
        const int64_t minorLength = alongX ? y1 - y0 : x1 - x0;
        // The two ends must differ, because n is a divisor below.
        const int64_t n = std::abs(majorLength);
        // Walks the buffer's columns or rows rather than the line's steps, so the cost depends on
        // the buffer's size and not on the line's length.
        for (int64_t major = 0; major < (alongX ? nWidth : nHeight); ++major) {
            // The number of steps after which the line reaches this column or row, counted from
            // its first end. A value below zero or above n lies beyond one of the ends.
            const int64_t i = (major - major0) * (majorLength < 0 ? -1 : 1);
            if (i < 0 || i > n)
                continue;
            // Both factors can come near 2^32, so their product can pass the range of int64_t and
            // needs 128 bits. The division works on absolute values to round down in length, as
            // the stepping does; the sign is put back afterwards.
            const auto moved = static_cast<int64_t>(__int128{i} * std::abs(minorLength) / n);
            const int64_t minor = minor0 + (minorLength < 0 ? -moved : moved);
            if (alongX)
                Plot(major, minor);
            else
                Plot(minor, major);
        }
    }

    const Pixels& Drawn() const { return mPixels; }

private:
    int nWidth;
    int nHeight;
    uint16_t nColour;
    Pixels mPixels;
};

class UIMiniMapOverlayTest : public CMiniMapFixture {
protected:
    // 64 x 64 map units on the whole control, the players' colours told apart.
    CTestMiniMap* NewMap(int players = 2) {
        // The players' colours follow the fog levels in the palette. Player 1 gets 0xF101 and
        // player 16 gets 0xF110, so a cross shows whose unit it marks.
        CTestMiniMap* map = NewActiveMap(64, 64, players);
        for (int player = 0; player < CUIMiniMap::PLAYER_COLORS; ++player)
            map->vPalette[CUIMiniMap::FOG_LEVELS + player] = static_cast<uint16_t>(0xF100 + player);
        return map;
    }

    static CMemoryTexture* Overlay(CTestMiniMap* map) {
        // Gives null when the map has no overlay texture, which Redrawn reports as a failure.
        return dynamic_cast<CMemoryTexture*>(map->pOverlayTexture.Get());
    }

    // The overlay after an Update at real time `now`.
    Pixels Redrawn(CTestMiniMap* map, unsigned now) {
        // The time goes to the real-time clock as well as to Update, so both agree whichever of
        // them a figure is timed by.
        SetRealTime(now);
        EXPECT_TRUE(map->Update(&now));
        CMemoryTexture* overlay = Overlay(map);
        if (overlay == nullptr) {
            // A function that returns a value cannot use the ASSERT macros, so it records the
            // failure and returns an empty picture.
            ADD_FAILURE() << "no overlay texture";
            return {};
        }
        // Checked after every redraw: nothing was written past the end of a row, and the lock
        // taken for drawing was given back.
        EXPECT_TRUE(overlay->IsPaddingIntact());
        EXPECT_FALSE(overlay->bLocked);
        return DrawnPixels(*overlay);
    }

    static void AddSignalAtCentre(CTestMiniMap* map, float radius, int kind, int duration, int shape = 0,
                                  int start = START) {
        // The position is in world units, as the false passed to AddSignal says; true would make
        // it a share of the map's size.
        const float position[] = {World(CENTRE_X), World(CENTRE_Y)};
        map->AddSignal(position, radius, kind, SIGNAL_COLOUR, &start, &duration, false, shape);
    }

    Bytes Saved(CTestMiniMap* map) {
        // Serialize serves both directions. The saver handed to it decides whether it writes, as
        // here, or reads, as in Load.
        return SavedInChunkOne([&](IStructureSaver* saver) { map->Serialize(saver); }, pFactory);
    }
    void Load(CTestMiniMap* map, const Bytes& bytes) {
        EXPECT_TRUE(InChunkOne(
            bytes, [&](IStructureSaver* saver) { map->Serialize(saver); }, pFactory));
    }
};

TEST_F(UIMiniMapOverlayTest, UnitsAreCrossesAtTheirRowsInTheirPlayersColour) {
    using Points = std::vector<std::pair<int, int>>;
    // A cross with arms of INT_MAX is cut to the whole of row 20 and column 10. Their common point
    // is listed twice, which does no harm as the expected pixels are keyed by point.
    Points wholeRowAndColumn;
    for (int i = 0; i < OVERLAY_SIDE; ++i)
        wholeRowAndColumn.insert(wholeRowAndColumn.end(), {{i, 20}, {10, i}});
    struct SCase {
        const char* name;
        int players;
        uint8_t player;
        uint16_t x;
        uint16_t y;
        int size;
        Points expected;
        uint16_t colour;
    };
    // A mark of size n has arms of n pixels on each side of its centre: size 2 at column 10 covers
    // 8 to 12. A negative size draws nothing, and neither does a player beyond the map's players
    // or beyond the palette's player colours.
    const SCase cases[] = {
        {"player 1 of 2",
         2,
         1,
         10,
         20,
         2,
         {{8, 20}, {9, 20}, {10, 20}, {11, 20}, {12, 20}, {10, 18}, {10, 19}, {10, 21}, {10, 22}},
         0xF101},
        {"a mark of no size", 2, 0, 10, 20, 0, {{10, 20}}, 0xF100},
        {"in the corner, cut at the edges",
         2,
         1,
         0,
         255,
         3,
         {{0, 255}, {1, 255}, {2, 255}, {3, 255}, {0, 252}, {0, 253}, {0, 254}},
         0xF101},
        {"past the buffer", 2, 1, 300, 20, 1, {}, 0},
        {"player 3 of 2", 2, 3, 10, 20, 2, {}, 0},
        {"the last player with a colour", 25, 16, 10, 20, 0, {{10, 20}}, 0xF110},
        {"player 20 of 25, past the palette", 25, 20, 10, 20, 2, {}, 0},
        {"a negative mark", 2, 1, 10, 20, -1, {}, 0},
        {"a mark as large as int", 2, 1, 10, 20, INT_MAX, wholeRowAndColumn, 0xF101},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        CTestMiniMap* map = NewMap(test.players);
        map->vUnits = {{test.x, test.y, 0.0f, test.player}};
        map->nUnitMarkSize = test.size;
        Pixels expected;
        for (const auto& point : test.expected)
            expected[point] = test.colour;
        EXPECT_EQ(Redrawn(map, 0), expected);
    }
}

TEST_F(UIMiniMapOverlayTest, ShootAreasDrawTheirCircleAndSectorEdgesByType) {
    using Points = std::vector<std::pair<int, int>>;
    struct SCase {
        const char* name;
        int type;
        uint16_t startAngle;
        uint16_t endAngle;
        uint16_t colour;
        // The ends of the sector's edges, from the start angle's.
        Points edgeEnds;
    };
    // Angle 0 points to +y and grows toward -x. An edge of 8 map units along +y moves the overlay
    // point by (16, 8), so it ends at (64.9 + 16, 64.25 + 8), pixel (80, 72); along -x it ends at
    // (48, 72). Colour 0 in a row means that nothing is drawn.
    const SCase cases[] = {
        {"type 0", 0, 0, 0, OVERLAY_GREEN, {}},
        {"type 1", 1, 0, 0, OVERLAY_BLUE, {}},
        {"type 2", 2, 0, 16384, 0, {}},
        {"type 3, green as type 0", 3, 100, 100, OVERLAY_GREEN, {}},
        {"a negative type", -1, 0, 0, 0, {}},
        {"type 4", 4, 0, 0, 0, {}},
        {"a sector from +y to -x", 0, 0, 16384, OVERLAY_GREEN, {{80, 72}, {48, 72}}},
        {"a sector from -y to +x", 1, 32768, 49152, OVERLAY_BLUE, {{48, 56}, {80, 56}}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        CTestMiniMap* map = NewMap();
        const SShootAreas areas = Group({Area(test.type, test.startAngle, test.endAngle)});
        map->SetShootAreas(&areas, 1);
        const Pixels expected = test.colour == 0 ? Pixels{} : Raster([&](COverlayRaster& raster) {
            // 8 map units reach at most 2 · 8 · √2 = 22.6 overlay columns from the centre, drawn
            // as radius 23.
            raster.Circle(64, 64, 23, test.colour);
            for (const auto& [x, y] : test.edgeEnds)
                raster.Line(64, 64, x, y, test.colour);
        });
        EXPECT_EQ(Redrawn(map, 0), expected);
    }
}

TEST_F(UIMiniMapOverlayTest, SignalsDrawTheirFigureOfTheMoment) {
    using Corners = std::vector<std::pair<int, int>>;
    struct SCase {
        const char* name;
        int kind;
        float radius;
        int sides;
        int turns;
        unsigned now;
        // A circle's radius in pixels, or else the polygon's corners; neither: nothing drawn.
        int circle;
        Corners corners;
    };
    // 4·R / (32·√2) + 1 pixels, truncated, for a circle of R world units at the centre.
    const float circleRadius = World(20.3f);
    // Kinds 0, 1 and 2 are circles that grow, shrink and pulse. At full size the radius is 81.2 +
    // 1, cut to 82; at half 40.6 + 1 gives 41. A pulse's share is |1 - 2t|, so a tenth of its life
    // leaves 0.8 and 65 pixels. Polygon radii are already pixels: kind 3 with 80 at half time has
    // corners 40 from the centre. Kinds 6 and 8 turn the other way, and a turn count of 1 at a
    // quarter of the life is 90 degrees.
    const SCase cases[] = {
        {"a growing circle at half time", 0, circleRadius, 0, 0, 1500, 41, {}},
        {"a shrinking circle at a quarter", 1, circleRadius, 0, 0, 1250, 61, {}},
        {"a pulsing circle at a tenth", 2, circleRadius, 0, 0, 1100, 65, {}},
        {"a pulsing circle at half time", 2, circleRadius, 0, 0, 1500, 0, {}},
        {"a pulsing circle at three quarters", 2, circleRadius, 0, 0, 1750, 41, {}},
        {"a growing circle at its start", 0, circleRadius, 0, 0, 1000, 0, {}},
        {"a growing circle at its end", 0, circleRadius, 0, 0, 2000, 82, {}},
        {"a circle of a negative radius", 1, -circleRadius, 0, 0, 1250, 0, {}},
        {"a square of no turns", 3, 80, 4, 0, 1500, 0, {{104, 64}, {64, 104}, {24, 64}, {64, 24}}},
        {"a triangle a quarter turned", 3, 80, 3, 1, 1250, 0, {{64, 84}, {47, 54}, {82, 54}}},
        {"a triangle turning the other way", 6, 80, 3, 1, 1250, 0, {{64, 44}, {82, 74}, {47, 74}}},
        {"two sides", 4, 80, 2, 0, 1250, 0, {{124, 64}, {4, 64}}},
        {"a pulsing square turning back", 8, 80, 4, 2, 1125, 0, {{64, 4}, {124, 64}, {64, 124}, {4, 64}}},
        {"17 sides", 3, 80, 17, 0, 1500, 0, {}},
        {"one side", 3, 80, 1, 0, 1500, 0, {}},
        {"kind 9", 9, 80, 4, 0, 1500, 0, {}},
        {"a negative kind", -1, 80, 4, 0, 1500, 0, {}},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        CTestMiniMap* map = NewMap();
        AddSignalAtCentre(
            map, test.radius, test.kind, DURATION,
            MiniMapSignalShape(static_cast<uint16_t>(test.sides), static_cast<uint16_t>(test.turns)));
        const Pixels expected = Raster([&](COverlayRaster& raster) {
            if (test.circle > 0)
                raster.Circle(64, 64, test.circle, SIGNAL_COLOUR);
            // The remainder joins the last corner to the first. Two corners thus give one line
            // drawn there and back, and a row without corners skips the loop, so there is no
            // remainder by zero.
            for (size_t k = 0; k < test.corners.size(); ++k) {
                const auto& [x0, y0] = test.corners[k];
                const auto& [x1, y1] = test.corners[(k + 1) % test.corners.size()];
                raster.Line(x0, y0, x1, y1, SIGNAL_COLOUR);
            }
        });
        EXPECT_EQ(Redrawn(map, test.now), expected);
        // A signal that draws nothing, be it for its kind, its sides or its size of the moment,
        // still stays until its time is over.
        EXPECT_EQ(map->vSignals.size(), 1u);
    }
}

TEST_F(UIMiniMapOverlayTest, SignalsWaitForTheirStartAndGoAfterTheirEnd) {
    struct SCase {
        const char* name;
        int duration;
        unsigned now;
        bool kept;
        bool drawn;
    };
    // Both ends of the life belong to it: with start 1000 and duration 1000 the signal shows at
    // 2000 and is gone at 2001. A zero duration is kept through its one moment without being
    // drawn, and a negative one is dropped as soon as its start comes.
    const SCase cases[] = {
        {"before its start", DURATION, START - 1, true, false},
        {"at its start", DURATION, START, true, true},
        {"at its end", DURATION, START + DURATION, true, true},
        {"after its end", DURATION, START + DURATION + 1, false, false},
        {"of no duration, at its start", 0, START, true, false},
        {"of no duration, after its start", 0, START + 1, false, false},
        {"of a negative duration, before its start", -500, START - 1, true, false},
        {"of a negative duration, at its start", -500, START, false, false},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        CTestMiniMap* map = NewMap();
        // Full size at both ends of its life.
        AddSignalAtCentre(map, World(10), 2, test.duration);
        EXPECT_EQ(!Redrawn(map, test.now).empty(), test.drawn);
        EXPECT_EQ(map->vSignals.size(), test.kept ? 1u : 0u);
    }
}

TEST_F(UIMiniMapOverlayTest, LaterFiguresCoverEarlierOnesAndEachUpdateStartsClear) {
    CTestMiniMap* map = NewMap();
    map->nUnitMarkSize = 0;
    // The unit sits on the pixel in which the area's and the signal's centre falls, so this one
    // pixel shows the order of drawing.
    map->vUnits = {{64, CENTRE_ROW, 0.0f, 1}};
    const auto centre = std::make_pair(64, CENTRE_ROW);
    EXPECT_EQ(Redrawn(map, START).at(centre), 0xF101);
    // The sector's edges start at the centre.
    const SShootAreas areas = Group({Area(1, 0, 16384)});
    map->SetShootAreas(&areas, 1);
    EXPECT_EQ(Redrawn(map, START).at(centre), OVERLAY_BLUE);
    // A line through the centre.
    AddSignalAtCentre(map, 20, 3, DURATION, 2);
    // Unit, area and signal are all present now, and the signal must win.
    const Pixels all = Redrawn(map, START + DURATION / 2);
    EXPECT_EQ(all.at(centre), SIGNAL_COLOUR);
    // The picture drawn gets what this Update drew.
    auto* picture = dynamic_cast<CMemoryTexture*>(map->pOverlayPicture.Get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(DrawnPixels(*picture), all);

    // With units and areas removed and the signal past its end, any pixel left would come from an
    // earlier Update.
    map->vUnits.clear();
    map->SetShootAreas(nullptr, 0);
    EXPECT_TRUE(Redrawn(map, START + DURATION + 1).empty());
    EXPECT_TRUE(map->vSignals.empty());
}

TEST_F(UIMiniMapOverlayTest, WithoutAnOverlayToDrawOnSignalsWait) {
    // Must be set before the map is made, since the overlay texture is asked for while the map is
    // being set up.
    pGFX->bRefuseTextures = true;
    CTestMiniMap* map = NewMap();
    ASSERT_EQ(map->pOverlayTexture.Get(), nullptr);
    AddSignalAtCentre(map, World(10), 0, DURATION);
    SetRealTime(START + DURATION + 1);
    const unsigned time = START + DURATION + 1;
    // The signal is a millisecond past its end, yet stays: ended signals are dropped only by an
    // Update that has an overlay to draw on. Update still reports success.
    EXPECT_TRUE(map->Update(&time));
    EXPECT_EQ(map->vSignals.size(), 1u);

    // An overlay that cannot be locked keeps what it showed.
    pGFX->bRefuseTextures = false;
    CTestMiniMap* locked = NewMap();
    locked->vUnits = {{10, 20, 0.0f, 1}};
    const Pixels before = Redrawn(locked, START);
    ASSERT_FALSE(before.empty());
    Overlay(locked)->bRefuseLock = true;
    locked->vUnits = {{30, 40, 0.0f, 0}};
    AddSignalAtCentre(locked, World(10), 0, DURATION);
    // A redraw would have moved the cross and added the signal's circle, so equal pixels show that
    // the refused lock left the old picture whole.
    EXPECT_EQ(Redrawn(locked, START + DURATION / 2), before);
}

TEST_F(UIMiniMapOverlayTest, AreasAndSignalsAreTakenOnlyOnAnActiveMap) {
    CTestMiniMap* inactive = NewMiniMap();
    const SShootAreas one = Group({Area(0, 0, 0)});
    inactive->SetShootAreas(&one, 1);
    AddSignalAtCentre(inactive, 10, 0, DURATION);
    EXPECT_TRUE(inactive->vShootAreas.empty());
    EXPECT_TRUE(inactive->vSignals.empty());

    // Width and height differ, so that a normalized y scaled by the wrong one shows: 0.25 of 32 is
    // 8, of 64 it would be 16.
    CTestMiniMap* map = NewActiveMap(64, 32);
    const SShootAreas two[] = {Group({Area(1, 2, 3), Area(3, 4, 5)}), Group({})};
    map->SetShootAreas(two, 2);
    ASSERT_EQ(map->vShootAreas.size(), 2u);
    ASSERT_EQ(map->vShootAreas[0].areas.size(), 2u);
    EXPECT_EQ(std::memcmp(map->vShootAreas[0].areas.data(), two[0].areas.data(), 2 * sizeof(SShootArea)), 0);
    EXPECT_TRUE(map->vShootAreas[1].areas.empty());
    // The new groups replace the old ones instead of joining them.
    map->SetShootAreas(&one, 1);
    EXPECT_EQ(map->vShootAreas.size(), 1u);
    // A null pointer clears the areas whatever count comes with it.
    map->SetShootAreas(nullptr, 3);
    EXPECT_TRUE(map->vShootAreas.empty());

    // A normalized position is a share of the map's size; the shape's low
    // half is the sides, its high half the turns.
    const float position[] = {0.5f, 0.25f};
    const int start = 7;
    const int duration = 9;
    map->AddSignal(position, 3.5f, 5, 0x1234, &start, &duration, true, 0x00030006);
    // As 32 bits, -2 is 0xFFFFFFFE, so the halves must be read without a sign: 0xFFFE sides and
    // 0xFFFF turns. The position, not normalized here, is stored as given.
    map->AddSignal(position, 3.5f, 5, 0x1234, &start, &duration, false, -2);
    ASSERT_EQ(map->vSignals.size(), 2u);
    const SMiniMapSignal& normalized = map->vSignals[0];
    EXPECT_FLOAT_EQ(normalized.x, World(32));
    EXPECT_FLOAT_EQ(normalized.y, World(8));
    EXPECT_EQ(normalized.radius, 3.5f);
    EXPECT_EQ(std::vector<int>({normalized.startTime, normalized.duration, normalized.kind, normalized.colour,
                                normalized.sides, normalized.turns}),
              std::vector<int>({7, 9, 5, 0x1234, 6, 3}));
    const SMiniMapSignal& plain = map->vSignals[1];
    EXPECT_EQ(plain.x, 0.5f);
    EXPECT_EQ(plain.y, 0.25f);
    EXPECT_EQ(std::vector<int>({plain.sides, plain.turns}), std::vector<int>({0xFFFE, 0xFFFF}));
}

TEST_F(UIMiniMapOverlayTest, AreasAndSignalsComeBackFromASavedGame) {
    CTestMiniMap* map = NewMap();
    const SShootAreas areas[] = {Group({Area(0, 0, 16384), Area(1, 32768, 49152)}), Group({Area(3, 5, 5)})};
    map->SetShootAreas(areas, 2);
    AddSignalAtCentre(map, World(10), 1, DURATION);
    AddSignalAtCentre(map, 40, 6, DURATION, MiniMapSignalShape(5, 2));
    // A field with no effect on the drawing still has to survive the saved game, and a value other
    // than zero proves that it does.
    map->vSignals[1].unused = 0xBEEF;
    const Bytes bytes = Saved(map);

    CTestMiniMap* loaded = NewMiniMap();
    Load(loaded, bytes);
    // Saving what was just loaded must give the same bytes again. This also covers state of the
    // map that the comparisons below do not look at.
    EXPECT_EQ(Saved(loaded), bytes);
    ASSERT_EQ(loaded->vShootAreas.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const std::vector<SShootArea>& was = map->vShootAreas[i].areas;
        const std::vector<SShootArea>& is = loaded->vShootAreas[i].areas;
        ASSERT_EQ(is.size(), was.size());
        EXPECT_EQ(std::memcmp(is.data(), was.data(), was.size() * sizeof(SShootArea)), 0);
    }
    ASSERT_EQ(loaded->vSignals.size(), 2u);
    EXPECT_EQ(std::memcmp(loaded->vSignals.data(), map->vSignals.data(), 2 * sizeof(SMiniMapSignal)), 0);
    // A quarter into their life both signals are drawn, so the comparison covers signals as well
    // as areas.
    const Pixels drawn = Redrawn(map, START + DURATION / 4);
    EXPECT_FALSE(drawn.empty());
    EXPECT_EQ(Redrawn(loaded, START + DURATION / 4), drawn);
}

TEST_F(UIMiniMapOverlayTest, SavedAreasAndSignalsAreTakenOnlyWhenEveryRecordIsWhole) {
    const Bytes area = RecordBytes(Area(1, 2, 3));
    SMiniMapSignal signal = {};
    signal.radius = 5.0f;
    signal.duration = 100;
    signal.sides = 4;
    const Bytes signalBytes = RecordBytes(signal);
    struct SCase {
        const char* name;
        Bytes chunks;
        std::vector<size_t> groupSizes;
        size_t signals;
    };
    // What the map holds before it reads: one group of one area, one signal.
    const std::vector<size_t> before = {1};
    // A stored area is 28 bytes and a signal 32, hence the lengths of 27, 29, 31 and 64. One bad
    // record rejects its whole list, even when whole records come before it, and the map keeps
    // what it held. Areas and signals are judged apart: a group without its list is read as an
    // empty group while the old signal stays.
    const SCase cases[] = {
        {"whole records",
         Concat({Chunk(CUIMiniMap::CHUNK_SHOOT_AREAS, Concat({StoredGroup({area, area}), StoredGroup({})})),
                 Chunk(CUIMiniMap::CHUNK_SIGNALS,
                       Concat({Chunk(1, signalBytes), Chunk(1, signalBytes), Chunk(1, signalBytes)}))}),
         {2, 0},
         3},
        {"a group without its list", Chunk(CUIMiniMap::CHUNK_SHOOT_AREAS, Chunk(1, {})), {0}, 1},
        {"no areas or signals stored", {}, before, 1},
        {"an area a byte short", Chunk(CUIMiniMap::CHUNK_SHOOT_AREAS, StoredGroup({area, Bytes(27)})), before,
         1},
        {"an area a byte long",
         Chunk(CUIMiniMap::CHUNK_SHOOT_AREAS, Concat({StoredGroup({area}), StoredGroup({Bytes(29)})})),
         before, 1},
        {"a signal a byte short",
         Chunk(CUIMiniMap::CHUNK_SIGNALS, Concat({Chunk(1, signalBytes), Chunk(1, Bytes(31))})), before, 1},
        {"two signals in one record", Chunk(CUIMiniMap::CHUNK_SIGNALS, Chunk(1, Bytes(64))), before, 1},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        CTestMiniMap* map = NewMap();
        const SShootAreas one = Group({Area(0, 0, 0)});
        map->SetShootAreas(&one, 1);
        AddSignalAtCentre(map, 10, 0, DURATION);
        // The map's data is wrapped in chunk 1, as Saved writes it.
        Load(map, SavedStream(Chunk(1, test.chunks)));
        std::vector<size_t> groupSizes;
        for (const SShootAreas& group : map->vShootAreas)
            groupSizes.push_back(group.areas.size());
        EXPECT_EQ(groupSizes, test.groupSizes);
        ASSERT_EQ(map->vSignals.size(), test.signals);
        // Only the case of whole records has three signals, so this picks it out to compare
        // contents too.
        if (test.signals == 3) {
            EXPECT_EQ(std::memcmp(&map->vSignals[2], &signal, sizeof signal), 0);
            EXPECT_EQ(std::memcmp(map->vShootAreas[0].areas.data(), area.data(), area.size()), 0);
        }
    }
}

TEST_F(UIMiniMapOverlayTest, WildValuesDrawInsideTheBufferAndEnd) {
    CTestMiniMap* map = NewMap();
    // Radii and positions here pass the range of int once turned into pixels, and a NaN fits no
    // pixel at all. The expected picture is left open; what counts is that Update returns with the
    // buffer's padding intact.
    SShootArea huge = Area(0, 0, 100);
    huge.radius = 1e30f;
    SShootArea far = Area(1, 0, 16384);
    far.x = -1e30f;
    SShootArea nan = Area(3, 7, 9);
    nan.y = std::nanf("");
    const SShootAreas areas = Group({huge, far, nan});
    map->SetShootAreas(&areas, 1);
    AddSignalAtCentre(map, 1e30f, 0, DURATION);
    // The low half gives 16 sides and the high half 65535 turns.
    AddSignalAtCentre(map, 1e9f, 3, DURATION, static_cast<int>(0xFFFF0010u));
    AddSignalAtCentre(map, std::nanf(""), 5, DURATION, 4);
    map->vUnits = {{65535, 65535, 0.0f, 0}};
    map->nUnitMarkSize = INT_MAX;
    // Padding and lock are checked by Redrawn.
    Redrawn(map, START + DURATION / 2);
    EXPECT_EQ(map->vSignals.size(), 3u);
}

TEST_F(UIMiniMapOverlayTest, SignalsLiveOnTheWrappingClock) {
    // The first millisecond count that turns negative when read as int, 2^31.
    constexpr auto SIGN_BIT = static_cast<unsigned>(INT_MAX) + 1;
    struct SCase {
        const char* name;
        // As the timer's unsigned milliseconds.
        unsigned start;
        int duration;
        unsigned now;
        bool kept;
        // When drawn, at this many ms of its life.
        int drawnAt;
    };
    // What counts is now - start in wrapping 32-bit arithmetic, read as a signed number. Start
    // 2^32 - 400 and now 300 give 700 ms of life. Start 7 and now 7 + 2^31 give the lowest int, so
    // the signal is still to come, while a millisecond earlier it is INT_MAX ms old.
    const SCase cases[] = {
        {"started past the sign bit", SIGN_BIT + 1000, DURATION, SIGN_BIT + 1300, true, 300},
        {"not yet started, past the sign bit", SIGN_BIT + 1000, DURATION, SIGN_BIT + 500, true, -1},
        {"over, past the sign bit", SIGN_BIT + 1000, DURATION, SIGN_BIT + 2001, false, -1},
        {"living across the sign bit", SIGN_BIT - 400, DURATION, SIGN_BIT + 300, true, 700},
        {"over across the sign bit", SIGN_BIT - 400, DURATION, SIGN_BIT + 601, false, -1},
        {"living across the wrap", 0u - 400, DURATION, 300, true, 700},
        {"over across the wrap", 0u - 400, DURATION, 601, false, -1},
        {"to start after the wrap", 100, DURATION, 0u - 300, true, -1},
        {"at the end of a life as long as half the clock", 7, INT_MAX, 6 + SIGN_BIT, true, INT_MAX},
        {"half the clock ahead, still to come", 7, INT_MAX, 7 + SIGN_BIT, true, -1},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        CTestMiniMap* map = NewMap();
        // Full size at both ends of its life, nothing at half time.
        AddSignalAtCentre(map, World(10), 2, test.duration, 0, static_cast<int>(test.start));
        Pixels expected;
        if (test.drawnAt >= 0) {
            // The same signal away from the clock's edges.
            CTestMiniMap* twin = NewMap();
            AddSignalAtCentre(twin, World(10), 2, test.duration);
            expected = Redrawn(twin, START + static_cast<unsigned>(test.drawnAt));
            // Guards against a time at which the pulse has no size, when an empty picture would
            // prove nothing.
            ASSERT_FALSE(expected.empty());
        }
        EXPECT_EQ(Redrawn(map, test.now), expected);
        EXPECT_EQ(map->vSignals.size(), test.kept ? 1u : 0u);
    }
}

TEST_F(UIMiniMapOverlayTest, FiguresOfAnySizeSetThePixelsOfThePlainStepping) {
    // Not square, so that a width taken for a height shows.
    constexpr int WIDTH = 40;
    constexpr int HEIGHT = 24;
    constexpr uint16_t COLOUR = 0xF123;
    // The fixed seed repeats the same figures on each run, and the trace message below names the
    // one that failed.
    std::mt19937 random(89);
    const auto within = [&](int64_t low, int64_t high) {
        return std::uniform_int_distribution<int64_t>(low, high)(random);
    };
    // A point near the buffer, or one of a wide field around it.
    const auto coordinate = [&](int size) {
        // Even odds between the two ranges, so many lines cross or touch the buffer while others
        // start far away or miss it.
        return within(0, 1) == 0 ? within(-30, size + 30) : within(-5000, 5000);
    };
    for (int i = 0; i < 400; ++i) {
        const int x0 = static_cast<int>(coordinate(WIDTH));
        const int y0 = static_cast<int>(coordinate(HEIGHT));
        const int x1 = static_cast<int>(coordinate(WIDTH));
        const int y1 = static_cast<int>(coordinate(HEIGHT));
        SCOPED_TRACE(::testing::Message() << "line " << x0 << ", " << y0 << " to " << x1 << ", " << y1);
        CSteppedPixels stepped(WIDTH, HEIGHT, COLOUR);
        stepped.Line(x0, y0, x1, y1);
        EXPECT_EQ(
            RasterPixels(WIDTH, HEIGHT, [&](COverlayRaster& raster) { raster.Line(x0, y0, x1, y1, COLOUR); }),
            stepped.Drawn());
    }
    for (int i = 0; i < 400; ++i) {
        // A quarter of the circles are small, with radii down to -3, where the stepping ends at
        // once but still sets pixels that the raster has to match.
        const int r = static_cast<int>(within(0, 3) == 0 ? within(-3, 40) : within(40, 4000));
        // Often with the rim through the buffer, wherever on it.
        int cx = static_cast<int>(coordinate(WIDTH));
        int cy = static_cast<int>(coordinate(HEIGHT));
        if (within(0, 1) == 0) {
            const double angle = static_cast<double>(within(0, 359)) * std::numbers::pi / 180;
            // Picks a pixel of the buffer and puts the centre so that the rim passes near it at
            // this angle. The vertical part is halved because the figure is half as high as wide:
            // at angle 0 the centre is r columns left of the pixel, at 90 degrees r / 2 rows below
            // it.
            cx = static_cast<int>(within(0, WIDTH - 1) - r * std::cos(angle));
            cy = static_cast<int>(within(0, HEIGHT - 1) - r * std::sin(angle) / 2);
        }
        SCOPED_TRACE(::testing::Message() << "circle " << cx << ", " << cy << ", " << r);
        CSteppedPixels stepped(WIDTH, HEIGHT, COLOUR);
        stepped.Circle(cx, cy, r);
        EXPECT_EQ(
            RasterPixels(WIDTH, HEIGHT, [&](COverlayRaster& raster) { raster.Circle(cx, cy, r, COLOUR); }),
            stepped.Drawn());
    }
}

TEST_F(UIMiniMapOverlayTest, HugeFiguresThroughTheBufferSetThePixelsOfThePlainStepping) {
    constexpr int MIDDLE = OVERLAY_SIDE / 2;
    constexpr uint16_t COLOUR = 0xF321;
    // Far beyond what can be stepped through in a frame.
    constexpr int FAR = INT_MAX - 1000;
    struct SLine {
        const char* name;
        int x0;
        int y0;
        int x1;
        int y1;
        // Whether it crosses the buffer at all.
        bool crosses;
    };
    // The longest of these lines span 2^32 - 1 on an axis, more than an int holds, so their
    // differences have to be taken in a wider type.
    const SLine lines[] = {
        {"shallow, through the middle", MIDDLE - FAR, MIDDLE - FAR / 3, MIDDLE + FAR, MIDDLE + FAR / 3, true},
        {"the same backward", MIDDLE + FAR, MIDDLE + FAR / 3, MIDDLE - FAR, MIDDLE - FAR / 3, true},
        {"steep, through the middle", MIDDLE + FAR / 7, MIDDLE - FAR, MIDDLE - FAR / 7, MIDDLE + FAR, true},
        {"corner to corner of the int range", INT_MIN, INT_MIN, INT_MAX, INT_MAX, true},
        {"along a row", INT_MAX, 5, INT_MIN, 5, true},
        {"along a column", 9, INT_MIN, 9, INT_MAX, true},
        {"from the middle out", MIDDLE, MIDDLE, INT_MIN, INT_MIN / 5 * 4, true},
        {"from far to the middle", INT_MAX, INT_MAX / 9, MIDDLE, MIDDLE, true},
        {"passing the buffer", INT_MIN, 0, INT_MAX, INT_MIN, false},
    };
    for (const SLine& test : lines) {
        SCOPED_TRACE(test.name);
        CSteppedPixels stepped(OVERLAY_SIDE, OVERLAY_SIDE, COLOUR);
        stepped.LongLine(test.x0, test.y0, test.x1, test.y1);
        EXPECT_EQ(
            Raster([&](COverlayRaster& raster) { raster.Line(test.x0, test.y0, test.x1, test.y1, COLOUR); }),
            stepped.Drawn());
        // Tests the table itself: a line meant to cross but missing the buffer would compare two
        // empty pictures.
        EXPECT_EQ(!stepped.Drawn().empty(), test.crosses);
    }

    struct SCircle {
        const char* name;
        int cx;
        int cy;
        int r;
        // Only the octant's first steps come near the buffer, or else every
        // step is taken.
        int64_t iterations;
    };
    // Rims through the middle, with a buffer's width of steps around it.
    const SCircle circles[] = {
        {"the rim's right end", MIDDLE - FAR, MIDDLE, FAR, 4 * OVERLAY_SIDE},
        {"the rim's left end", MIDDLE + FAR, MIDDLE, FAR, 4 * OVERLAY_SIDE},
        {"the rim's top", MIDDLE, MIDDLE - FAR / 2, FAR, 4 * OVERLAY_SIDE},
        {"the rim's bottom", MIDDLE, MIDDLE + FAR / 2, FAR, 4 * OVERLAY_SIDE},
        {"around the whole buffer", MIDDLE, MIDDLE, INT_MAX, 4 * OVERLAY_SIDE},
        {"the middle of an octant", MIDDLE - 2121320, MIDDLE - 1060660, 3000000, INT64_MAX},
        {"beside the buffer", -3000001, MIDDLE, 3000000, INT64_MAX},
    };
    for (const SCircle& test : circles) {
        SCOPED_TRACE(test.name);
        CSteppedPixels stepped(OVERLAY_SIDE, OVERLAY_SIDE, COLOUR);
        stepped.Circle(test.cx, test.cy, test.r, test.iterations);
        EXPECT_EQ(Raster([&](COverlayRaster& raster) { raster.Circle(test.cx, test.cy, test.r, COLOUR); }),
                  stepped.Drawn());
    }
}

TEST_F(UIMiniMapOverlayTest, AFrameOfThousandsOfLargePolygonsEnds) {
    CTestMiniMap* map = NewMap();
    // Just after their start, shrinking polygons have almost their whole
    // radius, each turned its own way: edges of some 60,000 pixels, all
    // outside the overlay. Stepped through whole, they would hold this frame
    // for minutes.
    constexpr int SIGNALS = 30000;
    for (int i = 0; i < SIGNALS; ++i) {
        // Kinds 4 and 7 are both shrinking polygons. At START + 1 a thousandth of the life is
        // over, leaving a radius of 159840 pixels.
        const int kind = i % 2 == 0 ? 4 : 7;
        AddSignalAtCentre(map, 160000, kind, DURATION,
                          MiniMapSignalShape(16, static_cast<uint16_t>(i % 100)));
    }
    // 30000 signals of 16 edges make 480000 lines, about 3 · 10^10 steps if walked in full. The
    // raster has to find out that a line misses the buffer without walking along it.
    EXPECT_TRUE(Redrawn(map, START + 1).empty());
    EXPECT_EQ(map->vSignals.size(), static_cast<size_t>(SIGNALS));
}

}  // namespace
