#include "game/shell/modules/ModuleLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"
#include "kavio/ISaveLoadSystem.h"
#include "platform/win32/Library.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Registry.h"
#include "tests/game/shell/modules/LoaderTestIDs.h"
#include "tests/game/shell/modules/ModuleFolder.h"
#include "tests/support/DebugOutputCapture.h"
#include "tests/support/KavioServicesSlot.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestInChild.h"
#include "tests/support/WorkingFolder.h"

namespace {

using GetCheckCountFunction = int (*)();

// Loaded modules, whatever a failed assertion left, go with the test. The
// registry that unloading clears is this program's own, which its other tests
// go on using: Kavio's services come back into it after the test.
class ModuleLoaderTest : public ::testing::Test {
protected:
    void TearDown() override {
        const CDebugOutputCapture quiet;
        UnloadModules();
    }

private:
    CKavioServicesSlot oKavioServices;
};

bool IsLoaded(const std::string& path) { return GetModuleHandleA(path.c_str()) != nullptr; }

TEST_F(ModuleLoaderTest, FolderOfTheProgramAndKavioLoadsKavio) {
    CModuleFolder folder;
    folder.Add("kavio.dll", "kavio.dll");
    const CDebugOutputCapture output;
    EXPECT_EQ(LoadModules(folder.Windows()), 1);
    EXPECT_EQ(output.Text(), "New module \"Kavio\" of version 0x100 loaded\n");
    ASSERT_NE(FindModule(0x100B0001), nullptr);
    EXPECT_STREQ(FindModule(0x100B0001)->Name, "Kavio");
    EXPECT_EQ(GetModulePath(FindModule(0x100B0001)), folder.Windows("kavio.dll"));
}

TEST_F(ModuleLoaderTest, RefusedLibrariesAreUnloadedWithTheirLine) {
    CModuleFolder folder;
    folder.Add("LoaderTestNoExport.testdll", "noexport.dll");
    folder.Add("LoaderTestNoFactory.testdll", "nofactory.dll");
    folder.Write("broken.dll", "not a library\n");
    folder.Add("LoaderTestModule.testdll", "good.testdll");  // not a *.dll
    const CDebugOutputCapture output;
    EXPECT_EQ(LoadModules(folder.Windows() + "\\"), 0);
    const std::string noExport = folder.Windows("noexport.dll");
    const std::string noFactory = folder.Windows("nofactory.dll");
    EXPECT_NE(output.Text().find("Module \"" + noExport + "\" have no GetModuleDescriptor() function\n"),
              std::string::npos);
    EXPECT_NE(output.Text().find("Module \"" + noFactory + "\" hasn't a module descriptor or object factory"),
              std::string::npos);
    // A library that does not load is skipped silently.
    EXPECT_EQ(output.Text().find("broken.dll"), std::string::npos);
    EXPECT_FALSE(IsLoaded(noExport));
    EXPECT_FALSE(IsLoaded(noFactory));
    EXPECT_EQ(GetFirstModule(), nullptr);
}

// Both modules of one identifier are kept and both factories merged: the
// later one's creator wins, FindModule keeps the first. The finder's order is
// the file system's, so the test reads which came first from the list. The
// merged creators stay in this program's common factory once their modules
// are gone, so the test runs in a process of its own.
TEST_F(ModuleLoaderTest, TwoModulesOfOneIdentifier) {
    RunTestPartInChild([] {
        CModuleFolder folder;
        folder.Add("LoaderTestModule.testdll", "good.dll");
        folder.Add("LoaderTestTwin.testdll", "twin.dll");
        const CDebugOutputCapture output;
        ASSERT_EQ(LoadModules(folder.Windows()), 2);
        SModuleDescriptor* first = GetFirstModule();
        SModuleDescriptor* second = GetNextModule();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(GetNextModule(), nullptr);
        EXPECT_EQ(GetModuleByIndex(0), first);
        EXPECT_EQ(GetModuleByIndex(1), second);
        EXPECT_EQ(GetModuleByIndex(2), nullptr);
        EXPECT_EQ(GetModuleByIndex(-1), nullptr);
        EXPECT_EQ(FindModule(LOADER_TEST_MODULE_ID), first);
        EXPECT_EQ(FindModule(0x7E57FFFF), nullptr);
        EXPECT_EQ(output.Text(), std::string("New module \"") + first->Name + "\" of version 0x100 loaded\n" +
                                     "New module \"" + second->Name + "\" of version 0x100 loaded\n");

        const std::string goodPath = folder.Windows("good.dll");
        HMODULE good = GetModuleHandleA(goodPath.c_str());
        ASSERT_NE(good, nullptr);
        const auto getCheckCount =
            reinterpret_cast<GetCheckCountFunction>(GetProcAddress(good, "GetCheckCount"));
        ASSERT_NE(getCheckCount, nullptr);
        EXPECT_EQ(getCheckCount(), 0);
        AddModuleFactories();
        EXPECT_EQ(getCheckCount(), 1);

        IObjectFactory* common = GetKavioBinding().pSLS->GetFactory();
        ASSERT_NE(common, nullptr);
        CRefPtr<IRefCount> object = common->CreateObject(LOADER_TEST_OBJECT_ID);
        ASSERT_NE(object.Get(), nullptr);
        EXPECT_EQ(second->Factory->GetObjectTypeID(object), LOADER_TEST_OBJECT_ID);
        EXPECT_EQ(first->Factory->GetObjectTypeID(object), -1);
        EXPECT_EQ(common->GetObjectTypeID(object), LOADER_TEST_OBJECT_ID);
        object.Reset();

        const bool goodFirst = std::string(first->Name) == "Loader test";
        EXPECT_EQ(GetModulePath(goodFirst ? first : second), goodPath);
        EXPECT_EQ(GetModulePath(goodFirst ? second : first), folder.Windows("twin.dll"));
        EXPECT_EQ(GetModulePath(nullptr), "");
    });
}

TEST_F(ModuleLoaderTest, UnloadingReleasesTheRegistryThenEveryModule) {
    CModuleFolder folder;
    folder.Add("LoaderTestModule.testdll", "good.dll");
    folder.Add("LoaderTestTwin.testdll", "twin.dll");
    ASSERT_EQ(LoadModules(folder.Windows()), 2);
    const std::string firstName = GetModuleByIndex(0)->Name;
    const std::string secondName = GetModuleByIndex(1)->Name;
    ISingleton* registry = GetKavioBinding().pSingleton;
    ASSERT_NE(registry, nullptr);
    registry->Register(0x7E570110, GetModuleByIndex(0)->Factory->CreateObject(LOADER_TEST_OBJECT_ID));

    const CDebugOutputCapture output;
    UnloadModules();
    EXPECT_EQ(registry->Get(0x7E570110), nullptr);
    EXPECT_EQ(output.Text(), "Unloading module \"" + firstName + "\" of version 0x100\n" +
                                 "Unloading module \"" + secondName + "\" of version 0x100\n");
    EXPECT_EQ(GetNumModules(), 0);
    EXPECT_EQ(GetFirstModule(), nullptr);
    EXPECT_FALSE(IsLoaded(folder.Windows("good.dll")));
    EXPECT_FALSE(IsLoaded(folder.Windows("twin.dll")));

    {
        const CDebugOutputCapture again;
        UnloadModules();
        EXPECT_EQ(again.Text(), "");
    }
    // The list fills again.
    EXPECT_EQ(LoadModules(folder.Windows()), 2);
}

// The program's own start: the install folder is the build's bin folder,
// which holds the deliverables and the outside modules' stand-ins, and the
// test modules under another suffix. It merges creators too, so it runs in a
// process of its own as the test above does.
TEST_F(ModuleLoaderTest, InstalledModulesAreLoadedAndMerged) {
    RunTestPartInChild([] {
        const CTempFolder registryFolder;
        SetRegistryFolder(registryFolder.Path().string());
        const CTempFolder elsewhere;
        const CWorkingFolder working(elsewhere.Path());
        const CDebugOutputCapture quiet;
        LoadInstalledModules();
        SetRegistryFolder("");
        EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(GetProgramFolder()));
        for (int moduleID : {0x100B0001, 0x10000000, 0x10030001, 0x10020001, 0x10090001, 0x10040001,
                             0x10060001, 0x10070001, 0x100D0001, 0x100E0001, 0x100F0001})
            EXPECT_NE(FindModule(moduleID), nullptr) << std::hex << moduleID;
        EXPECT_EQ(FindModule(LOADER_TEST_MODULE_ID), nullptr);

        IObjectFactory* common = GetKavioBinding().pSLS->GetFactory();
        ASSERT_NE(common, nullptr);
        for (int id : {0x10040001, 0x10060001, 0x10060002, 0x10060003, 0x10060004, 0x1006000F, 0x10070002,
                       0x100D0002, 0x100E008A, 0x100E00CE, 0x100E00EC, 0x100F0002, 0x100F0019}) {
            CRefPtr<IRefCount> object = common->CreateObject(id);
            ASSERT_NE(object.Get(), nullptr) << std::hex << id;
            EXPECT_EQ(common->GetObjectTypeID(object), id) << std::hex << id;
        }
    });
}

}  // namespace
