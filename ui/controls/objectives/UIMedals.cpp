// The medals grid's content: making it anew from the game database when
// shown, the medals' presses, and drawing the captions clipped.

#include "ui/controls/objectives/UIMedals.h"

#include <algorithm>

#include "base/KavioBinding.h"
#include "game/database/gamestats/MedalStats.h"
#include "game/shell/IText.h"
#include "game/shell/ITextManager.h"
#include "gfx/IGFXText.h"
#include "gfx/IGFXTexture.h"
#include "gfx/ITextureManager.h"
#include "outside/screens/IUIVisitor.h"
#include "ui/IUISlider.h"
#include "ui/IUIStatic.h"
#include "ui/controls/objectives/GameStatsRecords.h"
#include "ui/window/ElementClasses.h"
#include "ui/window/SaturatedInt.h"

namespace {

// How a caption's text goes to the visitor: no colour of its own, left-aligned.
constexpr DWORD CAPTION_COLOR = 0;
constexpr int CAPTION_FLAGS = 1;

// The lower bound matters as much as the odd number: the scroll bar's identifier 1 is odd too, and
// must not be drawn as a caption.
bool IsCaptionID(int id) { return id >= CUIMedals::FIRST_MEDAL_ID && id % 2 == 1; }

}  // namespace

// The order is fixed: the old content goes first, then the medals are added at the origin, LayOut
// gives them their unscrolled places and the bar its range, and ShowScrolledMedals shows or hides
// them from those places. The last two steps run even when a lookup failed, so that an empty grid
// also gets a scroll range, of 0.
void CUIMedals::ShowWindow(int visibleFlag) {
    CSimpleWindow::ShowWindow(visibleFlag);
    if (visibleFlag == VISIBLE_HIDDEN)
        return;
    EmptyGrid();
    const SMedalStats* medal = FindMedalStats(MEDAL_NAME);
    auto* texts = FindSingleton<ITextManager>(SINGLETON_TEXT_MANAGER);
    auto* textures = FindSingleton<ITextureManager>(SINGLETON_TEXTURE_MANAGER);
    if (medal != nullptr && texts != nullptr && textures != nullptr) {
        const CRefPtr<IText> text = texts->GetText(medal->HeaderText.c_str());
        const CRefPtr<IGFXTexture> texture = textures->GetTexture(medal->Texture.c_str());
        const SFloatRect& image = medal->ImageRect;
        if (text && texture) {
            for (int i = 0; i < MEDALS_SHOWN; ++i)
                AddMedal(texture, {image.x1, image.y1, image.x2, image.y2}, text->GetText());
        }
    }
    LayOut();
    ShowScrolledMedals();
}

void CUIMedals::EmptyGrid() {
    // Owned across the emptying, so that the bar is never left unowned.
    const COwnerPtr<IUIElement> bar = pScrollBar.Get();
    // This takes the scroll bar out with the medals, so it is added again and becomes the first
    // child, ahead of the new pictures and captions.
    RemoveAllChildren();
    if (bar)
        AddChild(bar);
    nMedalCount = 0;
    nColumnStart = SaturatedInt(static_cast<double>(nHSubSpace) + nLeftRightSpace);
    nRowGap = nVSubSpace;
    vTextureRects.clear();
    if (pScrollBar)
        pScrollBar->SetPosition(0);
}

void CUIMedals::AddMedal(IGFXTexture* texture, const CTRect<float>& imageRect, const wchar_t* text) {
    const CRefPtr<IUIElement> picture = CreateUIElement(CLASS_ID_UI_STATIC);
    const CRefPtr<IUIElement> caption = CreateUIElement(CLASS_ID_UI_STATIC);
    auto* pictureWindow = dynamic_cast<CSimpleWindow*>(picture.Get());
    auto* captionWindow = dynamic_cast<CSimpleWindow*>(caption.Get());
    // Both windows are checked before either is added, so a picture never goes in without its
    // caption and the identifiers stay in pairs.
    if (pictureWindow == nullptr || captionWindow == nullptr)
        return;
    // With three medals already present the picture gets 16 and the caption 17; ProcessMessage
    // turns either back into index 3.
    const int pictureID = FIRST_MEDAL_ID + 2 * nMedalCount;
    const CVec2 origin = {0, 0};

    const CTRect<float> textureRect = {0, 0, imageRect.x2, imageRect.y2};
    pictureWindow->SetBackground(true);
    pictureWindow->SetLook(texture, {0, 0, imageRect.x1, imageRect.y1, textureRect.x1, textureRect.y1,
                                     textureRect.x2, textureRect.y2});
    const CVec2 pictureSize = {imageRect.x1, imageRect.y1};
    picture->SetPlacement(&origin, &pictureSize);
    picture->SetElementID(pictureID);
    AddChild(picture);

    captionWindow->PrepareTextObjects();
    caption->SetStateText(0, text);
    // The caption is as large as its text and stays 0 by 0 without a text layout; LayOut centres
    // it by this width.
    CVec2 captionSize = {0, 0};
    if (IGFXText* layout = captionWindow->GetTextLayout(0))
        captionSize = {layout->GetTextWidth(-1), static_cast<float>(std::max(layout->GetLineHeight(), 0))};
    caption->SetPlacement(&origin, &captionSize);
    caption->SetElementID(pictureID + 1);
    AddChild(caption);

    // One rectangle for each counted medal, at the medal's own index: ShowScrolledMedals starts
    // every cut from this uncut copy.
    vTextureRects.push_back(textureRect);
    ++nMedalCount;
}

int CUIMedals::ProcessMessage(SUIMessage* message) {
    if (message == nullptr)
        return CMultipleWindow::ProcessMessage(message);
    switch (message->code) {
        case UI_NOTIFY_POSITION_CHANGED:
            ShowScrolledMedals();
            return 1;
        case UI_NOTIFY_PUSHED:
            // A press from a lower identifier, such as the scroll bar's, is taken as handled
            // without telling the parent.
            if (message->param1 >= FIRST_MEDAL_ID) {
                SUIMessage chosen = {UI_MEDAL_CHOSEN_MESSAGE, (message->param1 - FIRST_MEDAL_ID) / 2, 0};
                // The reference keeps the parent alive while it handles the choice; without a
                // parent the press is dropped.
                if (const CRefPtr<IUIContainer> parent = pParent)
                    parent->ProcessMessage(&chosen);
            }
            return 1;
        default:
            return CMultipleWindow::ProcessMessage(message);
    }
}

void CUIMedals::Visit(IUIVisitor* visitor) {
    if (visitor == nullptr || nVisibleFlag == VISIBLE_HIDDEN)
        return;
    // The plain window's visit, not the container's, because the loop below visits the children
    // itself to clip the captions.
    CSimpleWindow::Visit(visitor);
    // A copy that holds references, last child first, so the loop does not depend on the child
    // list staying unchanged during the visits.
    const std::vector<CRefPtr<IUIElement>> children(vChildren.rbegin(), vChildren.rend());
    const float top = oScreenRect.y1;
    for (const CRefPtr<IUIElement>& child : children) {
        if (!child->IsVisible())
            continue;
        auto* window = dynamic_cast<CSimpleWindow*>(child.Get());
        if (!IsCaptionID(child->GetElementID()) || window == nullptr) {
            child->Visit(visitor);
            continue;
        }
        IGFXText* layout = window->GetTextLayout(window->GetCurrentState());
        if (layout == nullptr)
            continue;
        CTRect<float> caption = {};
        child->GetPlacement(nullptr, nullptr, &caption);
        // Sideways the caption's own width limits the text, up and down the margins do: a control
        // from 100 to 300 with a margin of 4 lets text show from 104 to 296.
        const CTRect<float> clip = {caption.x1, top + static_cast<float>(nLeftRightSpace), caption.x2,
                                    oScreenRect.y2 - static_cast<float>(nLeftRightSpace)};
        visitor->DrawText(layout, &clip, SaturatedInt(static_cast<double>(caption.y1) - top), CAPTION_COLOR,
                          CAPTION_FLAGS);
    }
}
