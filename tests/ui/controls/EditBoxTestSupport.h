#pragma once
// Edit boxes for the edit box tests: a box whose fields a test reads and
// sets, placed on the screen with a fixed-width text object per state
// (8 points a character, lines 16 high), reporting to a recording parent.

#include <string>
#include <vector>

#include "tests/ui/window/ContainerTestSupport.h"
#include "ui/IUIEditBox.h"
#include "ui/bridges/EditBoxBridge.h"

class CTestEditBox : public CUIEditBoxBridge {
public:
    using CUIEditBox::bBoundFlag;
    using CUIEditBox::bFileNameSymbols;
    using CUIEditBox::bFocus;
    using CUIEditBox::bGameSpySymbols;
    using CUIEditBox::bLocalPlayerName;
    using CUIEditBox::bNumericMode;
    using CUIEditBox::bShowCursor;
    using CUIEditBox::bTextScroll;
    using CUIEditBox::nCurrentState;
    using CUIEditBox::nFirstVisible;
    using CUIEditBox::nLastAnim;
    using CUIEditBox::nMaxLength;
    using CUIEditBox::nSelAnchor;
    using CUIEditBox::nSelColor;
    using CUIEditBox::nTextAlign;
    using CUIEditBox::nTextColor;
    using CUIEditBox::nVisibleFlag;
    using CUIEditBox::oBoundRect;
    using CUIEditBox::oTextPos;
    using CUIEditBox::vStates;

    // The text in the current state's text object: what the box shows.
    std::wstring Shown() {
        IText* text = vStates[static_cast<size_t>(nCurrentState)].text->GetText();
        return text != nullptr ? text->GetText() : L"<none>";
    }
    // At `rect` of an 800 x 600 screen.
    void Place(const CTRect<float>& rect) {
        const CTRect<float> screen = {0, 0, 800, 600};
        const CVec2 position = {rect.x1, rect.y1};
        const CVec2 size = {rect.x2 - rect.x1, rect.y2 - rect.y1};
        SetPlacement(&position, &size);
        Reposition(&screen);
    }
    std::vector<int> Selection() {
        int begin = 0;
        int end = 0;
        GetSelection(&begin, &end);
        return {begin, end};
    }
};

class CEditBoxFixture : public CWindowFixture {
protected:
    static constexpr int BOX_ID = 11;

    CEditBoxFixture() { AddUIModuleClasses(); }

    // A box held by the test at `rect` of an 800 x 600 screen. With the
    // text at the left edge, (width - 2) / 8 characters fit.
    CTestEditBox* NewBox(const CTRect<float>& rect = {0, 0, 802, 20}, int states = 1) {
        auto* box = new CTestEditBox;
        vHeld.emplace_back(box);
        box->vStates.resize(static_cast<size_t>(states));
        box->SetElementID(BOX_ID);
        box->SetParent(pParent);
        box->Place(rect);
        box->PrepareTextObjects();
        return box;
    }
    // The codes the parent received since the last call.
    std::vector<int32_t> Codes() {
        std::vector<int32_t> codes;
        for (const SUIMessage& message : pParent->vMessages)
            codes.push_back(message.code);
        pParent->vMessages.clear();
        return codes;
    }

    CRefPtr<CRecordingUIContainer> pParent = new CRecordingUIContainer;
    std::vector<COwnerPtr<IUIElement>> vHeld;
};
