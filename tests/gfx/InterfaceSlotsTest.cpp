// The graphics interfaces keep their operations in the order the module's
// classes were built with: each operation's slot in the table of virtual
// functions is read back from its member pointer and compared with its row in
// that order (AddRef is row 1, so slot = row - 1). One probe operation
// declared after an interface's last one finds any operation too many.
#include <gtest/gtest.h>

#include <vector>

#include "base/RefCount.h"
#include "base/share/ISharedResource.h"
#include "gfx/IGFX.h"
#include "gfx/IGFXBaseTexture.h"
#include "gfx/IGFXFont.h"
#include "gfx/IGFXIndices.h"
#include "gfx/IGFXMesh.h"
#include "gfx/IGFXRTexture.h"
#include "gfx/IGFXText.h"
#include "gfx/IGFXTexture.h"
#include "gfx/IGFXVertices.h"
#include "tests/support/InterfaceSlots.h"

namespace {

// These sizes are pinned at build time: an added field or changed padding that alters one stops
// the compilation. Two fields of equal size swapped with each other would not be noticed. The
// gamma ramp's 1536 bytes are three channels of 256 two-byte entries.
static_assert(sizeof(SDisplayMode) == 12);
static_assert(sizeof(D3DGAMMARAMP) == 1536);
static_assert(sizeof(SDrawRect) == 44);
static_assert(sizeof(SFontGlyph) == 32);
static_assert(sizeof(SBoundingSphere) == 16);
static_assert(sizeof(SBoundingBox) == 24);

// Checked by the compiler, so a failure stops the build before any slot is read. The list names
// the same eleven interfaces as InterfaceCases below; one added there belongs here too.
static_assert(AreBareInterfaces<IRefCount, ISharedResource, IGFX, IGFXBaseTexture, IGFXTexture, IGFXRTexture,
                                IGFXVertices, IGFXIndices, IGFXMesh, IGFXFont, IGFXText>());

// Each interface lists the operations it declares itself; the row of its
// first one shows that its base interfaces hold exactly the rows before.
std::vector<SInterfaceCase> InterfaceCases() {
    // A SLOT entry gives the interface, the operation and its row, counted from 1. IRefCount fills
    // rows 1 to 5, so IGFX::Init and IGFXText::SetFont both start at row 6, which is slot 5.
    // ISharedResource goes on to row 12, so the resource interfaces start at 13. IGFXBaseTexture
    // adds nothing of its own: its probe lands on 13, and the two texture interfaces start there
    // again. NextRow is one past the last row listed, so an operation added at the end of an
    // interface needs its own row and a higher NextRow.
    return {
        {"IRefCount",
         {SLOT(IRefCount, AddRef, 1), SLOT(IRefCount, Release, 2), SLOT(IRefCount, IsValid, 3),
          SLOT(IRefCount, GetNativeHandle, 4), SLOT(IRefCount, Serialize, 5), NextRow<IRefCount>(6)}},
        {"ISharedResource",
         {SLOT(ISharedResource, SwapData, 6), SLOT(ISharedResource, GetRefCount, 7),
          SLOT(ISharedResource, GetSharedResourceName, 8), SLOT(ISharedResource, SetSharedResourceName, 9),
          SLOT(ISharedResource, Load, 10), SLOT(ISharedResource, Unload, 11),
          SLOT(ISharedResource, GetDataSize, 12), NextRow<ISharedResource>(13)}},
        // Row 78 of the engine's order is its class's deleting destructor,
        // which the interface does not declare.
        {"IGFX",
         {SLOT(IGFX, Init, 6),
          SLOT(IGFX, Done, 7),
          SLOT(IGFX, Clear, 8),
          SLOT(IGFX, ClearCache, 9),
          SLOT(IGFX, SetMode, 10),
          SLOT(IGFX, GetVideoCard, 11),
          SLOT(IGFX, SetWindowPosition, 12),
          SLOT(IGFX, GetScreenRect, 13),
          SLOT(IGFX, GetBitsPerPixel, 14),
          SLOT(IGFX, GetAdapterDescription, 15),
          SLOT(IGFX, GetDisplayModes, 16),
          SLOT(IGFX, PushViewport, 17),
          SLOT(IGFX, PopViewport, 18),
          SLOT(IGFX, SetViewportSize, 19),
          SLOT(IGFX, SetViewport, 20),
          SLOT(IGFX, SetWorldMatrices, 21),
          SLOT(IGFX, SetViewMatrix, 22),
          SLOT(IGFX, SetProjectionMatrix, 23),
          SLOT(IGFX, SetTransform, 24),
          SLOT(IGFX, Begin2D, 25),
          SLOT(IGFX, End2D, 26),
          SLOT(IGFX, GetViewMatrix, 27),
          SLOT(IGFX, GetViewRotationMatrix, 28),
          SLOT(IGFX, GetInverseViewMatrix, 29),
          SLOT(IGFX, GetProjectionMatrix, 30),
          SLOT(IGFX, GetViewportMatrix, 31),
          SLOT(IGFX, GetFrustumPlanes, 32),
          SLOT(IGFX, GetPickRay, 33),
          SLOT(IGFX, SetSpotLight, 34),
          SLOT(IGFX, SetPointLight, 35),
          SLOT(IGFX, SetDirectionalLight, 36),
          SLOT(IGFX, EnableLight, 37),
          SLOT(IGFX, SetMaterial, 38),
          SLOT(IGFX, SetTexture, 39),
          SLOT(IGFX, SetWireframe, 40),
          SLOT(IGFX, SetCullMode, 41),
          SLOT(IGFX, SetDepthMode, 42),
          SLOT(IGFX, SetLighting, 43),
          SLOT(IGFX, SetSpecular, 44),
          SLOT(IGFX, SetFont, 45),
          SLOT(IGFX, IsDeviceReady, 46),
          SLOT(IGFX, BeginScene, 47),
          SLOT(IGFX, EndScene, 48),
          SLOT(IGFX, Present, 49),
          SLOT(IGFX, SetRenderTarget, 50),
          SLOT(IGFX, SetOptBuffers, 51),
          SLOT(IGFX, CreateVertices, 52),
          SLOT(IGFX, CreateIndices, 53),
          SLOT(IGFX, SelectStaticVertices, 54),
          SLOT(IGFX, DropStaticVertices, 55),
          SLOT(IGFX, SelectStaticIndices, 56),
          SLOT(IGFX, DropStaticIndices, 57),
          SLOT(IGFX, LockTempVertices, 58),
          SLOT(IGFX, LockTempIndices, 59),
          SLOT(IGFX, CreateTexture, 60),
          SLOT(IGFX, CreateRenderTarget, 61),
          SLOT(IGFX, CopyTexture, 62),
          SLOT(IGFX, DrawIndexed, 63),
          SLOT(IGFX, DrawTemp, 64),
          SLOT(IGFX, DrawMesh, 65),
          SLOT(IGFX, DrawString, 66),
          SLOT(IGFX, DrawStringW, 67),
          SLOT(IGFX, DrawText, 68),
          SLOT(IGFX, DrawRects, 69),
          SLOT(IGFX, SetGammaRamp, 70),
          SLOT(IGFX, GetGammaRamp, 71),
          SLOT(IGFX, SetGamma, 72),
          SLOT(IGFX, GetGamma, 73),
          SLOT(IGFX, TakeScreenshot, 74),
          SLOT(IGFX, GetFrameCounter1, 75),
          SLOT(IGFX, GetFrameCounter2, 76),
          SLOT(IGFX, ApplyRenderStatePreset, 77),
          NextRow<IGFX>(78)}},
        {"IGFXBaseTexture", {NextRow<IGFXBaseTexture>(13)}},
        {"IGFXTexture",
         {SLOT(IGFXTexture, LockRect, 13), SLOT(IGFXTexture, UnlockRect, 14),
          SLOT(IGFXTexture, AddDirtyRect, 15), SLOT(IGFXTexture, GetWidth, 16),
          SLOT(IGFXTexture, GetHeight, 17), SLOT(IGFXTexture, GetFormat, 18),
          SLOT(IGFXTexture, GetD3DTexture, 19), NextRow<IGFXTexture>(20)}},
        {"IGFXRTexture",
         {SLOT(IGFXRTexture, GetWidth, 13), SLOT(IGFXRTexture, GetHeight, 14),
          SLOT(IGFXRTexture, GetFormat, 15), SLOT(IGFXRTexture, GetD3DTexture, 16),
          NextRow<IGFXRTexture>(17)}},
        {"IGFXVertices",
         {SLOT(IGFXVertices, Lock, 13), SLOT(IGFXVertices, Unlock, 14), NextRow<IGFXVertices>(15)}},
        {"IGFXIndices",
         {SLOT(IGFXIndices, Lock, 13), SLOT(IGFXIndices, Unlock, 14), SLOT(IGFXIndices, SetVertexCount, 15),
          NextRow<IGFXIndices>(16)}},
        {"IGFXMesh",
         {SLOT(IGFXMesh, GetBoundingSphere, 13), SLOT(IGFXMesh, GetBoundingBox, 14),
          SLOT(IGFXMesh, HitTest, 15), NextRow<IGFXMesh>(16)}},
        {"IGFXFont",
         {SLOT(IGFXFont, GetHeight, 13), SLOT(IGFXFont, GetLineSpacing, 14), SLOT(IGFXFont, GetMetric2, 15),
          SLOT(IGFXFont, GetMetric3, 16), SLOT(IGFXFont, GetMetrics, 17), SLOT(IGFXFont, GetTextWidthW, 18),
          SLOT(IGFXFont, GetTextWidth, 19), NextRow<IGFXFont>(20)}},
        {"IGFXText",
         {SLOT(IGFXText, SetFont, 6), SLOT(IGFXText, SetText, 7), SLOT(IGFXText, GetText, 8),
          SLOT(IGFXText, SetWidth, 9), SLOT(IGFXText, SetColor, 10), SLOT(IGFXText, EnableIndent, 11),
          SLOT(IGFXText, SetIndent, 12), SLOT(IGFXText, Invalidate, 13), SLOT(IGFXText, GetLineCount, 14),
          SLOT(IGFXText, GetLineHeight, 15), SLOT(IGFXText, GetTextWidth, 16), NextRow<IGFXText>(17)}},
    };
}

// Tries the reader on a class whose order is plain to see, because the check of the real
// interfaces is worth nothing if the reader is wrong. Slots count from 0 while rows count from 1:
// First, in slot 0, would be row 1.
TEST(InterfaceSlotsTest, TheSlotReaderCountsFromTheTablesStart) {
    // The functions are never called; only their member pointers are taken. The empty bodies are
    // needed because a local class has to define its member functions in place.
    struct SKnown {
        virtual void First() {}
        virtual void Second() {}
        void NotVirtual() {}
    };
    EXPECT_EQ(SlotOf(&SKnown::First), 0);
    EXPECT_EQ(SlotOf(&SKnown::Second), 1);
    // A function outside the table gives -1, which cannot be mistaken for slot 0. An interface
    // operation that lost its virtual would therefore fail against any row.
    EXPECT_EQ(SlotOf(&SKnown::NotVirtual), -1);
}

// Every expected slot is the row less one: DrawMesh, row 65, has to sit in slot 64. An operation
// slipped in between Clear (row 8) and ClearCache (row 9) would push ClearCache from slot 8 to
// slot 9 and move all later IGFX operations, with the probe, up by one as well. When many rows
// fail together, the first of them shows where the order broke. Moving a declaration in an
// interface header is thus a change of the table's layout even though callers still compile.
TEST(InterfaceSlotsTest, EveryOperationSitsInTheSlotOfItsRow) { ExpectSlotsInRows(InterfaceCases()); }

}  // namespace
