// The sound manager: sounds made by name from two tables of shared samples,
// cleared, reloaded and carried through saved games, over the recording
// double of the sound library.
#include "sfx/SoundManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/ModuleDescriptor.h"
#include "kavio/ISaveLoadSystem.h"
#include "sfx/sounds/Sound2D.h"
#include "sfx/sounds/Sound3D.h"
#include "tests/sfx/SoundTestDoubles.h"
#include "tests/support/GlobalVarText.h"
#include "tests/support/RecordingSoundLibrary.h"
#include "tests/support/SaverTestSupport.h"

// Drives a real manager through its public calls and judges it by three things: which sample
// objects sounds share, what the recording library was asked to do, and the counts that Clear
// returns. Creating a sound loads nothing, so tests call GetLength to force a load and then
// TakeCalls to drop the setup calls before the step they check. Letting a sound go leaves its
// sample held by the manager's table alone, which is what the clearing and saving tests build on.
// Saving and reading back also need the module's classes, reached through the function declared
// here.
DLL_EXPORT SModuleDescriptor* GetModuleDescriptor();

namespace {

using Calls = std::vector<std::string>;

// The module's classes in the common factory, as the program has them.
IObjectFactory* SoundClasses() {
    // The initialiser of a static runs once, so the module's factory is added a single time
    // however many tests ask for it.
    static IObjectFactory* const common = [] {
        ISaveLoadSystem* system = GetKavioBinding().pSLS;
        system->AddFactory(GetModuleDescriptor()->Factory);
        return system->GetFactory();
    }();
    return common;
}

CSoundSample* SampleOf(ISound* sound) {
    auto* base = dynamic_cast<CBaseSound*>(sound);
    return base != nullptr ? base->GetSample() : nullptr;
}

// The opening bracket is part of the prefix, so a library function with a longer name is not
// counted.
size_t LoadsIn(const Calls& calls) {
    size_t loads = 0;
    for (const std::string& call : calls)
        loads += call.starts_with("FSOUND_Sample_Load(") ? 1 : 0;
    return loads;
}

class SoundManagerTest : public testing::Test {
protected:
    // Members are built before this body runs, so the reset also wipes calls recorded while the
    // manager was made.
    SoundManagerTest() {
        SoundClasses();
        SoundLibraryCalls().Reset();
        oFiles.Add("a", "a-bytes");
        oFiles.Add("b", "b-bytes");
    }
    ~SoundManagerTest() override { SoundLibraryCalls().Reset(); }

    CSoundFiles oFiles;
    // Declared after oFiles and so destroyed before it: the files outlast the manager.
    COwnerPtr<CSoundManager> pManager = new CSoundManager;
};

TEST_F(SoundManagerTest, InitPublishesTheExtensionAndHoldsTheEngine) {
    CRefPtr<CTestSound> standIn = new CTestSound;
    CRefPtr<IRefCount> engine = CreateCommonObject<IRefCount>(0x10090001);
    ASSERT_TRUE(engine);
    // The engine must be in its registry slot before Init, which looks for it there.
    const CRegistrySlot slot(SINGLETON_SFX, engine.Get());
    EXPECT_TRUE(pManager->Init());
    EXPECT_EQ(GlobalVarText("SharedResource.Sound.Ext"), ".wav");
    pManager.Reset();
    // The local pointer still reaches the object, so it can be asked whether it is valid after its
    // last owner has gone.
    EXPECT_EQ(engine->IsValid(), 0) << "the manager's owning reference was the engine's last";
}

TEST_F(SoundManagerTest, SoundsOfOneNameShareTheSampleOfTheirKind) {
    CRefPtr<ISound> first = pManager->Create2DSound("a");
    CRefPtr<ISound> second = pManager->Create2DSound("a");
    CRefPtr<ISound> placed = pManager->Create3DSound("a");
    ASSERT_TRUE(first && second && placed);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_NE(dynamic_cast<CSound2D*>(first.Get()), nullptr);
    EXPECT_NE(dynamic_cast<CSound3D*>(placed.Get()), nullptr);
    EXPECT_EQ(SampleOf(first), SampleOf(second));
    EXPECT_NE(SampleOf(first), SampleOf(placed));
    EXPECT_TRUE(SoundLibraryCalls().TakeCalls().empty()) << "naming a sample loads nothing";
    // Each table's sample loads the file on its own first use.
    first->GetLength();
    second->GetLength();
    placed->GetLength();
    // Three lengths make two loads: the first two sounds share one 2D sample, and the 3D sound has
    // its own.
    EXPECT_EQ(LoadsIn(SoundLibraryCalls().TakeCalls()), 2u);
    for (ISound* sound : {first.Get(), second.Get(), placed.Get()})
        EXPECT_STREQ(pManager->GetSoundName(sound), "a");
    CRefPtr<CTestSound> foreign = new CTestSound(SampleOf(first));
    // Carrying a sample from the manager's table is not enough to give a foreign sound a name.
    EXPECT_STREQ(pManager->GetSoundName(foreign), "");
    EXPECT_EQ(pManager->Create2DSound(nullptr), nullptr);
}

TEST_F(SoundManagerTest, ClearingUnreferencedKeepsHeldSamplesAndCountsThe3DTable) {
    CRefPtr<ISound> held = pManager->Create3DSound("a");
    CRefPtr<ISound> dropped = pManager->Create3DSound("b");
    CRefPtr<ISound> dropped2D = pManager->Create2DSound("b");
    dropped->GetLength();
    dropped.Reset();
    dropped2D.Reset();
    SoundLibraryCalls().TakeCalls();
    // Sample "b" is unheld in both tables, yet the answer is 1, because only the 3D table is
    // counted.
    EXPECT_EQ(pManager->Clear(SHARED_CLEAR_UNREFERENCED, 0, 0), 1);
    // One free, not two: the 2D "b" was never loaded, so the library holds nothing for it.
    EXPECT_EQ(SoundLibraryCalls().TakeCalls(), (Calls{"FSOUND_Sample_Free(S1)"}));
    EXPECT_STREQ(pManager->GetSoundName(held), "a");
    EXPECT_EQ(pManager->Clear(SHARED_CLEAR_UNREFERENCED, 0, 0), 0);
}

TEST_F(SoundManagerTest, ClearingAllEmptiesTheSamplesOfSurvivingSounds) {
    CRefPtr<ISound> survivor = pManager->Create2DSound("a");
    survivor->GetLength();
    // The answer is 0 although a 2D sample was emptied, as the 3D table held none.
    EXPECT_EQ(pManager->Clear(SHARED_CLEAR_ALL, 0, 0), 0);
    EXPECT_STREQ(pManager->GetSoundName(survivor), "");
    CSoundSample* sample = SampleOf(survivor);
    ASSERT_NE(sample, nullptr);
    // The surviving sound's reference keeps the sample object in memory, so it can still be
    // questioned once invalid.
    EXPECT_EQ(sample->IsValid(), 0);
    EXPECT_EQ(sample->GetFMODSample(), nullptr);
    EXPECT_FALSE(sample->Load(0)) << "an emptied sample has no name to load";
}

TEST_F(SoundManagerTest, ReloadModeTwoAsksTheSampleAgainAndChangesNothing) {
    pManager->SetReloadMode(SHARE_RELOAD_ALWAYS);
    CRefPtr<ISound> first = pManager->Create2DSound("a");
    first->GetLength();
    SoundLibraryCalls().TakeCalls();
    CRefPtr<ISound> second = pManager->Create2DSound("a");
    EXPECT_EQ(SampleOf(second), SampleOf(first));
    EXPECT_TRUE(SoundLibraryCalls().TakeCalls().empty());
    EXPECT_NE(SampleOf(second)->GetFMODSample(), nullptr);
}

// Saved with sample "a" in the 3D table; read into a manager that holds "b"
// there, in the given serial mode; answers how many unheld samples its 3D
// table then holds.
struct SSerialCase {
    int mode;
    int samples;
};

TEST_F(SoundManagerTest, ASavedGameReplacesOrMergesTheTables) {
    // Replacing leaves only the saved table's one sample; merging leaves "a" beside "b", so 2.
    for (const SSerialCase& tested :
         {SSerialCase{SHARE_SERIAL_KEEP_LOADED, 1}, SSerialCase{SHARE_SERIAL_MERGE, 2}}) {
        SCOPED_TRACE(tested.mode);
        COwnerPtr<CSoundManager> saving = new CSoundManager;
        // Made and let go: the samples stay in the tables, held by them alone.
        CRefPtr<ISound>(saving->Create3DSound("a"));
        const Bytes saved = Save([&](IStructureSaver* saver) { saving->Serialize(saver); }, SoundClasses());
        COwnerPtr<CSoundManager> loading = new CSoundManager;
        CRefPtr<ISound>(loading->Create3DSound("b"));
        loading->SetSerialMode(tested.mode);
        loading->Serialize(Open(saved, SoundClasses()));
        // Clearing serves as the counter here: no sound holds a sample, so each one in the 3D
        // table is dropped and counted.
        EXPECT_EQ(loading->Clear(SHARED_CLEAR_UNREFERENCED, 0, 0), tested.samples);
    }
}

// With the default serial mode a re-created sample takes over the loaded
// library sample of its name: nothing is loaded again.
TEST_F(SoundManagerTest, ARestoredSampleTakesOverTheLoadedOne) {
    CRefPtr<ISound> before = pManager->Create3DSound("a");
    before->GetLength();
    FSOUND_SAMPLE* loaded = SampleOf(before)->GetFMODSample();
    ASSERT_NE(loaded, nullptr);
    const Bytes saved = Save([&](IStructureSaver* saver) { pManager->Serialize(saver); }, SoundClasses());
    SoundLibraryCalls().TakeCalls();
    pManager->Serialize(Open(saved, SoundClasses()));
    CRefPtr<ISound> after = pManager->Create3DSound("a");
    ASSERT_TRUE(after);
    // The old sample is still held by the first sound, so a different address proves a new object.
    EXPECT_NE(SampleOf(after), SampleOf(before));
    EXPECT_EQ(SampleOf(after)->GetFMODSample(), loaded);
    EXPECT_STREQ(SampleOf(after)->GetSharedResourceName(), "a");
    // This would load the file if the new sample had not taken over the library sample.
    after->GetLength();
    EXPECT_EQ(LoadsIn(SoundLibraryCalls().TakeCalls()), 0u);
}

}  // namespace
