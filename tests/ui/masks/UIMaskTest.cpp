// A mask: the alpha of a picture read through the image module.
#include "ui/masks/UIMask.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/share/BasicShare.h"
#include "kavio/IGlobalVars.h"
#include "tests/support/TGAClaims.h"
#include "tests/support/UIFakes.h"
#include "tests/ui/masks/MaskTestSupport.h"

namespace {

// Drives a mask through loading, reloading, swapping and loss of its owner, and after these steps
// compares the bytes and size it holds. A test writes a picture through the shared services, names
// a mask after it and calls Load, which finds the file by that name, so the name has to be set
// first. What the mask holds is then read through GetMaskData and MaskBytes. Contents outlive
// Unload and a failed Load, but not the loss of the last owner.
class UIMaskTest : public ::testing::Test {
protected:
    // A new mask of that name, held by the test.
    CRefPtr<CUIMask> Mask(const char* name) {
        CRefPtr<CUIMask> mask = new CUIMask;
        mask->SetSharedResourceName(name);
        return mask;
    }

    SMaskServices oServices;
};

TEST_F(UIMaskTest, KeepsTheAlphaOfEveryPixelRowAfterRow) {
    oServices.WriteMask("masks\\shape", 4, 2, FOUR_BY_TWO);
    CRefPtr<CUIMask> mask = Mask("masks\\shape");
    ASSERT_TRUE(mask->Load(1));
    const SMaskPixels* pixels = mask->GetMaskData();
    EXPECT_EQ(pixels->width, 4);
    EXPECT_EQ(pixels->height, 2);
    EXPECT_EQ(MaskBytes(mask), FOUR_BY_TWO);
    EXPECT_STREQ(mask->GetSharedResourceName(), "masks\\shape");
    mask->Unload();
    EXPECT_EQ(MaskBytes(mask), FOUR_BY_TWO) << "unloading keeps the bytes";
}

TEST_F(UIMaskTest, ANewPictureOfTheSameSizeFillsTheSameBytesAndAnotherSizeReplacesThem) {
    oServices.WriteMask("masks\\shape", 4, 2, FOUR_BY_TWO);
    CRefPtr<CUIMask> mask = Mask("masks\\shape");
    ASSERT_TRUE(mask->Load(1));
    // The raw address is kept because equal contents could not show whether the array was reused
    // or allocated again.
    const uint8_t* first = mask->GetMaskData()->bytes;

    const std::vector<uint8_t> inverted = {255, 0, 0, 255, 255, 255, 255, 0};
    oServices.WriteMask("masks\\shape", 4, 2, inverted);
    ASSERT_TRUE(mask->Load(1));
    // Still 4 x 2, so the eight new values land in the old array; a holder of the pointer sees
    // them without asking again.
    EXPECT_EQ(mask->GetMaskData()->bytes, first);
    EXPECT_EQ(MaskBytes(mask), inverted);

    const std::vector<uint8_t> column = {7, 0, 9};
    oServices.WriteMask("masks\\shape", 1, 3, column);
    ASSERT_TRUE(mask->Load(1));
    EXPECT_EQ(mask->GetMaskData()->width, 1);
    EXPECT_EQ(mask->GetMaskData()->height, 3);
    EXPECT_EQ(MaskBytes(mask), column);
}

TEST_F(UIMaskTest, AFailedLoadLeavesTheBytesAndSizeAsTheyWere) {
    struct SCase {
        const char* what;
        const char* name;
        CRefPtr<IImage> picture;
    };
    // Seven bytes are fewer than the 18 of a TGA header, so the file exists but cannot be decoded.
    oServices.WriteFile("masks\\damaged.tga", {0, 0, 2, 0, 0, 0, 1});
    oServices.WriteMask("masks\\good", 1, 1, {200});
    // The first two cases fail while reading; the last two get a picture with one side zero, so
    // the refusal has to come from the size.
    const SCase cases[] = {
        {"no file", "masks\\missing", nullptr},
        {"a file the image module cannot read", "masks\\damaged", nullptr},
        {"a picture of no columns", "masks\\good", new CImage(0, 2)},
        {"a picture of no rows", "masks\\good", new CImage(4, 0)},
    };
    oServices.WriteMask("masks\\shape", 4, 2, FOUR_BY_TWO);
    for (const SCase& c : cases) {
        // A new mask is filled with a good picture in each pass, so that the failing load has
        // bytes and a size to lose.
        CRefPtr<CUIMask> mask = Mask("masks\\shape");
        ASSERT_TRUE(mask->Load(1)) << c.what;
        oServices.pImages->pPicture = c.picture;
        mask->SetSharedResourceName(c.name);
        EXPECT_FALSE(mask->Load(1)) << c.what;
        EXPECT_EQ(mask->GetMaskData()->width, 4) << c.what;
        EXPECT_EQ(mask->GetMaskData()->height, 2) << c.what;
        EXPECT_EQ(MaskBytes(mask), FOUR_BY_TWO) << c.what;
        // Reset before the next pass, whose first Load needs the real picture of masks\shape
        // again.
        oServices.pImages->pPicture = nullptr;
    }
}

// A mask lies over a texture of at most 8192 a side; a run-length file of a
// few bytes claiming more is refused before it is decoded, and the mask
// keeps what it had.
TEST_F(UIMaskTest, APictureLargerThanAnyTextureIsRefusedUndecoded) {
    oServices.WriteMask("masks\\shape", 4, 2, FOUR_BY_TWO);
    CRefPtr<CUIMask> mask = Mask("masks\\shape");
    ASSERT_TRUE(mask->Load(1));
    // Renaming the loaded mask lets the same object try another file while it still holds the 4 x
    // 2 bytes.
    mask->SetSharedResourceName("masks\\huge");
    ExpectClaimsRefusedUndecoded(
        8192, 0xFF, 0x10000, [&](const Bytes& file) { oServices.WriteFile("masks\\huge.tga", file); },
        [&] {
            EXPECT_FALSE(mask->Load(1));
            EXPECT_EQ(MaskBytes(mask), FOUR_BY_TWO);
        });
}

TEST_F(UIMaskTest, WithoutTheExtensionVariableTheNameIsTheFileName) {
    // The file below is written without an extension, so it is found only if nothing is appended
    // to the name.
    FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)->RemoveVar(MASK_EXTENSION_VARIABLE);
    oServices.WriteFile("masks\\plain", TGAFile(1, 1, AlphaPixels({3})));
    CRefPtr<CUIMask> mask = Mask("masks\\plain");
    ASSERT_TRUE(mask->Load(1));
    EXPECT_EQ(MaskBytes(mask), (std::vector<uint8_t>{3}));
}

TEST_F(UIMaskTest, SwappingExchangesSizesAndBytesButNotNames) {
    oServices.WriteMask("masks\\wide", 4, 2, FOUR_BY_TWO);
    oServices.WriteMask("masks\\tall", 1, 3, {1, 2, 3});
    CRefPtr<CUIMask> wide = Mask("masks\\wide");
    CRefPtr<CUIMask> tall = Mask("masks\\tall");
    ASSERT_TRUE(wide->Load(1));
    ASSERT_TRUE(tall->Load(1));
    // Both sides are checked afterwards: 4 x 2 and 1 x 3 differ in size as well as in bytes, so a
    // half-done exchange would show.
    wide->SwapData(tall);
    EXPECT_EQ(wide->GetMaskData()->width, 1);
    EXPECT_EQ(wide->GetMaskData()->height, 3);
    EXPECT_EQ(MaskBytes(wide), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(tall->GetMaskData()->width, 4);
    EXPECT_EQ(MaskBytes(tall), FOUR_BY_TWO);
    EXPECT_STREQ(wide->GetSharedResourceName(), "masks\\wide");

    // Another class of resource has no pixel array to exchange.
    CRefPtr<CFakeMask> stranger = new CFakeMask;
    // The call has to leave the mask as the previous swap left it, 1 x 3 with its three bytes.
    wide->SwapData(stranger);
    EXPECT_EQ(MaskBytes(wide), (std::vector<uint8_t>{1, 2, 3}));
}

TEST_F(UIMaskTest, LosingItsLastOwnerEmptiesTheMaskForItsOtherHolders) {
    oServices.WriteMask("masks\\shape", 4, 2, FOUR_BY_TWO);
    COwnerPtr<CUIMask> owner = new CUIMask;
    owner->SetSharedResourceName("masks\\shape");
    ASSERT_TRUE(owner->Load(1));
    // An ordinary reference beside the owning one: it keeps the object alive but not its contents.
    CRefPtr<CUIMask> window = owner.Get();
    owner.Reset();
    const SMaskPixels* pixels = window->GetMaskData();
    EXPECT_EQ(pixels->bytes, nullptr);
    EXPECT_EQ(pixels->width, 0);
    EXPECT_EQ(pixels->height, 0);
    EXPECT_STREQ(window->GetSharedResourceName(), "");
    EXPECT_EQ(window->IsValid(), 0);
    // One ordinary reference remains, that of the window variable, so the object can still be
    // asked safely for its empty state.
    EXPECT_EQ(window->GetRefCount() & REF_COUNT_BITS, static_cast<uint32_t>(REF_ORDINARY));
}

}  // namespace
