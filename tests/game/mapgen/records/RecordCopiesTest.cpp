/*
 * Checks that copying each map-generator record gives the expected values, through both the copy
 * constructor and the assignment operator. A table in the one test pairs a record's name with a
 * check; each check builds a filled sample and hands it to ExpectCopiesGive, directly or through
 * ExpectMemberwiseCopies. Most samples must come out equal to their source, while
 * SUnitCreationInfo is compared with a separately built record because its slot list grows on
 * copying. Records compared with their own == need only a sample; the others also pass a Same
 * function, which must name every member whose copy is to be checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/map/creations/UnitCreationList.h"
#include "game/map/stripes/VectorStripeObject.h"
#include "game/mapgen/heights/VAGradient.h"
#include "game/mapgen/heights/VAPattern.h"
#include "game/mapgen/placing/Patch.h"
#include "game/mapgen/records/MiniMapLayer.h"
#include "game/mapgen/records/RMContainer.h"
#include "game/mapgen/records/RMImageCreateParameter.h"
#include "game/mapgen/records/RMMiniMapCreateParameter.h"
#include "tests/game/mapgen/records/RecordSamples.h"

namespace {

// Exact float comparison is right here, since a copy must carry the very same values and nothing
// is computed in between.
bool SameVec2(const CVec2& a, const CVec2& b) { return a.x == b.x && a.y == b.y; }
bool SameVec3(const CVec3& a, const CVec3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Takes the element comparison as an argument, so lists can be compared even when their element
// type is matched by a function such as SameVec3.
template <class T, class Same>
bool SameList(const std::vector<T>& a, const std::vector<T>& b, Same same) {
    // The form with both end iterators returns false for lists of different length, so a copy that
    // lost or gained elements at the end does not pass.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}

// Both a copy-constructed record and one assigned over a different record
// must come out as `expected`.
template <class T, class Same>
void ExpectCopiesGive(const T& source, const T& expected, const T& overwritten, Same same) {
    // Built straight from the source, so this exercises the copy constructor alone.
    const T constructed(source);
    EXPECT_TRUE(same(constructed, expected)) << "copy-constructed";
    // The target starts with the values of another record, so anything the assignment fails to
    // replace can show up in the comparison.
    T assigned = overwritten;
    assigned = source;
    EXPECT_TRUE(same(assigned, expected)) << "assigned";
}

// For records whose copy must equal the source. The assignment target starts as T(), so a member
// that assignment skips keeps its default and is noticed only if the sample gives that member
// another value. Samples should therefore avoid defaults.
template <class T, class Same>
void ExpectMemberwiseCopies(const T& source, Same same) {
    ExpectCopiesGive(source, source, T(), same);
}

// The short form for records that have an operator==, which std::equal_to calls. A record without
// one has to use the overload that takes a comparison.
template <class T>
void ExpectMemberwiseCopies(const T& source) {
    ExpectMemberwiseCopies(source, std::equal_to<T>());
}

// Only the texture varies between calls, which is enough to tell apart the layers that River puts
// in its lists. Designated initializers must follow the declaration order of the members, so
// reordering SVSOLayer means reordering them here too.
SVSOLayer Layer(const char* texture) {
    return {.OpacityCenter = 10,
            .OpacityBorder = 20,
            .StreamSpeed = 0.5f,
            .TextureStep = 0.75f,
            .NumCells = 9,
            .Animated = true,
            .Texture = texture,
            .Disturbance = 0.125f,
            .RelWidth = 3.0f};
}

// Bottom, BottomBorders and Layers all get different textures, and the two lists have different
// lengths (two and one), so a copy that mixed them up would compare unequal.
SVectorStripeObjectDesc River() {
    SVectorStripeObjectDesc desc;
    desc.Type = 2;
    desc.Priority = 5;
    desc.Passability = 0.25f;
    desc.AIClasses = 3;
    desc.Bottom = Layer("rivers\\bed");
    desc.BottomBorders = {Layer("rivers\\bank"), Layer("rivers\\reeds")};
    desc.Layers = {Layer("rivers\\water")};
    desc.MiniMapCenterColor = 0xFF2040A0;
    desc.MiniMapBorderColor = 0xFF102050;
    desc.AmbientSound = "stream";
    desc.SoilParams = 4;
    return desc;
}

// Compares the inherited description with its own == and the stripe's further members one by one.
// A member added to SVectorStripeObject or SVSOPoint has to be added here to be checked.
bool SameStripe(const SVectorStripeObject& a, const SVectorStripeObject& b) {
    const auto samePoint = [](const SVSOPoint& p, const SVSOPoint& q) {
        return SameVec3(p.Pos, q.Pos) && SameVec3(p.Norm, q.Norm) && p.Radius == q.Radius &&
               p.Width == q.Width && p.KeyPoint == q.KeyPoint && p.Opacity == q.Opacity;
    };
    // The casts to the base reference select the description's ==, which sees only the base part;
    // they copy nothing.
    return static_cast<const SVectorStripeObjectDesc&>(a) == static_cast<const SVectorStripeObjectDesc&>(b) &&
           a.DescName == b.DescName && SameList(a.Points, b.Points, samePoint) &&
           SameList(a.ControlPoints, b.ControlPoints, SameVec3) && a.ID == b.ID;
}

SVectorStripeObject Stripe() {
    SVectorStripeObject stripe;
    // Assigns only the base part of the stripe, leaving its own members to be filled below.
    static_cast<SVectorStripeObjectDesc&>(stripe) = River();
    stripe.DescName = "rivers\\brook";
    stripe.Points = {{{1, 2, 3}, {0, 0, 1}, 4.0f, 5.0f, true, 0.5f}};
    stripe.ControlPoints = {{1, 2, 0}, {7, 8, 0}};
    stripe.ID = 12;
    return stripe;
}

// Compares one aircraft slot; SameUnitCreation applies it to the whole list, so the padded slots
// are checked by value and not just counted.
bool SameAircraft(const SAircraftInfo& a, const SAircraftInfo& b) {
    return a.Name == b.Name && a.FormationSize == b.FormationSize && a.Planes == b.Planes;
}

// Looks through the nested Aviation record member by member, because both its lists hold elements
// that are compared by functions from this file.
bool SameUnitCreation(const SUnitCreationInfo& a, const SUnitCreationInfo& b) {
    const SAviationInfo& x = a.Aviation;
    const SAviationInfo& y = b.Aviation;
    return SameList(x.Aircrafts, y.Aircrafts, SameAircraft) &&
           x.ParadropSoldierName == y.ParadropSoldierName &&
           x.ParadropSoldierCount == y.ParadropSoldierCount && x.RelaxTime == y.RelaxTime &&
           SameList(x.AppearPoints, y.AppearPoints, SameVec3) && a.PartyName == b.PartyName;
}

// The two given slots are copied and three default ones follow.
void ExpectUnitCreationPaddedToFive() {
    SUnitCreationInfo source;
    source.Aviation.Aircrafts = {{"Il_4", 3, 6}, {"Pe_2", 2, 4}};
    source.Aviation.ParadropSoldierName = "German_para";
    source.Aviation.ParadropSoldierCount = 7;
    source.Aviation.RelaxTime = 45;
    source.Aviation.AppearPoints = {{100, 200, 0}};
    source.PartyName = "German";
    // The other members are taken over from the source, but the slot list is written out in full
    // below, so the expected padding does not depend on the copying being tested: 2 given slots
    // plus 3 of {"", 1, 1} make 5.
    SUnitCreationInfo expected = source;
    expected.Aviation.Aircrafts = {{"Il_4", 3, 6}, {"Pe_2", 2, 4}, {"", 1, 1}, {"", 1, 1}, {"", 1, 1}};
    SUnitCreationInfo overwritten;
    // The record to be overwritten is set up with eight slots, more than the five expected, so
    // assignment must replace the list and may not leave surplus slots behind.
    overwritten.Aviation.Aircrafts.resize(8);
    ExpectCopiesGive(source, expected, overwritten, SameUnitCreation);
}

// HRange matches the list, whose smallest height is 0 and largest 2.5; the peak stands in the
// middle, so the order of the heights matters as well.
SVAGradient Gradient() {
    SVAGradient gradient;
    gradient.Heights = {0.0f, 2.5f, 1.0f};
    gradient.Range = {0.0f, 1.0f};
    gradient.HRange = {0.0f, 2.5f};
    return gradient;
}

bool SameGradient(const SVAGradient& a, const SVAGradient& b) {
    return a.Heights == b.Heights && SameVec2(a.Range, b.Range) && SameVec2(a.HRange, b.HRange);
}

// The changed cell (2, 1) is the last valid one for sizes 3 and 2, and its value differs from the
// 1.5 given to SetSizes, so a copy has to carry the contents up to the end and not only the sizes.
SVAPattern Pattern() {
    SVAPattern pattern;
    pattern.Pos = {4, -3};
    pattern.Ratio = 0.5f;
    pattern.Hights.SetSizes(3, 2, 1.5f);
    pattern.Hights(2, 1) = -4.0f;
    return pattern;
}

SRMPatch Patch() { return {{2, 3}, "patches\\farm", "north"}; }

bool SamePatch(const SRMPatch& a, const SRMPatch& b) {
    return a.Size == b.Size && a.FileName == b.FileName && a.Place == b.Place;
}

// Holds two patches, one with an empty Place, and the direction lists have 1, 1, 2 and 0 entries,
// so an empty inner list must also survive copying in its position.
SRMContainer Container() {
    SRMContainer container;
    container.Patches = {Patch(), {{1, 1}, "patches\\well", ""}};
    container.DirectionPatches = {{{0}, {1}, {0, 1}, {}}};
    container.Size = {4, 6};
    container.Season = 3;
    container.SeasonFolder = "terrain\\autumn\\";
    container.UsedScriptIDs = {2, 8};
    container.UsedScriptAreas = {"bridge", "village"};
    return container;
}

bool SameContainer(const SRMContainer& a, const SRMContainer& b) {
    return SameList(a.Patches, b.Patches, SamePatch) && a.DirectionPatches == b.DirectionPatches &&
           a.Size == b.Size && a.Season == b.Season && a.SeasonFolder == b.SeasonFolder &&
           a.UsedScriptIDs == b.UsedScriptIDs && a.UsedScriptAreas == b.UsedScriptAreas;
}

// Starts from the plain Patch sample, so SamePatch can check that part, then adds the position and
// two link lists of different length.
SRMPlacedPatch PlacedPatch() {
    SRMPlacedPatch placed(Patch());
    placed.x = 16;
    placed.y = 32;
    placed.RiverPoints = {{1, false, {10, 20}, "rivers\\brook"}};
    placed.RoadPoints = {{0, true, {5, 6}, "roads\\dirt"}, {3, false, {7, 8}, "roads\\paved"}};
    return placed;
}

// Reuses SamePatch for the patch part and compares only the placed members here. The link points
// need a function of their own because their Pos is compared with SameVec2.
bool SamePlacedPatch(const SRMPlacedPatch& a, const SRMPlacedPatch& b) {
    const auto sameLink = [](const SRMLinkPoint& p, const SRMLinkPoint& q) {
        return p.StripeIndex == q.StripeIndex && p.AtStart == q.AtStart && SameVec2(p.Pos, q.Pos) &&
               p.DescName == q.DescName;
    };
    return SamePatch(a, b) && a.x == b.x && a.y == b.y && SameList(a.RiverPoints, b.RiverPoints, sameLink) &&
           SameList(a.RoadPoints, b.RoadPoints, sameLink);
}

SMiniMapLayer MiniMapLayer() {
    SMiniMapLayer layer;
    layer.Color = 0xFF00FF00;
    layer.BorderColor = 0xFF008000;
    layer.ShadowPoint = {1, -1};
    layer.EmbossPoint = {2, 2};
    layer.EmbossFilterSize = 3;
    layer.EmbossType = 1;
    layer.NoiseImage = "noise\\grass";
    layer.ScaleNoise = true;
    layer.ScaleMethod = 2;
    return layer;
}

SRMImageCreateParameter ImageParameter() {
    SRMImageCreateParameter parameter;
    parameter.FileName = "maps\\one";
    parameter.Size = {512, 256};
    parameter.DDSFormat = true;
    parameter.ColorCorrection = true;
    parameter.Brightness = 0.25f;
    parameter.Contrast = 0.5f;
    parameter.Gamma = 1.5f;
    return parameter;
}

// The second layer is a default one, so the two layers differ and both their number and order
// count.
SRMMiniMapCreateParameter MiniMapParameter() {
    SRMMiniMapCreateParameter parameter;
    parameter.Layers = {MiniMapLayer(), SMiniMapLayer()};
    parameter.WoodRadius = 3;
    parameter.TerrainShadeRatio = 0.75f;
    parameter.ShowAllBuildingsPassability = true;
    parameter.ShowTerrainShades = true;
    parameter.MinAlpha = 16;
    parameter.BridgeWidth = 5;
    return parameter;
}

// Each row runs as a closure, so its sample is built only when its turn comes. A row picks the
// overload with a comparison where one is passed; SUnitCreationInfo alone has a function that
// expects something other than the source.
TEST(RecordCopiesTest, EachRecordCopiesByItsRule) {
    const struct {
        const char* record;
        std::function<void()> check;
    } cases[] = {
        {"SVSOLayer", [] { ExpectMemberwiseCopies(Layer("roads\\dust")); }},
        {"SVectorStripeObjectDesc", [] { ExpectMemberwiseCopies(River()); }},
        {"SVectorStripeObject, ID included", [] { ExpectMemberwiseCopies(Stripe(), SameStripe); }},
        {"SUnitCreationInfo", ExpectUnitCreationPaddedToFive},
        {"SVAGradient", [] { ExpectMemberwiseCopies(Gradient(), SameGradient); }},
        {"SVAPattern", [] { ExpectMemberwiseCopies(Pattern()); }},
        {"SRMPatch", [] { ExpectMemberwiseCopies(Patch(), SamePatch); }},
        {"SRMPlacedPatch", [] { ExpectMemberwiseCopies(PlacedPatch(), SamePlacedPatch); }},
        {"SMiniMapLayer", [] { ExpectMemberwiseCopies(MiniMapLayer()); }},
        {"SRMImageCreateParameter", [] { ExpectMemberwiseCopies(ImageParameter()); }},
        {"SRMMiniMapCreateParameter", [] { ExpectMemberwiseCopies(MiniMapParameter()); }},
        {"SRMFieldSet, both shell lists", [] { ExpectMemberwiseCopies(Forest(), SameFieldSet); }},
        {"SRMContainer", [] { ExpectMemberwiseCopies(Container(), SameContainer); }},
        {"SRMContext", [] { ExpectMemberwiseCopies(Chapter(), SameContext); }},
    };
    for (const auto& c : cases) {
        // Adds the record's name to failure messages, which would otherwise all point at the
        // shared lines in ExpectCopiesGive. Those are EXPECT checks, so the remaining rows still
        // run after a failure.
        SCOPED_TRACE(c.record);
        c.check();
    }
}

}  // namespace
