/*
 * Checks that the ANSI code page and the registry folder are settings of the process and not of
 * one copy of the platform layer. The fixture loads a module with its own copy and fetches the
 * functions that reach it; the tests then set a value on one side and read it on the other.
 */
#include <gtest/gtest.h>

#include "platform/win32/CodePage.h"
#include "platform/win32/Library.h"
#include "platform/win32/Registry.h"
#include "tests/support/TempFolder.h"

namespace {

// The test program and a module each carry a copy of the platform layer; a
// setting made through either copy must hold in both.
class ProcessSettingTest : public ::testing::Test {
protected:
    void SetUp() override {
        module = LoadLibraryA("settings_test_module.testdll");
        ASSERT_NE(module, nullptr);
        moduleACP = Export<UINT (*)()>("GetModuleACP");
        setModuleACP = Export<void (*)(UINT)>("SetModuleAnsiCodePage");
        readModuleDword = Export<DWORD (*)(LPCSTR)>("ReadModuleRegistryDword");
    }
    // Runs even when an assertion in SetUp failed, hence the check for null. The settings outlive
    // the test, so they are put back for the next one.
    void TearDown() override {
        SetAnsiCodePage(CP_ACP);
        SetRegistryFolder("");
        if (module != nullptr)
            FreeLibrary(module);
    }

    template <class Function>
    Function Export(const char* name) {
        // An ASSERT would not compile here, as it needs a function that returns void.
        auto function = reinterpret_cast<Function>(GetProcAddress(module, name));
        EXPECT_NE(function, nullptr) << name;
        return function;
    }

    // The three function pointers below point into this module and are good only until it is
    // freed.
    HMODULE module = nullptr;
    UINT (*moduleACP)() = nullptr;
    void (*setModuleACP)(UINT) = nullptr;
    DWORD (*readModuleDword)(LPCSTR) = nullptr;
};

TEST_F(ProcessSettingTest, AnsiCodePageIsOneForTheProcess) {
    EXPECT_EQ(moduleACP(), CP_UTF8);
    SetAnsiCodePage(1251);
    EXPECT_EQ(moduleACP(), 1251u);
    // Now the other way: set in the module, read in the program.
    setModuleACP(1252);
    EXPECT_EQ(GetACP(), 1252u);
    setModuleACP(CP_ACP);
    EXPECT_EQ(GetACP(), CP_UTF8);
    EXPECT_EQ(moduleACP(), CP_UTF8);
}

TEST_F(ProcessSettingTest, RegistryFolderIsOneForTheProcess) {
    CTempFolder folder;
    SetRegistryFolder(folder.Path().string());
    const DWORD value = 0x5E771E;
    ASSERT_EQ(RegSetValueExA(HKEY_CURRENT_USER, "ProcessSettingTest", 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&value), sizeof(value)),
              ERROR_SUCCESS);
    // Only the program's copy was told the folder, so the module can find the value only if it
    // shares that setting.
    EXPECT_EQ(readModuleDword("ProcessSettingTest"), value);
}

}  // namespace
