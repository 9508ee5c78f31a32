// The graphics module's entry: the identifiers its factory leaves free, and
// the limits its checker derives from the video memory DirectDraw reports.
#include "gfx/ModuleChecker.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "platform/ddraw/DDraw.h"
#include "tests/support/GlobalVarText.h"
#include "tests/support/ProcessSettingSlot.h"

// The module's exported entry, declared here by hand so that the tests reach the factory and the
// checker through the descriptor.
DLL_EXPORT SModuleDescriptor* GetModuleDescriptor();

namespace {

constexpr DWORD MIB = 0x100000;
constexpr const char* LIMIT_VARS[] = {"GFX.Limit.Mode.SizeX", "GFX.Limit.Mode.SizeY", "GFX.Limit.Mode.BPP",
                                      "GFX.Limit.TextureQuality"};
// Put into the limits before a check. It is no value the checker produces, so finding it
// afterwards shows that the limit was left alone.
constexpr const char* EARLIER = "earlier";
constexpr const char* MISSING = "<missing>";

// The setting for a display with that much local and texture memory, half
// of it free, and no non-local memory.
std::string VideoMemory(DWORD local, DWORD texture) {
    // VideoMemory(4 * MIB, 0) gives "local=4194304/2097152 nonlocal=0/0 texture=0/0".
    return "local=" + std::to_string(local) + "/" + std::to_string(local / 2) +
           " nonlocal=0/0 texture=" + std::to_string(texture) + "/" + std::to_string(texture / 2);
}

// Lays the fields out as an array, which can be compared as a whole and is printed by value when a
// check fails.
std::array<DWORD, 6> Values(const SVideoMemoryInfo& info) {
    return {info.localTotal,   info.localFree,    info.nonLocalTotal,
            info.nonLocalFree, info.textureTotal, info.textureFree};
}

class ModuleCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        pVars = FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS);
        ASSERT_NE(pVars, nullptr);
        // The variables are shared by the whole test program, so limits left from elsewhere are
        // removed before and after each test.
        pVars->RemoveVarsByPrefix("GFX.Limit.");
    }
    void TearDown() override {
        // TearDown runs even when the assertion in SetUp failed, so the pointer may still be null
        // here.
        if (pVars != nullptr)
            pVars->RemoveVarsByPrefix("GFX.Limit.");
    }

    void SetLimits(const char* value) {
        for (const char* name : LIMIT_VARS)
            pVars->SetVar(name, value);
    }

    // The module's own checker, as the loader calls it.
    static void Check() { GetModuleDescriptor()->Checker->Check(); }

    IGlobalVars* pVars = nullptr;
    CProcessSettingSlot oMemory{DIRECTDRAW_VIDEO_MEMORY_SETTING};
};

TEST_F(ModuleCheckerTest, TheFactoryLeavesItsUnusedIdentifiersFree) {
    SModuleDescriptor* descriptor = GetModuleDescriptor();
    for (int id : {0x10030006, 0x10030007, 0x10030008})
        EXPECT_EQ(descriptor->Factory->CreateObject(id), nullptr) << std::hex << id;
    ASSERT_NE(descriptor->Checker, nullptr);
    EXPECT_EQ(descriptor->Checker->Reserved(), 0);
}

// Each step is tried at its bound and one byte above, since a limit changes only when the memory
// exceeds the bound. Local memory of exactly 4 MiB writes nothing, and 4194305 bytes give 800 by
// 600 at 16 bits; the next steps lie above 12, 24 and 32 MiB. Texture memory sets the quality on
// its own, "1" above 12 MiB and "2" above 32 MiB. The 33554433 in the last rows is 32 MiB plus one
// byte.
TEST_F(ModuleCheckerTest, LimitsFollowTheVideoMemory) {
    const struct {
        std::string setting;
        const char* sizeX;
        const char* sizeY;
        const char* bitsPerPixel;
        const char* textureQuality;
    } CASES[] = {
        {VideoMemory(0, 0), EARLIER, EARLIER, EARLIER, EARLIER},
        {VideoMemory(4 * MIB, 0), EARLIER, EARLIER, EARLIER, EARLIER},
        {VideoMemory(4 * MIB + 1, 0), "800", "600", "16", EARLIER},
        {VideoMemory(12 * MIB, 0), "800", "600", "16", EARLIER},
        {VideoMemory(12 * MIB + 1, 0), "1024", "768", "32", EARLIER},
        {VideoMemory(24 * MIB, 0), "1024", "768", "32", EARLIER},
        {VideoMemory(24 * MIB + 1, 0), "1600", "1200", "32", EARLIER},
        {VideoMemory(32 * MIB, 0), "1600", "1200", "32", EARLIER},
        {VideoMemory(32 * MIB + 1, 0), "1000000", "1000000", "32", EARLIER},
        {VideoMemory(0xFFFFFFFF, 0), "1000000", "1000000", "32", EARLIER},  // compared unsigned
        {VideoMemory(0, 12 * MIB), EARLIER, EARLIER, EARLIER, EARLIER},
        {VideoMemory(0, 12 * MIB + 1), EARLIER, EARLIER, EARLIER, "1"},
        {VideoMemory(0, 32 * MIB), EARLIER, EARLIER, EARLIER, "1"},
        {VideoMemory(0, 32 * MIB + 1), EARLIER, EARLIER, EARLIER, "2"},
        {VideoMemory(24 * MIB + 1, 0xFFFFFFFF), "1600", "1200", "32", "2"},
        // A kind the display does not report counts as 0.
        {"texture=33554433/0", EARLIER, EARLIER, EARLIER, "2"},
        {"local=33554433/0", "1000000", "1000000", "32", EARLIER},
    };
    for (const auto& test : CASES) {
        // Reset for every case, or a limit written by the case before would hide that this one
        // wrote nothing.
        SetLimits(EARLIER);
        oMemory.Set(test.setting);
        Check();
        EXPECT_EQ(GlobalVarText("GFX.Limit.Mode.SizeX"), test.sizeX) << test.setting;
        EXPECT_EQ(GlobalVarText("GFX.Limit.Mode.SizeY"), test.sizeY) << test.setting;
        EXPECT_EQ(GlobalVarText("GFX.Limit.Mode.BPP"), test.bitsPerPixel) << test.setting;
        EXPECT_EQ(GlobalVarText("GFX.Limit.TextureQuality"), test.textureQuality) << test.setting;
    }
}

TEST_F(ModuleCheckerTest, NothingIsWrittenWithoutDirectDraw) {
    // Unset, and a setting that cannot be read: no DirectDraw object either way.
    for (const char* setting : {"", "local=33554433"}) {
        oMemory.Set(setting);
        SVideoMemoryInfo info;
        // Filled with a pattern, so that a failed query can be seen to leave every field
        // untouched: each DWORD still reads 0xABABABAB.
        std::memset(&info, 0xAB, sizeof(info));
        EXPECT_FALSE(GetVideoMemoryInfo(info)) << setting;
        EXPECT_EQ(Values(info),
                  Values({0xABABABAB, 0xABABABAB, 0xABABABAB, 0xABABABAB, 0xABABABAB, 0xABABABAB}))
            << setting;
        // Two halves: first the missing variables must not be created, then existing ones must not
        // be overwritten.
        Check();
        for (const char* name : LIMIT_VARS)
            EXPECT_EQ(GlobalVarText(name), MISSING) << setting << ' ' << name;
        SetLimits(EARLIER);
        Check();
        for (const char* name : LIMIT_VARS)
            EXPECT_EQ(GlobalVarText(name), EARLIER) << setting << ' ' << name;
        // The next setting starts by expecting the variables to be missing.
        pVars->RemoveVarsByPrefix("GFX.Limit.");
    }
}

TEST_F(ModuleCheckerTest, EachKindOfMemoryIsQueriedOnItsOwn) {
    const struct {
        const char* setting;
        SVideoMemoryInfo expected;
    } CASES[] = {
        {"local=100/50 nonlocal=200/150 texture=300/250", {100, 50, 200, 150, 300, 250}},
        {"texture=300/250 local=100/50", {100, 50, 0, 0, 300, 250}},
        {"nonlocal=200/150", {0, 0, 200, 150, 0, 0}},
        {" ", {0, 0, 0, 0, 0, 0}},  // DirectDraw that reports no memory at all
    };
    // The pattern filled in below makes the zeros count: a kind that is not reported must be
    // written as 0, not skipped. The order of kinds in the setting does not matter.
    for (const auto& test : CASES) {
        oMemory.Set(test.setting);
        SVideoMemoryInfo info;
        std::memset(&info, 0xAB, sizeof(info));
        EXPECT_TRUE(GetVideoMemoryInfo(info)) << test.setting;
        EXPECT_EQ(Values(info), Values(test.expected)) << test.setting;
    }
}

}  // namespace
