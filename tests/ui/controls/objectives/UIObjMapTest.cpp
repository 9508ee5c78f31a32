// The mission map: the diamond built from the control's rectangle and
// coloured by its global variable, drawn through the engine's temporary
// buffers with the picture, and queued for the direct drawing pass.
#include "ui/controls/objectives/UIObjMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/MemoryTextureGFX.h"
#include "tests/ui/window/ContainerTestSupport.h"
#include "ui/bridges/ObjMapBridge.h"

namespace {

// Places a mission map in the screen, gives it a picture and a diamond, and reads back what it
// hands to a recording graphics engine. The picture comes from SetMapTexture and the diamond from
// UpdateMapQuad; Draw needs both and does not build the diamond itself. Visit draws no map: it
// queues the control, so that Draw can be called in a later pass.
constexpr const char* COLOR_VARIABLE = "Scene.Colors.ObjMap.InterMission.Color";

class UIObjMapTest : public CWindowFixture {
protected:
    UIObjMapTest() {
        const CVec2 position = {100, 50};
        const CVec2 size = {200, 200};
        pMap->SetPlacement(&position, &size);
        pMap->Reposition(&SCREEN);
    }

    // Uses a fresh engine for each call, so draws do not add up. An empty result means that there
    // was not exactly one draw.
    std::vector<SScreenVertex> DrawnVertices() {
        CMemoryTextureGFX gfx;
        pMap->Draw(&gfx);
        return gfx.vDraws.size() == 1 ? gfx.vDraws[0].Vertices<SScreenVertex>()
                                      : std::vector<SScreenVertex>();
    }

    COwnerPtr<IUIObjMap> pMap = new CUIObjMapBridge;
    CFakeTexture* pPicture = AddTexture("maps\\m1", "maps\\m1.dds", 256, 256);
};

// A control at (100, 50)-(300, 250): the corners stop 3 points inside at the
// top and bottom and 5 at the sides.
TEST_F(UIObjMapTest, TheDiamondFillsTheControlInTheColourOfItsVariable) {
    const struct {
        const char* name;
        const char* value;
        D3DCOLOR colour;
    } CASES[] = {
        {"no variable: opaque white", nullptr, 0xFFFFFFFF},
        {"hexadecimal", "0x80FF8000", 0x80FF8000},
        {"decimal", "255", 0x000000FF},
    };
    pMap->SetMapTexture(pPicture);
    for (const auto& tested : CASES) {
        SCOPED_TRACE(tested.name);
        // Left null in the first case, so the variable does not exist at all and the default
        // colour is used.
        std::unique_ptr<CGlobalVarSlot> variable;
        if (tested.value != nullptr)
            variable = std::make_unique<CGlobalVarSlot>(COLOR_VARIABLE, tested.value);
        // The diamond is built after the variable is set, since its colour goes into the four
        // vertices.
        pMap->UpdateMapQuad();
        const D3DCOLOR c = tested.colour;
        // Top, right, bottom, left. With the centre at (200, 150), the top is 50 + 3 = 53 and the
        // right 300 - 5 = 295. The picture's corners go round in the same order, so its upper left
        // corner is at the top of the diamond.
        EXPECT_EQ(DrawnVertices(), (std::vector<SScreenVertex>{{200, 53, 0, c, SPECULAR, 0, 0},
                                                               {295, 150, 0, c, SPECULAR, 1, 0},
                                                               {200, 247, 0, c, SPECULAR, 1, 1},
                                                               {105, 150, 0, c, SPECULAR, 0, 1}}));
    }
}

TEST_F(UIObjMapTest, DrawingHandsTheDiamondAndThePictureToTheEngine) {
    pMap->SetMapTexture(pPicture);
    pMap->UpdateMapQuad();
    CMemoryTextureGFX gfx;
    pMap->Draw(&gfx);
    EXPECT_EQ(gfx.vPresets, std::vector<int>{3});
    ASSERT_EQ(gfx.vDraws.size(), 1u);
    const CMemoryTextureGFX::SDraw& draw = gfx.vDraws[0];
    EXPECT_EQ(draw.texture, pPicture);
    EXPECT_EQ(draw.vertexLock.count, 4);
    EXPECT_EQ(draw.vertexLock.format, 0x1C2u);
    EXPECT_EQ(draw.vertexLock.kind, 4);
    EXPECT_EQ(draw.indexLock.count, 6);
    EXPECT_EQ(draw.indexLock.format, 101u);
    EXPECT_EQ(draw.indexLock.kind, 4);
    // Two triangles sharing the edge from top to bottom: 0, 2, 1 is the right half and 0, 3, 2 the
    // left.
    EXPECT_EQ(draw.indices, (std::vector<uint16_t>{0, 2, 1, 0, 3, 2}));
}

TEST_F(UIObjMapTest, WithoutADiamondOrAPictureNothingIsDrawn) {
    CMemoryTextureGFX withoutPicture;
    // The diamond exists here but the picture does not, and Draw returns before it touches the
    // engine.
    pMap->UpdateMapQuad();
    pMap->Draw(&withoutPicture);
    EXPECT_TRUE(withoutPicture.vCalls.empty());

    COwnerPtr<IUIObjMap> fresh = new CUIObjMapBridge;
    fresh->SetMapTexture(pPicture);
    CMemoryTextureGFX withoutDiamond;
    fresh->Draw(&withoutDiamond);
    // With a picture but no diamond, the render state and the texture are still set; only the
    // buffers and the draw are left out.
    EXPECT_EQ(withoutDiamond.vCalls, (std::vector<std::string>{"ApplyRenderStatePreset", "SetTexture"}));
    EXPECT_EQ(withoutDiamond.vPresets, std::vector<int>{3});
    ASSERT_EQ(withoutDiamond.vTextures.size(), 1u);
    EXPECT_EQ(withoutDiamond.vTextures[0].texture, pPicture);
}

TEST_F(UIObjMapTest, TheDiamondStaysWhereItWasBuiltWhenTheControlMoves) {
    pMap->SetMapTexture(pPicture);
    pMap->UpdateMapQuad();
    const std::vector<SScreenVertex> built = DrawnVertices();
    const CVec2 moved = {0, 0};
    // The null size leaves the old one, 200 x 200, in force.
    pMap->SetPlacement(&moved, nullptr);
    pMap->Reposition(&SCREEN);
    EXPECT_EQ(DrawnVertices(), built);
    pMap->UpdateMapQuad();
    ASSERT_EQ(DrawnVertices().size(), 4u);
    // The top corner is at the middle of the moved control, 0 + 200 / 2. Whoever moves the control
    // must call UpdateMapQuad for the diamond to follow.
    EXPECT_EQ(DrawnVertices()[0].x, 100);
}

// An ordinary reference: the map never owns the picture.
TEST_F(UIObjMapTest, ThePictureIsHeldUntilReplaced) {
    // Measured against the count at the start, as the texture manager already holds the picture.
    const uint32_t before = pPicture->GetRefCount();
    pMap->SetMapTexture(pPicture);
    EXPECT_EQ(pPicture->GetRefCount(), before + 1);
    CFakeTexture* other = AddTexture("maps\\m2", "maps\\m2.dds", 64, 64);
    pMap->SetMapTexture(other);
    EXPECT_EQ(pPicture->GetRefCount(), before);
    // Destroying the map must give up its last picture, just as replacing one does.
    pMap.Reset();
    EXPECT_EQ(other->GetRefCount(), 1u) << "only the texture manager's";
}

// Shown: the window's look, itself for the direct pass, then its children;
// hidden or parked: nothing.
TEST_F(UIObjMapTest, VisitingQueuesTheMapForTheDirectPass) {
    CRecordingChild* child = new CRecordingChild;
    child->SetID(4);
    pMap->AddChild(child);
    // The flag is what ShowWindow receives: 1 shows the map, 0 hides it and 16 parks it.
    const struct {
        int flag;
        std::vector<IUIElement*> later;
        std::vector<std::string> childCalls;
    } CASES[] = {
        {1, {pMap.Get()}, {"4.Visit"}},
        {0, {}, {}},
        {16, {}, {}},
    };
    for (const auto& tested : CASES) {
        SCOPED_TRACE(tested.flag);
        pMap->ShowWindow(tested.flag);
        // Cleared after ShowWindow, so that only the calls made by Visit are compared.
        ChildCalls().clear();
        CRecordingVisitor visitor;
        pMap->Visit(&visitor);
        EXPECT_EQ(visitor.vLater, tested.later);
        EXPECT_EQ(ChildCalls(), tested.childCalls);
    }
}

}  // namespace
