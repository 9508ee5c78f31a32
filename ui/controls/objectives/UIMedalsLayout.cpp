// The medals grid's layout: rows of pictures with their captions centred
// below, the scroll range over them, and what shows at the scroll bar's
// position, pictures cut at the margins.

#include <algorithm>

#include "gfx/IGFXTexture.h"
#include "ui/controls/objectives/UIMedals.h"
#include "ui/window/SaturatedInt.h"

namespace {

// ShowScrolledMedals subtracts the bar's position from the children's y as it stands, so both
// steps are distances in the layout's own units.
constexpr int SCROLL_STEP = 1;
constexpr int SCROLL_BUTTON_STEP = 20;

struct SPlacement {
    CVec2 position;
    CVec2 size;
};

SPlacement PlacementOf(IUIElement* window) {
    SPlacement placement = {};
    window->GetPlacement(&placement.position, &placement.size, nullptr);
    return placement;
}

// The window at `position` inside the control's rectangle `control`.
void PlaceChild(IUIElement* window, const CTRect<float>& control, const CVec2& position) {
    window->SetPlacement(&position, nullptr);
    // The screen rectangle is worked out here from the new position and the unchanged size, so
    // that it agrees with the placement at once.
    if (auto* placed = dynamic_cast<CSimpleWindow*>(window)) {
        CVec2 size = {};
        window->GetPlacement(nullptr, &size, nullptr);
        const float left = control.x1 + position.x;
        const float top = control.y1 + position.y;
        placed->SetScreenRect({left, top, left + size.x, top + size.y});
    }
}

}  // namespace

// Fills rows from left to right, keeping x and y relative to the control. A medal whose picture or
// caption is missing takes no space. The sizes must be final before this runs, since wrapping,
// centring and the scroll range all come from them.
void CUIMedals::LayOut() {
    const CTRect<float> control = oScreenRect;
    const int columnStart = SaturatedInt(static_cast<double>(nLeftRightSpace) + nHSubSpace);
    int x = columnStart;
    int y = nLeftRightSpace;
    int rowBottom = 0;
    for (int i = 0; i < nMedalCount; ++i) {
        const CRefPtr<IUIElement> picture = GetChild(FIRST_MEDAL_ID + 2 * i);
        const CRefPtr<IUIElement> caption = GetChild(FIRST_MEDAL_ID + 2 * i + 1);
        if (!picture || !caption)
            continue;
        const CVec2 pictureSize = PlacementOf(picture).size;
        // The column start is counted once more as room on the right. In a control 200 wide at x
        // 0, with a column start of 14, a gap of 10 and pictures 50 wide, x runs 14, 74, 134; the
        // last gives 14 + 134 + 50 = 198 and fits, while 194 gives 258 and wraps.
        if (static_cast<double>(columnStart) + x + control.x1 + pictureSize.x > control.x2) {
            x = columnStart;
            y = SaturatedInt(static_cast<double>(rowBottom) + nVSubSpace);
            rowBottom = 0;
        }
        const CVec2 picturePosition = {static_cast<float>(x), static_cast<float>(y)};
        PlaceChild(picture, control, picturePosition);

        const CVec2 captionSize = PlacementOf(caption).size;
        // Negative when the caption is wider than its picture, so that it sticks out equally on
        // both sides: 70 under 50 gives -10.
        const float indent = (pictureSize.x - captionSize.x) / 2;
        const CVec2 captionPosition = {picturePosition.x + indent,
                                       picturePosition.y + pictureSize.y + static_cast<float>(nVTextSpace)};
        PlaceChild(caption, control, captionPosition);
        // The lowest caption of the row decides where the next row starts: y 4, a picture 60 high,
        // a text space of 5 and a caption 12 high end at 81, and a row gap of 10 puts the next row
        // at 91.
        rowBottom = std::max(rowBottom, SaturatedInt(static_cast<double>(captionPosition.y) + captionSize.y));

        x = SaturatedInt(static_cast<double>(x) + pictureSize.x + nHSubSpace);
    }
    if (pScrollBar) {
        // The range ends where the last row meets the bottom margin: a row bottom of 391 in a
        // height of 200 with margin 4 gives 195, and 391 - 195 is 196, the margin's edge. Content
        // that fits gives a negative value, raised to 0 below.
        const double hidden = static_cast<double>(rowBottom) - (control.y2 - control.y1) + nLeftRightSpace;
        pScrollBar->SetMin(0);
        pScrollBar->SetMax(std::max(0, SaturatedInt(hidden)));
        pScrollBar->SetStep(SCROLL_STEP);
        pScrollBar->SetButtonStep(SCROLL_BUTTON_STEP);
    }
}

// Works from the stored unscrolled placements and uncut texture rectangles each time, so repeated
// calls do not add up their shifts or cuts. Without a scroll bar the shift is 0.
void CUIMedals::ShowScrolledMedals() {
    const float shift = pScrollBar ? -static_cast<float>(pScrollBar->GetPosition()) : 0.0f;
    const CTRect<float> control = oScreenRect;
    const auto margin = static_cast<float>(nLeftRightSpace);
    const float height = control.y2 - control.y1;
    const float topLimit = control.y1 + margin;
    const float bottomLimit = control.y2 - margin;
    // Outside the margins at this scroll position.
    const auto isOut = [&](const SPlacement& placement) {
        const float top = shift + placement.position.y;
        // Merely touching a margin counts as outside, so no picture is left with a strip of zero
        // height.
        return top + placement.size.y <= margin || height - margin <= top;
    };
    const int count = std::min(nMedalCount, static_cast<int>(vTextureRects.size()));
    for (int i = 0; i < count; ++i) {
        if (const CRefPtr<IUIElement> picture = GetChild(FIRST_MEDAL_ID + 2 * i)) {
            const SPlacement placement = PlacementOf(picture);
            if (isOut(placement)) {
                picture->ShowWindow(VISIBLE_HIDDEN);
            } else {
                picture->ShowWindow(VISIBLE_SHOWN);
                float top = control.y1 + placement.position.y + shift;
                float bottom = top + placement.size.y;
                CTRect<float> textureRect = vTextureRects[static_cast<size_t>(i)];
                IGFXTexture* texture = picture->GetTexture();
                // A picture without texels has nothing to cut.
                const int texels = texture != nullptr ? texture->GetHeight(0) : 0;
                if (texels > 0 && top < topLimit) {
                    // One point on screen is taken as one texel: a picture starting 14 points
                    // above the limit, with a texture 64 texels high, loses 14 / 64 = 0.21875 from
                    // the top of its rectangle.
                    textureRect.y1 += (topLimit - top) / static_cast<float>(texels);
                    top = topLimit;
                } else if (texels > 0 && bottom > bottomLimit) {
                    textureRect.y2 -= (bottom - bottomLimit) / static_cast<float>(texels);
                    bottom = bottomLimit;
                }
                // Set for uncut pictures too, which undoes the cut of an earlier scroll position.
                picture->SetTextureCoords(&textureRect);
                if (auto* window = dynamic_cast<CSimpleWindow*>(picture.Get())) {
                    const float left = control.x1 + placement.position.x;
                    window->SetScreenRect({left, top, left + placement.size.x, bottom});
                    window->FitSubRectsToWindow();
                }
            }
        }
        if (const CRefPtr<IUIElement> caption = GetChild(FIRST_MEDAL_ID + 2 * i + 1)) {
            const SPlacement placement = PlacementOf(caption);
            if (isOut(placement)) {
                caption->ShowWindow(VISIBLE_HIDDEN);
            } else {
                caption->ShowWindow(VISIBLE_SHOWN);
                if (auto* window = dynamic_cast<CSimpleWindow*>(caption.Get())) {
                    const float left = control.x1 + placement.position.x;
                    const float top = control.y1 + placement.position.y + shift;
                    // The caption keeps its full rectangle even across a margin; Visit clips its
                    // text when drawing.
                    window->SetScreenRect({left, top, left + placement.size.x, top + placement.size.y});
                }
            }
        }
    }
}

void CUIMedals::Reposition(const CTRect<float>* parent) {
    // The bar keeps its width, which also serves as its x position, and takes the control's
    // height. This comes before the container's placing, which then works with the new values.
    if (const CRefPtr<IUIScrollBar> bar = pScrollBar) {
        CVec2 size = {};
        bar->GetPlacement(nullptr, &size, nullptr);
        const CVec2 position = {size.x, 0};
        size.y = oWindowSize.y;
        bar->SetPlacement(&position, &size);
    }
    CMultipleWindow::Reposition(parent);
    // The container put every child where its position says, unscrolled and uncut.
    ShowScrolledMedals();
}
