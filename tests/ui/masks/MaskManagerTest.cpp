// The mask manager.
#include "ui/masks/MaskManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/GlobalVarText.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/ui/masks/MaskTestSupport.h"
#include "ui/masks/UIMask.h"

namespace {

// Checks how the manager shares masks by name: GetMask reads a file and keeps the mask in a table,
// Clear drops entries and returns how many, and Serialize saves the table and loads it back. The
// file tests write into a memory storage, and several count the image reads to tell a kept mask
// from one read again. Masks are reference counted, so a dropped mask that a test still holds
// remains an object but loses its validity and its pixels.
TEST(MaskManagerTest, PublishesItsExtension) {
    CRefPtr<CMaskManager> masks = new CMaskManager;
    EXPECT_TRUE(masks->Init());
    EXPECT_EQ(GlobalVarText("SharedResource.Mask.Ext"), ".tga");
    EXPECT_EQ(masks->Clear(SHARED_CLEAR_ALL, 0, 0), 0);
}

class MaskManagerFileTest : public ::testing::Test {
protected:
    MaskManagerFileTest() { pMasks->Init(); }

    int Reads() const { return oServices.pImages->nReads; }

    // Declared before pMasks, so the storage, image reader and mask class are in place before the
    // manager is made and outlast it.
    SMaskServices oServices;
    CRefPtr<CMaskManager> pMasks = new CMaskManager;
};

TEST_F(MaskManagerFileTest, AMaskIsReadOnceUnlessEveryRequestReloadsIt) {
    oServices.WriteMask("masks\\shape", 4, 2, FOUR_BY_TWO);
    IUIMask* mask = pMasks->GetMask("masks\\shape");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(pMasks->GetMask("masks\\shape"), mask);
    EXPECT_EQ(Reads(), 1);
    EXPECT_EQ(MaskBytes(mask), FOUR_BY_TWO);
    EXPECT_STREQ(pMasks->GetMaskName(mask), "masks\\shape");
    EXPECT_EQ(pMasks->GetMask("MASKS\\SHAPE"), nullptr) << "names are compared exactly";

    pMasks->SetReloadMode(SHARE_RELOAD_ALWAYS);
    const std::vector<uint8_t> inverted = {255, 0, 0, 255, 255, 255, 255, 0};
    oServices.WriteMask("masks\\shape", 4, 2, inverted);
    // The same object is refilled, so pointers taken earlier see the new bytes. Each byte of
    // inverted differs from the first picture, so a stale one would show.
    EXPECT_EQ(pMasks->GetMask("masks\\shape"), mask);
    EXPECT_EQ(Reads(), 2);
    EXPECT_EQ(MaskBytes(mask), inverted);
}

TEST_F(MaskManagerFileTest, AMaskThatCannotBeLoadedIsNotKept) {
    // Three bytes are fewer than the 18 of a TGA header, so the file exists but holds no picture.
    oServices.WriteFile("masks\\damaged.tga", {1, 2, 3});
    for (const char* name : {"masks\\missing", "masks\\damaged"})
        EXPECT_EQ(pMasks->GetMask(name), nullptr) << name;
    EXPECT_EQ(pMasks->GetMask(nullptr), nullptr);
    EXPECT_EQ(pMasks->Clear(SHARED_CLEAR_ALL, 0, 0), 0) << "the table stays empty";

    // The next request tries the file again.
    oServices.WriteMask("masks\\missing", 1, 1, {5});
    IUIMask* mask = pMasks->GetMask("masks\\missing");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(MaskBytes(mask), (std::vector<uint8_t>{5}));
}

TEST_F(MaskManagerFileTest, AMaskOutsideTheTableHasNoName) {
    oServices.WriteMask("masks\\shape", 4, 2, FOUR_BY_TWO);
    ASSERT_NE(pMasks->GetMask("masks\\shape"), nullptr);
    CRefPtr<CUIMask> stranger = new CUIMask;
    stranger->SetSharedResourceName("masks\\shape");
    // The lookup goes by object: stranger bears the name of a table entry and still gets an empty
    // string, not null.
    EXPECT_STREQ(pMasks->GetMaskName(stranger), "");
    EXPECT_STREQ(pMasks->GetMaskName(nullptr), "");
}

TEST_F(MaskManagerFileTest, ClearingDropsTheMasksNobodyHoldsOrAll) {
    oServices.WriteMask("masks\\held", 4, 2, FOUR_BY_TWO);
    oServices.WriteMask("masks\\free", 1, 1, {1});
    CRefPtr<IUIMask> held = pMasks->GetMask("masks\\held");
    ASSERT_TRUE(held);
    ASSERT_NE(pMasks->GetMask("masks\\free"), nullptr);

    // The free mask was fetched without keeping a reference, so it is the one dropped. The held
    // one stays, and asking for it again costs no read.
    EXPECT_EQ(pMasks->Clear(SHARED_CLEAR_UNREFERENCED, 0, 0), 1);
    EXPECT_STREQ(pMasks->GetMaskName(held), "masks\\held");
    EXPECT_EQ(pMasks->GetMask("masks\\held"), held.Get());
    EXPECT_EQ(Reads(), 2);
    ASSERT_NE(pMasks->GetMask("masks\\free"), nullptr);
    EXPECT_EQ(Reads(), 3) << "the dropped mask is read again";
    // Any mode but "all" counts as "unreferenced only".
    EXPECT_EQ(pMasks->Clear(2, 0, 0), 1);
    EXPECT_EQ(held->IsValid(), 1);

    EXPECT_EQ(pMasks->Clear(SHARED_CLEAR_ALL, 0, 0), 1);
    EXPECT_EQ(held->IsValid(), 0);
    EXPECT_TRUE(MaskBytes(held).empty());
    EXPECT_EQ(held->GetMaskData()->width, 0);
    EXPECT_STREQ(pMasks->GetMaskName(held), "");
}

TEST_F(MaskManagerFileTest, ASavedTableHandsTheLoadedBytesToTheMasksItRecreates) {
    oServices.WriteMask("masks\\shape", 4, 2, FOUR_BY_TWO);
    CRefPtr<IUIMask> before = pMasks->GetMask("masks\\shape");
    ASSERT_TRUE(before);
    IObjectFactory* factory = GetKavioBinding().pSLS->GetFactory();
    const Bytes saved = Save([&](IStructureSaver* saver) { pMasks->Serialize(saver); }, factory);
    EXPECT_TRUE(Open(saved, factory)->StartChunk(113));
    // Changed on disk, so that only the loaded bytes can give the old ones.
    const std::vector<uint8_t> changed = {9, 9, 9, 9, 9, 9, 9, 9};
    oServices.WriteMask("masks\\shape", 4, 2, changed);

    pMasks->Serialize(Open(saved, factory));
    IUIMask* after = pMasks->GetMask("masks\\shape");
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after, before.Get()) << "the saved game's object";
    EXPECT_EQ(MaskBytes(after), FOUR_BY_TWO);
    // Still the one read from before the save: the new mask got its bytes from the old one, not
    // from the changed file.
    EXPECT_EQ(Reads(), 1);
    EXPECT_EQ(before->IsValid(), 0) << "the table let the old mask go";

    // A manager that held nothing reads the file.
    CRefPtr<CMaskManager> fresh = new CMaskManager;
    // This manager has no loaded mask to take bytes from, so the file's current nines appear.
    fresh->Serialize(Open(saved, factory));
    IUIMask* read = fresh->GetMask("masks\\shape");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(MaskBytes(read), changed);
    EXPECT_EQ(Reads(), 2);
}

TEST_F(MaskManagerFileTest, LosingItsLastOwnerEmptiesTheManagerAndRestoresItsModes) {
    oServices.WriteMask("masks\\shape", 1, 1, {1});
    COwnerPtr<CMaskManager> owner = new CMaskManager;
    CRefPtr<CMaskManager> holder = owner.Get();
    owner->SetReloadMode(SHARE_RELOAD_ALWAYS);
    ASSERT_NE(owner->GetMask("masks\\shape"), nullptr);
    // Gives up the last owning reference while holder keeps the object alive, so the manager must
    // empty itself now and not wait for its destructor.
    owner.Reset();
    EXPECT_EQ(holder->Clear(SHARED_CLEAR_ALL, 0, 0), 0);
    holder->GetMask("masks\\shape");
    holder->GetMask("masks\\shape");
    // One read came before Reset and one after it. Were every request still reloading, the last
    // one would make it 3.
    EXPECT_EQ(Reads(), 2) << "read once again, then kept";
}

}  // namespace
