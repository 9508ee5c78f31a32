#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"
#include "base/RefCount.h"
#include "game/shell/modules/ModuleLoader.h"
#include "kavio/ISingleton.h"
#include "platform/win32/Library.h"
#include "tests/game/shell/modules/ModuleFolder.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/KavioServicesSlot.h"

namespace {

// A module as the program finds it, and one of its classes.
struct SModuleCase {
    const char* fileName;
    const char* name;
    int moduleID;
    int sampleClassID;
};

const SModuleCase MODULES[] = {
    {"ui.dll", "UI", 0x10000000, 0x10001103},           // the button
    {"anim.dll", "Animation", 0x10020001, 0x10020004},  // sprite animation file data
};

// An object of the test's own, which no module registered.
class CForeignObject : public CTRefCount<IRefCount> {};

// The objects the registry holds, copied out of the scratch buffer that
// GetAll hands them in.
std::vector<IRefCount*> HeldObjects(ISingleton* registry) {
    IRefCount** objects = nullptr;
    int count = 0;
    registry->GetAll(&objects, &count);
    return std::vector<IRefCount*>(objects, objects + count);
}

// The module loaded by the real loader from a folder of its own, as the
// only one. This program carries Kavio's code and so a registry of its own,
// which a module never sees: the module binds to the kavio.dll of the program's
// folder, whose registry then holds only Kavio's own services. The fixture
// takes a load of that kavio.dll first, to look at the registry the module
// is bound to before and after it loads. Unloading clears the program's own
// registry, which its other tests go on using: Kavio's services come back
// into it after the test.
class ModuleEntryTest : public ::testing::TestWithParam<SModuleCase> {
protected:
    void SetUp() override {
        pKavio.reset(LoadLibraryRecord("kavio.dll"));
        ASSERT_NE(pKavio, nullptr);
        const auto getRegistry = reinterpret_cast<GetSingletonGlobal_HookFunction>(
            GetProcAddress(pKavio->hModule, "GetSingletonGlobal_Hook"));
        ASSERT_NE(getRegistry, nullptr);
        pRegistry = getRegistry();
        ASSERT_NE(pRegistry, nullptr);
        vHeldBeforeLoading = HeldObjects(pRegistry);

        oFolder.Add(GetParam().fileName, GetParam().fileName);
        const CDebugOutputCapture output;
        ASSERT_EQ(LoadModules(oFolder.Windows()), 1);
        sLoadOutput = output.Text();
        pDescriptor = FindModule(GetParam().moduleID);
        ASSERT_NE(pDescriptor, nullptr);
        ASSERT_NE(pDescriptor->Factory, nullptr);
    }

    void TearDown() override {
        const CDebugOutputCapture quiet;
        UnloadModules();
    }

    // Every entry GetTypes fills when asked for one more than GetNumTypes.
    std::vector<SObjectTypeEntry> Types() const {
        IObjectFactory* factory = pDescriptor->Factory;
        const int count = factory->GetNumTypes();
        std::vector<SObjectTypeEntry> entries(static_cast<size_t>(count) + 1, {-1, nullptr, nullptr});
        factory->GetTypes(entries.data(), count + 1);
        EXPECT_EQ(entries.back().nTypeID, -1) << "GetTypes filled more entries than GetNumTypes counts";
        entries.pop_back();
        return entries;
    }

    CKavioServicesSlot oKavioServices;
    std::unique_ptr<SLoadedLibrary> pKavio;
    ISingleton* pRegistry = nullptr;
    std::vector<IRefCount*> vHeldBeforeLoading;
    CModuleFolder oFolder;
    std::string sLoadOutput;
    SModuleDescriptor* pDescriptor = nullptr;
};

// The loader offers no way to watch the registry's lookups. What it shows:
// while the module loaded, the registry it is bound to held no main storage and
// no manager, so no creator could have reached a file or a texture, and
// afterwards it holds the same objects, so none published one. The factory
// learns a class's run-time type only from the one object its creator makes
// at registration: a type beside every identifier shows each creator ran.
TEST_P(ModuleEntryTest, LoadingRunsEveryCreatorAndTouchesNoSingleton) {
    EXPECT_EQ(sLoadOutput, "New module \"" + std::string(GetParam().name) + "\" of version 0x100 loaded\n");
    // A live registry: Kavio's own services, but no main storage.
    EXPECT_NE(pRegistry->Get(SINGLETON_GLOBAL_VARS), nullptr);
    EXPECT_EQ(pRegistry->Get(SINGLETON_MAIN_STORAGE), nullptr);
    EXPECT_EQ(HeldObjects(pRegistry), vHeldBeforeLoading);
    const std::vector<SObjectTypeEntry> types = Types();
    ASSERT_FALSE(types.empty());
    for (const SObjectTypeEntry& entry : types)
        EXPECT_NE(entry.pTypeInfo, nullptr) << std::hex << entry.nTypeID;
}

TEST_P(ModuleEntryTest, DescriptorIsOneRecordOfTheModule) {
    const std::string path = oFolder.Windows(GetParam().fileName);
    const auto getDescriptor = reinterpret_cast<GetModuleDescriptorFunction>(
        GetProcAddress(GetModuleHandleA(path.c_str()), "GetModuleDescriptor"));
    ASSERT_NE(getDescriptor, nullptr);
    SModuleDescriptor* first = getDescriptor();
    EXPECT_EQ(getDescriptor(), first);
    EXPECT_EQ(first, pDescriptor);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Name, GetParam().name);
    EXPECT_EQ(first->ModuleID, GetParam().moduleID);
    EXPECT_EQ(first->Version, 0x100);
    EXPECT_NE(first->Factory, nullptr);
    EXPECT_EQ(first->Checker, nullptr);
}

// Each identifier once, with a type of its own and a creator whose objects
// the factory knows again by that identifier.
TEST_P(ModuleEntryTest, FactoryListsEachClassOnce) {
    IObjectFactory* factory = pDescriptor->Factory;
    std::set<int> ids;
    std::set<const std::type_info*> typeInfos;
    for (const SObjectTypeEntry& entry : Types()) {
        SCOPED_TRACE(::testing::Message() << std::hex << entry.nTypeID);
        EXPECT_TRUE(ids.insert(entry.nTypeID).second);
        EXPECT_TRUE(typeInfos.insert(entry.pTypeInfo).second);
        ASSERT_NE(entry.pfnCreator, nullptr);
        CRefPtr<IRefCount> made = entry.pfnCreator();
        ASSERT_NE(made.Get(), nullptr);
        EXPECT_EQ(factory->GetObjectTypeID(made), entry.nTypeID);
    }
    EXPECT_EQ(static_cast<int>(ids.size()), factory->GetNumTypes());
}

TEST_P(ModuleEntryTest, TypeIDOfAClassOfTheModuleAndOfAForeignObject) {
    IObjectFactory* factory = pDescriptor->Factory;
    CRefPtr<IRefCount> sample = factory->CreateObject(GetParam().sampleClassID);
    ASSERT_NE(sample.Get(), nullptr);
    EXPECT_EQ(factory->GetObjectTypeID(sample), GetParam().sampleClassID);
    CRefPtr<IRefCount> foreign = new CForeignObject;
    EXPECT_EQ(factory->GetObjectTypeID(foreign), -1);
}

INSTANTIATE_TEST_SUITE_P(Modules, ModuleEntryTest, ::testing::ValuesIn(MODULES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
