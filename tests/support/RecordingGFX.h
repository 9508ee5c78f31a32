#pragma once
// A graphics engine that draws nothing and keeps, in order, the calls of a
// window that draws straight with it: strings, render-state presets,
// textures set and rectangles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/NullModules.h"

class CRecordingGFX : public CNullGFX {
public:
    struct SString {
        std::wstring text;
        int x;
        int y;
        D3DCOLOR color;
    };
    // Each string's fields in turn, named by its place in the list.
    static void ExpectStrings(const std::vector<SString>& actual, const std::vector<SString>& expected) {
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(actual[i].text, expected[i].text);
            EXPECT_EQ(actual[i].x, expected[i].x);
            EXPECT_EQ(actual[i].y, expected[i].y);
            EXPECT_EQ(actual[i].color, expected[i].color);
        }
    }
    struct STexture {
        int stage;
        IGFXBaseTexture* texture;
    };
    struct SRects {
        std::vector<SDrawRect> rects;
        bool filled;
    };

    bool DrawStringW(const wchar_t* text, int x, int y, D3DCOLOR color) override {
        vStrings.push_back({text != nullptr ? text : L"", x, y, color});
        vCalls.emplace_back("DrawStringW");
        return true;
    }
    bool ApplyRenderStatePreset(int preset) override {
        vPresets.push_back(preset);
        vCalls.emplace_back("ApplyRenderStatePreset");
        return true;
    }
    bool SetTexture(int stage, IGFXBaseTexture* texture) override {
        vTextures.push_back({stage, texture});
        vCalls.emplace_back("SetTexture");
        return true;
    }
    bool DrawRects(const SDrawRect* rects, int count, bool filled) override {
        vRects.push_back({std::vector<SDrawRect>(rects, rects + count), filled});
        vCalls.emplace_back("DrawRects");
        return true;
    }

    std::vector<SString> vStrings;
    std::vector<int> vPresets;
    std::vector<STexture> vTextures;
    std::vector<SRects> vRects;
    // The names of the recorded calls, in order.
    std::vector<std::string> vCalls;
};
