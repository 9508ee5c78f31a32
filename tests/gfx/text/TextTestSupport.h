#pragma once
// Formatted texts over fixed metrics that tests can reckon by hand: a few
// letters of distinct A values, one kerning pair and a wide letter; a font
// and a text source over them that the structure saver can create again.

#include <cstdint>
#include <string>

#include "game/shell/IText.h"
#include "gfx/IGFXFont.h"
#include "kavio/IStructureSaver.h"
#include "tests/support/NullModules.h"

constexpr int CLASS_ID_TEST_TEXT_FONT = 0x7E570201;
constexpr int CLASS_ID_TEST_TEXT_SOURCE = 0x7E570202;

// 'a' advances 8 (A 1), 'b' 6 (A 3), 'W' 30 (A 2), ' ' 4 and every other
// code as 'a'; 'b' after 'a' kerns by -3. Height 12 with 2 between lines,
// average width 5, space width 4.
SFontMetrics TestTextMetrics();

// A font over TestTextMetrics, told apart from its saved copies by a tag.
class CTestTextFont : public CNullGFXFont {
public:
    explicit CTestTextFont(int32_t tag = 0) : nTag(tag) {}
    int32_t GetTag() const { return nTag; }
    int Serialize(IStructureSaver* saver) override;

    int GetLineSpacing() override { return oMetrics.header.height + oMetrics.header.extraLineSpacing; }
    const SFontMetrics* GetMetrics() override { return &oMetrics; }
    float GetTextWidthW(const wchar_t* text, int count) override;

private:
    int32_t nTag;
    SFontMetrics oMetrics = TestTextMetrics();
};

// A text source that counts how often its text is taken and its change flag
// cleared, and saves its text.
class CTestTextSource : public CTRefCount<IText> {
public:
    CTestTextSource() = default;
    explicit CTestTextSource(const wchar_t* text) { SetText(text); }
    int Serialize(IStructureSaver* saver) override;

    const wchar_t* GetText() override {
        ++nTaken;
        return sText.c_str();
    }
    int GetLength() override { return static_cast<int>(sText.size()); }
    void SetText(const wchar_t* text) override {
        sText = text != nullptr ? text : L"";
        bChanged = true;
    }
    bool IsChanged() override { return bChanged; }
    void ResetChanged() override {
        bChanged = false;
        ++nResets;
    }
    void SwapData(ISharedResource* /*other*/) override {}
    uint32_t GetRefCount() override { return GetRefCountWord(); }
    const char* GetSharedResourceName() override { return ""; }
    void SetSharedResourceName(const char* /*name*/) override {}
    bool Load(int /*flag*/) override { return true; }
    void Unload() override {}

    const std::wstring& Text() const { return sText; }
    int TimesTaken() const { return nTaken; }
    int Resets() const { return nResets; }

private:
    std::wstring sText;
    bool bChanged = false;
    int nTaken = 0;
    int nResets = 0;
};

// The two classes above in the common factory of the test program. Once per
// program.
void AddTextClasses();
