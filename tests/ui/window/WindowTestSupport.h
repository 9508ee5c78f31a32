#pragma once
// The managers a window's states take their resources from, with a few
// known textures, masks and texts, and the fake classes in the common
// factory so that saved states come back; and what the windows' tests
// share: the screen they place windows on, colour words, an input module
// that notes what is posted to it, and the edges of what they compare.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kavio/IGlobalVars.h"
#include "outside/screens/IUIVisitor.h"
#include "tests/support/NullModules.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/support/UIFakes.h"
#include "ui/manipulators/Manipulator.h"
#include "ui/window/ElementClasses.h"
#include "ui/window/UISubRect.h"

// The screen the tests place windows on.
constexpr CTRect<float> SCREEN = {0, 0, 800, 600};

// Opaque colours, and the specular colour of every quad the windows draw.
constexpr DWORD WHITE = 0xFFFFFFFF;
constexpr DWORD RED = 0xFFFF0000;
constexpr DWORD GREEN = 0xFF00FF00;
constexpr DWORD BLUE = 0xFF0000FF;
constexpr DWORD SPECULAR = 0xFF000000;

inline std::vector<float> Edges(const CTRect<float>& rect) { return {rect.x1, rect.y1, rect.x2, rect.y2}; }

inline std::vector<float> Corners(const SDrawRect& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// "WindowPos" and "WindowSize" as four numbers.
inline std::vector<float> Placement(IUIElement* window) {
    CVec2 position = {};
    CVec2 size = {};
    window->GetPlacement(&position, &size, nullptr);
    return {position.x, position.y, size.x, size.y};
}

inline CTRect<float> ScreenRect(IUIElement* window) {
    CTRect<float> rect = {};
    window->GetPlacement(nullptr, nullptr, &rect);
    return rect;
}

// Wide text as the saved forms hold it: two bytes a character, low first.
inline Bytes Utf16(const std::wstring& text) {
    Bytes bytes;
    for (wchar_t character : text) {
        bytes.push_back(static_cast<uint8_t>(character));
        bytes.push_back(static_cast<uint8_t>(character >> 8));
    }
    return bytes;
}

// An input module that notes what is posted to it, as {code, parameter}.
class CRecordingInput : public CNullInput {
public:
    void PostMessage(int code, int param) override { vPosted.emplace_back(code, param); }

    std::vector<std::pair<int, int>> vPosted;
};

// A manipulator that a window or a state may hold; copies never take it.
class CFakeManipulator : public CManipulator {
public:
    CFakeManipulator() : CManipulator("FakeWindow") {}
};

class CWindowFixture : public ::testing::Test {
protected:
    CWindowFixture() {
        pFactory = AddUIFakeClasses();
        AddTexture("ui\\window", "textures\\ui\\window.dds", 128, 64);
        AddTexture("ui\\tiles", "tiles", 64, 16);
        AddTexture("ui\\empty", "textures\\ui\\empty.dds", 0, 16);
        pMask = oManagers.pMasks->oNames.Add("ui\\mask", "masks\\ui\\mask.tga");
        pMask->vBytes = {0, 1, 0, 1};
        pMask->nWidth = 2;
        pMask->nHeight = 2;
    }

    CFakeTexture* AddTexture(const char* name, const char* fileName, int width, int height) {
        CFakeTexture* texture = oManagers.pTextures->oNames.Add(name, fileName);
        texture->nWidth = width;
        texture->nHeight = height;
        return texture;
    }
    IGFXTexture* Texture(const char* name) { return oManagers.pTextures->GetTexture(name); }
    // The bytes of a saved game that holds the object in chunk 1.
    Bytes SavedObject(IRefCount* object) {
        return SavedInChunkOne([&](IStructureSaver* saver) { saver->StoreObject(object); }, pFactory);
    }
    // The window that those bytes hold, kept alive in `held`; null when none.
    IUIElement* LoadedWindow(const Bytes& bytes, std::vector<COwnerPtr<IUIElement>>& held) {
        CRefPtr<IStructureSaver> reader = Open(bytes, pFactory);
        if (!reader->StartChunk(1))
            return nullptr;
        IUIElement* window = AsUIElement(reader->LoadObject());
        reader->FinishChunk();
        if (window != nullptr)
            held.emplace_back(window);
        return window;
    }

    SUIFakeManagers oManagers;
    IObjectFactory* pFactory = nullptr;
    CFakeMask* pMask = nullptr;
};

inline void ExpectSubRect(const SUISubRect& actual, const SUISubRect& expected) {
    EXPECT_FLOAT_EQ(actual.x1, expected.x1);
    EXPECT_FLOAT_EQ(actual.y1, expected.y1);
    EXPECT_FLOAT_EQ(actual.x2, expected.x2);
    EXPECT_FLOAT_EQ(actual.y2, expected.y2);
    EXPECT_FLOAT_EQ(actual.u1, expected.u1);
    EXPECT_FLOAT_EQ(actual.v1, expected.v1);
    EXPECT_FLOAT_EQ(actual.u2, expected.u2);
    EXPECT_FLOAT_EQ(actual.v2, expected.v2);
}

// A global variable set for the life of the object, then removed.
class CGlobalVarSlot {
public:
    CGlobalVarSlot(const char* name, const char* value) : sName(name) {
        FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)->SetVar(name, value);
    }
    ~CGlobalVarSlot() { FindSingleton<IGlobalVars>(SINGLETON_GLOBAL_VARS)->RemoveVar(sName.c_str()); }
    CGlobalVarSlot(const CGlobalVarSlot&) = delete;
    CGlobalVarSlot& operator=(const CGlobalVarSlot&) = delete;

private:
    std::string sName;
};

// Keeps everything a window hands over, in order.
class CRecordingVisitor : public IUIVisitor {
public:
    struct SRects {
        IGFXTexture* texture;
        int mode;
        std::vector<SDrawRect> rects;
    };
    struct SText {
        IGFXText* text;
        CTRect<float> rect;
        int offset;
        DWORD colour;
        int flags;
    };

    void DrawRects(IGFXTexture* texture, int mode, const SDrawRect* rects, int count) override {
        vRects.push_back({texture, mode, std::vector<SDrawRect>(rects, rects + count)});
    }
    void DrawText(IGFXText* text, const CTRect<float>* rect, int offset, DWORD colour, int flags) override {
        vTexts.push_back({text, *rect, offset, colour, flags});
    }
    void DrawLater(IUIElement* element) override { vLater.push_back(element); }

    std::vector<SRects> vRects;
    std::vector<SText> vTexts;
    std::vector<IUIElement*> vLater;
};
