// What a window hands to the drawing visitor: its current appearance's
// quads in screen pixels, then its current state's text placed by its
// alignment, with a shadow when it has one.

#include <cstring>

#include "base/KavioBinding.h"
#include "game/shell/IText.h"
#include "gfx/IGFX.h"
#include "gfx/IGFXText.h"
#include "outside/screens/IUIVisitor.h"
#include "ui/window/SaturatedInt.h"
#include "ui/window/SimpleWindow.h"
#include "ui/window/TextAlign.h"

namespace {

// A quad record is an SDrawRect: 11 values of 32 bits.
static_assert(sizeof(SDrawRect) == 44);

constexpr int QUADS_BUFFER = 0;

// Text formats of the visitor.
constexpr int FORMAT_LEFT = 1;
constexpr int FORMAT_RIGHT = 2;
constexpr int FORMAT_CENTRE = 4;
constexpr int FORMAT_JUSTIFIED = 8;
constexpr int FORMAT_SINGLE_LINE = 0x10000;
constexpr int JUSTIFIED_BITS = 0xF00;

// Cuts the record at the bound, edge by edge, each cut moving its texture
// coordinate in proportion to the edge values already cut.
void ClipToBound(SDrawRect& record, const CTRect<float>& bound) {
    // Each texture coordinate moves before its edge, because the formula needs the old edge. A
    // record from 0 to 100 with u from 0 to 1, cut at 25, gets u1 = 0.25; the cut at 75 then takes
    // 25 * 0.75 / 75 = 0.25 off u2, leaving 0.75.
    if (bound.x1 > record.left) {
        record.u1 += (bound.x1 - record.left) * (record.u2 - record.u1) / (record.right - record.left);
        record.left = bound.x1;
    }
    if (record.right > bound.x2) {
        record.u2 -= (record.right - bound.x2) * (record.u2 - record.u1) / (record.right - record.left);
        record.right = bound.x2;
    }
    if (bound.y1 > record.top) {
        record.v1 += (bound.y1 - record.top) * (record.v2 - record.v1) / (record.bottom - record.top);
        record.top = bound.y1;
    }
    if (record.bottom > bound.y2) {
        record.v2 -= (record.bottom - bound.y2) * (record.v2 - record.v1) / (record.bottom - record.top);
        record.bottom = bound.y2;
    }
}

}  // namespace

void CSimpleWindow::Visit(IUIVisitor* visitor) {
    if (nVisibleFlag == VISIBLE_HIDDEN || visitor == nullptr)
        return;
    DrawBackground(visitor);
    DrawWindowText(visitor);
}

void CSimpleWindow::DrawBackground(IUIVisitor* visitor) {
    // Without a background only the quads are left out; the text is drawn independently of this
    // flag.
    CUIWindowSubState* look = bBackground ? CurrentLook() : nullptr;
    if (look == nullptr || look->subRects.empty())
        return;
    const size_t count = look->subRects.size();
    GetTempRawBuffer_HookFunction buffer = GetKavioBinding().pfnGetTempRawBuffer;
    BYTE* bytes =
        buffer != nullptr ? buffer(static_cast<unsigned>(count * sizeof(SDrawRect)), QUADS_BUFFER) : nullptr;
    if (bytes == nullptr)
        return;
    auto* records = reinterpret_cast<SDrawRect*>(bytes);
    for (size_t i = 0; i < count; ++i) {
        const SUISubRect& rect = look->subRects[i];
        // Sub-rectangles are relative to the window's top left corner: 10 to 50 in a window at x =
        // 200 becomes 210 to 250. The shift comes before the clipping because the bound is in
        // screen pixels. While a blink runs, the colour chosen by Update stands in for the look's
        // Specular.
        SDrawRect record = {rect.x1 + oScreenRect.x1,
                            rect.y1 + oScreenRect.y1,
                            rect.x2 + oScreenRect.x1,
                            rect.y2 + oScreenRect.y1,
                            rect.u1,
                            rect.v1,
                            rect.u2,
                            rect.v2,
                            look->Color,
                            bBlinking ? nBlinkColor : look->Specular,
                            0.0f};
        if (bBoundFlag)
            ClipToBound(record, oBoundRect);
        std::memcpy(&records[i], &record, sizeof(record));
    }
    visitor->DrawRects(look->texture, UI_VISITOR_QUADS, records, static_cast<int>(count));
}

void CSimpleWindow::DrawWindowText(IUIVisitor* visitor) {
    CWindowState* state = FindState(nCurrentState);
    IGFXText* text = state != nullptr ? state->text.Get() : nullptr;
    IText* shown = text != nullptr ? text->GetText() : nullptr;
    if (shown == nullptr || shown->GetLength() <= 0)
        return;
    CTRect<float> rect = oScreenRect;
    int offset = 0;
    // With a bound the text rectangle takes the bound's top and bottom, and the offset carries
    // where the window starts inside it: window top 120 and bound top 100 give 20. The offset is
    // negative when the window begins above the bound. The left and right edges stay the window's.
    if (bBoundFlag) {
        rect.y1 = oBoundRect.y1;
        rect.y2 = oBoundRect.y2;
        offset = SaturatedInt(oScreenRect.y1 - oBoundRect.y1);
    }
    int format = FORMAT_LEFT;
    switch (nTextAlign & ALIGN_MASK) {
        case ALIGN_NEAR:
            rect.x1 += oTextPos.x;
            break;
        case ALIGN_CENTRE:
            // Both edges move, so the centre shifts by the whole of oTextPos.x.
            rect.x1 += oTextPos.x;
            rect.x2 += oTextPos.x;
            format = FORMAT_CENTRE;
            break;
        case ALIGN_FAR:
            // The text position is subtracted here, so a positive value moves the text inwards
            // from the right edge.
            rect.x2 -= oTextPos.x;
            format = FORMAT_RIGHT;
            break;
        default:
            break;
    }
    // Taken from the window, since the rectangle may hold the bound's height by now.
    const float height = oScreenRect.y2 - oScreenRect.y1;
    switch ((nTextAlign >> ALIGN_VERTICAL_SHIFT) & ALIGN_MASK) {
        case ALIGN_NEAR:
            rect.y1 += oTextPos.y;
            break;
        case ALIGN_CENTRE: {
            rect.y1 += oTextPos.y;
            rect.y2 += oTextPos.y;
            // The width has to be set before the lines are counted, so that the count belongs to
            // this width.
            text->SetWidth(SaturatedInt(static_cast<double>(rect.x2) - rect.x1));
            const int lines = bSingleLine ? 1 : text->GetLineCount();
            // The free height, scaled by ALIGN_CENTRE_SHARE, is added to the bound's offset: a
            // window 100 high with two lines of 20 has 60 free.
            offset = SaturatedInt((height - static_cast<float>(lines * text->GetLineHeight())) *
                                      ALIGN_CENTRE_SHARE +
                                  static_cast<float>(offset));
            break;
        }
        case ALIGN_FAR:
            rect.y2 -= oTextPos.y;
            // Puts the top of a line one line height above the window's bottom: height 100 and
            // line height 20 give 80, plus the bound's offset.
            offset =
                SaturatedInt(height - static_cast<float>(text->GetLineHeight()) + static_cast<float>(offset));
            break;
        default:
            break;
    }
    // A pushed window moves its text sideways through the rectangle but downwards through the
    // offset.
    if (nAppearance == UI_APPEARANCE_PUSHED) {
        rect.x1 += oShiftText.x;
        rect.x2 += oShiftText.x;
        offset = SaturatedInt(static_cast<float>(offset) + oShiftText.y);
    }
    // A justified bit overrides the format chosen above, while the shifts made for the horizontal
    // alignment remain in the rectangle.
    int flags = (nTextAlign & JUSTIFIED_BITS) != 0 ? FORMAT_JUSTIFIED : format;
    if (bSingleLine)
        flags |= FORMAT_SINGLE_LINE;
    // The shadow is handed over before the text so that the text comes on top. It shares offset
    // and flags with the text, and its shift lies in the rectangle alone.
    if (oShadowShift.x != 0 || oShadowShift.y != 0) {
        const CTRect<float> shadow = {rect.x1 + oShadowShift.x, rect.y1 + oShadowShift.y,
                                      rect.x2 + oShadowShift.x, rect.y2 + oShadowShift.y};
        visitor->DrawText(text, &shadow, offset, nShadowColor, flags);
    }
    CUIWindowSubState* look = CurrentLook();
    visitor->DrawText(text, &rect, offset, look != nullptr ? look->TextColor : 0, flags);
}

CUIWindowSubState* CSimpleWindow::CurrentLook() {
    CWindowState* state = FindState(nCurrentState);
    // Serialize reads nAppearance without checking it, so the range is tested before it indexes
    // the looks. Callers take null as no look: no quads, text colour 0, and a hit test by the
    // rectangle alone.
    if (state == nullptr || nAppearance < 0 || nAppearance >= UI_APPEARANCE_COUNT)
        return nullptr;
    return &state->subStates[static_cast<size_t>(nAppearance)];
}
