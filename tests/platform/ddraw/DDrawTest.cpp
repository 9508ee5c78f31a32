// The DirectDraw stand-in: created only when the video memory setting says
// what the display has, answering each kind of memory on its own, and
// reachable as "ddraw.dll" once registered.
#include "platform/ddraw/DDraw.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/com/ComObjects.h"
#include "platform/com/Stream.h"
#include "platform/win32/Library.h"
#include "tests/support/ProcessSettingSlot.h"

namespace {

class DDrawTest : public ::testing::Test {
protected:
    // The object made with that setting; null, and a failure, when there is none.
    IDirectDraw7* Create(const char* setting) {
        oMemory.Set(setting);
        void* object = nullptr;
        EXPECT_EQ(DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr), DD_OK) << setting;
        return static_cast<IDirectDraw7*>(object);
    }

    CProcessSettingSlot oMemory{DIRECTDRAW_VIDEO_MEMORY_SETTING};
};

TEST_F(DDrawTest, CreationNeedsAReadableSetting) {
    const struct {
        const char* setting;
        HRESULT result;
    } CASES[] = {
        {"", DDERR_NODIRECTDRAWHW},
        {"local=16/8", DD_OK},
        {"local=16/8  nonlocal=4294967295/0\ttexture=0/0 ", DD_OK},
        {" ", DD_OK},
        {"local", DDERR_INVALIDPARAMS},
        {"local=16", DDERR_INVALIDPARAMS},
        {"local=16/", DDERR_INVALIDPARAMS},
        {"local=/8", DDERR_INVALIDPARAMS},
        {"local=0x10/8", DDERR_INVALIDPARAMS},
        {"local=-16/8", DDERR_INVALIDPARAMS},
        {"local=4294967296/0", DDERR_INVALIDPARAMS},
        {"local=8/16", DDERR_INVALIDPARAMS},  // more free than there is
        {"local=16/8 local=16/8", DDERR_INVALIDPARAMS},
        {"Local=16/8", DDERR_INVALIDPARAMS},
        {"agp=16/8", DDERR_INVALIDPARAMS},
        {"local=16/8,texture=16/8", DDERR_INVALIDPARAMS},
        {"local/16=8", DDERR_INVALIDPARAMS},
    };
    for (const auto& test : CASES) {
        oMemory.Set(test.setting);
        void* object = &oMemory;
        EXPECT_EQ(DirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr), test.result)
            << test.setting;
        EXPECT_EQ(object != nullptr, test.result == DD_OK) << test.setting;
        if (object != nullptr) {
            EXPECT_EQ(static_cast<IDirectDraw7*>(object)->Release(), 0u);
        }
    }
}

TEST_F(DDrawTest, CreationRefusesWhatItCannotGive) {
    IUnknown* outer = Create("local=16/8");
    ASSERT_NE(outer, nullptr);
    GUID driver = IID_IDirectDraw7;
    const struct {
        GUID* driver;
        const IID& iid;
        IUnknown* outer;
        HRESULT result;
    } CASES[] = {
        {nullptr, IID_IStream, nullptr, E_NOINTERFACE},
        {&driver, IID_IDirectDraw7, nullptr, DDERR_INVALIDDIRECTDRAWGUID},
        {nullptr, IID_IDirectDraw7, outer, CLASS_E_NOAGGREGATION},
    };
    for (const auto& test : CASES) {
        void* object = &oMemory;
        EXPECT_EQ(DirectDrawCreateEx(test.driver, &object, test.iid, test.outer), test.result);
        EXPECT_EQ(object, nullptr);
    }
    EXPECT_EQ(DirectDrawCreateEx(nullptr, nullptr, IID_IDirectDraw7, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(outer->Release(), 0u);
}

TEST_F(DDrawTest, TheObjectAnswersForItsTwoInterfaces) {
    IDirectDraw7* directDraw = Create("local=16/8");
    ASSERT_NE(directDraw, nullptr);
    void* asked = nullptr;
    ASSERT_EQ(directDraw->QueryInterface(IID_IUnknown, &asked), S_OK);
    EXPECT_EQ(asked, directDraw);
    EXPECT_EQ(directDraw->Release(), 1u);
    asked = &oMemory;
    EXPECT_EQ(directDraw->QueryInterface(IID_IStream, &asked), E_NOINTERFACE);
    EXPECT_EQ(asked, nullptr);
    EXPECT_EQ(directDraw->QueryInterface(IID_IDirectDraw7, nullptr), E_POINTER);
    EXPECT_EQ(directDraw->Release(), 0u);
}

TEST_F(DDrawTest, EachKindOfMemoryIsAnsweredOnItsOwn) {
    IDirectDraw7* directDraw = Create("texture=300/250 local=100/50");
    ASSERT_NE(directDraw, nullptr);
    const struct {
        DDSCAPS2 caps;
        HRESULT result;
        DWORD total;
        DWORD free;
    } CASES[] = {
        {{DDSCAPS_VIDEOMEMORY, 0, 0, 0}, DD_OK, 100, 50},
        {{DDSCAPS_TEXTURE, 0, 0, 0}, DD_OK, 300, 250},
        {{DDSCAPS_TEXTURE, 1, 2, 3}, DD_OK, 300, 250},
        {{DDSCAPS_NONLOCALVIDMEM, 0, 0, 0}, DDERR_INVALIDCAPS, 7, 7},  // not reported
        {{0, 0, 0, 0}, DDERR_INVALIDCAPS, 7, 7},
        {{DDSCAPS_VIDEOMEMORY | DDSCAPS_TEXTURE, 0, 0, 0}, DDERR_INVALIDCAPS, 7, 7},
    };
    for (auto test : CASES) {
        DWORD total = 7;
        DWORD free = 7;
        EXPECT_EQ(directDraw->GetAvailableVidMem(&test.caps, &total, &free), test.result) << test.caps.dwCaps;
        EXPECT_EQ(total, test.total) << test.caps.dwCaps;
        EXPECT_EQ(free, test.free) << test.caps.dwCaps;
    }
    DDSCAPS2 caps = {DDSCAPS_VIDEOMEMORY, 0, 0, 0};
    DWORD count = 0;
    EXPECT_EQ(directDraw->GetAvailableVidMem(nullptr, &count, &count), DDERR_INVALIDPARAMS);
    EXPECT_EQ(directDraw->GetAvailableVidMem(&caps, nullptr, &count), DDERR_INVALIDPARAMS);
    EXPECT_EQ(directDraw->GetAvailableVidMem(&caps, &count, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(directDraw->Release(), 0u);
}

TEST_F(DDrawTest, RegisteredAsTheSystemLibraryDDraw) {
    RegisterDirectDrawLibrary();
    RegisterDirectDrawLibrary();
    HMODULE library = LoadLibraryA("DDraw.DLL");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(GetProcAddress(library, "DirectDrawCreateEx"), reinterpret_cast<FARPROC>(&DirectDrawCreateEx));
    EXPECT_EQ(GetProcAddress(library, "DirectDrawCreate"), nullptr);
    EXPECT_TRUE(FreeLibrary(library));
}

}  // namespace
