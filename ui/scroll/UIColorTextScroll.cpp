/*
 * Keeps a stack of text entries and draws it shifted by the scroll offset. AddEntry builds the
 * layouts, places the entry at nRunningHeight and then adds its height, so entry tops depend on
 * the order of adding. Visit only reads what AddEntry stored. The colour pairs are looked up when
 * an entry is added, so later changes to them leave existing entries as they are.
 */
#include "ui/scroll/UIColorTextScroll.h"

#include "base/KavioBinding.h"
#include "gfx/IFontManager.h"
#include "kavio/IDataTree.h"
#include "kavio/IStructureSaver.h"
#include "kavio/serial/ValueForms.h"
#include "outside/screens/IUIVisitor.h"
#include "ui/controls/ScrollBarChild.h"
#include "ui/window/SaturatedInt.h"
#include "ui/window/SavedFields.h"

namespace {

constexpr const char* ENTRY_FONT = "fonts\\medium";
// An entry whose colour pair is missing.
constexpr DWORD MISSING_COLOR = 0xFFFFFFFF;
// The visitor's flags: left-aligned, and a header on a single line.
constexpr int BODY_FORMAT = 1;
constexpr int HEADER_FORMAT = 0x10001;

// A text object holding `text` and a layout of it in the entry font.
void MakeText(const wchar_t* text, DWORD color, int width, CRefPtr<IText>& textObject,
              CRefPtr<IGFXText>& layout) {
    textObject = CreateCommonObject<IText>(CLASS_ID_TEXT_STRING);
    layout = CreateCommonObject<IGFXText>(CLASS_ID_GFX_TEXT);
    // Both objects or neither: AddEntry tests only the layout before it uses the text object too.
    if (!textObject || !layout) {
        textObject = nullptr;
        layout = nullptr;
        return;
    }
    textObject->SetText(text);
    layout->SetText(textObject);
    layout->SetColor(color);
    auto* fonts = FindSingleton<IFontManager>(SINGLETON_FONT_MANAGER);
    layout->SetFont(fonts != nullptr ? fonts->GetFont(ENTRY_FONT) : nullptr);
    layout->SetWidth(width);
}

}  // namespace

void CUIColorTextScroll::AddEntry(const wchar_t* header, const wchar_t* body, int colorIndex) {
    const CTRect<float> rect = GetContentRect();
    const int width = SaturatedInt(static_cast<double>(rect.x2) - rect.x1);
    CRefPtr<CColorTextEntry> entry = new CColorTextEntry;
    entry->top = nRunningHeight;
    // The sign is tested before the cast, which would turn -1 into a huge index. With two pairs, 0
    // and 1 are known.
    const bool known = colorIndex >= 0 && static_cast<size_t>(colorIndex) < vColors.size();
    entry->headerColor = known ? vColors[static_cast<size_t>(colorIndex)].first : MISSING_COLOR;
    entry->bodyColor = known ? vColors[static_cast<size_t>(colorIndex)].second : MISSING_COLOR;
    if (header != nullptr) {
        entry->header = header;
        MakeText(header, entry->headerColor, width, entry->headerText, entry->headerLayout);
        if (entry->headerLayout) {
            entry->headerLayout->EnableIndent(false);
            const int length = entry->headerText->GetLength();
            // The body's first line starts past the header: a header 80 wide gives an indent of 80
            // + 20 = 100. Without a header layout the indent stays 0 and the body starts at the
            // left edge.
            entry->indent = SaturatedInt(entry->headerLayout->GetTextWidth(length)) + HEADER_GAP;
        }
    }
    if (body != nullptr) {
        entry->bodies.emplace_back(body);
        MakeText(body, entry->bodyColor, width, entry->bodyText, entry->bodyLayout);
        if (entry->bodyLayout) {
            entry->bodyLayout->EnableIndent(entry->indent != 0);
            if (entry->indent != 0)
                entry->bodyLayout->SetIndent(entry->indent);
        }
    }
    // The header shares the body's first line, so its height is not added: three body lines of 16
    // make 48. A header alone counts as one line, and an entry with no layout takes no height.
    if (entry->bodyLayout)
        entry->height = entry->bodyLayout->GetLineCount() * entry->bodyLayout->GetLineHeight();
    else if (entry->headerLayout)
        entry->height = entry->headerLayout->GetLineHeight();
    nRunningHeight += entry->height;
    vEntries.push_back(entry);
    // The part of the log that does not fit: 300 of content in a view of 200 hides 100. Passing it
    // as both range and position shows the newest entry at the bottom.
    const int hidden = SaturatedInt(static_cast<double>(nRunningHeight) - (rect.y2 - rect.y1));
    SetScrollRange(hidden, hidden);
}

void CUIColorTextScroll::SetStateText(int /*state*/, const wchar_t* text) {
    vEntries.clear();
    // Goes back to 0 before AddEntry, which would otherwise place the new entry below the removed
    // ones. A null text leaves a single entry that draws nothing.
    nRunningHeight = 0;
    AddEntry(text, nullptr, 0);
}

void CUIColorTextScroll::Reposition(const CTRect<float>* parent) {
    PlaceScrollBar(pScrollBar, oWindowSize.y);
    // Calls the container directly, passing over the text box's own layout step. The next AddEntry
    // works out the range again from nRunningHeight.
    CMultipleWindow::Reposition(parent);
    SetScrollRange(0, 0);
}

void CUIColorTextScroll::Visit(IUIVisitor* visitor) {
    if (visitor == nullptr || nVisibleFlag == VISIBLE_HIDDEN)
        return;
    CUIScrollTextBox::Visit(visitor);
    const CTRect<float> rect = GetContentRect();
    for (const CRefPtr<CColorTextEntry>& entry : vEntries) {
        // The offset is minus the bar's position, so with the bar at 100 an entry whose top is 120
        // is drawn at 20. Header and body use the same offset because they share a line.
        const int offset = nScrollOffset + entry->top;
        if (entry->headerLayout)
            visitor->DrawText(entry->headerLayout, &rect, offset, entry->headerColor, HEADER_FORMAT);
        if (entry->bodyLayout)
            visitor->DrawText(entry->bodyLayout, &rect, offset, entry->bodyColor, BODY_FORMAT);
    }
}

int CUIColorTextScroll::SerializeTree(IDataTree* tree) {
    CUIScrollTextBox::SerializeTree(tree);
    if (!tree->StartContainerChunk("Colors"))
        return 0;
    // Reading sizes the list first, so the loop below serves both directions. A screen file
    // without "Colors" leaves the pairs alone.
    if (tree->IsReading()) {
        const int count = tree->CountContainerElements("Colors");
        vColors.assign(static_cast<size_t>(count > 0 ? count : 0), SColorPair());
    }
    for (size_t i = 0; i < vColors.size(); ++i) {
        // A pair that cannot be opened keeps the zeros it was given above.
        if (!tree->StartContainerElement(static_cast<int>(i)))
            continue;
        SerializeChunk(tree, "first", vColors[i].first);
        SerializeChunk(tree, "second", vColors[i].second);
    }
    tree->FinishContainerChunk();
    return 0;
}

int CUIColorTextScroll::Serialize(IStructureSaver* saver) {
    // The text box gets a chunk of its own because its numbers overlap with those used here: 2 is
    // the bar's width inside it and the colours outside.
    if (saver->StartChunk(CHUNK_TEXT_BOX)) {
        CUIScrollTextBox::Serialize(saver);
        saver->FinishChunk();
    }
    if (!saver->StartChunk(CHUNK_COLORS))
        return 0;
    if (saver->IsReading()) {
        const int count = saver->CountChunks(CHUNK_PAIR);
        vColors.assign(static_cast<size_t>(count > 0 ? count : 0), SColorPair());
    }
    for (size_t i = 0; i < vColors.size(); ++i) {
        // Selects the pair's chunk by a counter from 1, so vColors[0] belongs to the first.
        saver->SetChunkCounter(static_cast<int>(i) + 1);
        if (!saver->StartChunk(CHUNK_PAIR))
            continue;
        SerializeField(saver, CHUNK_FIRST, vColors[i].first);
        SerializeField(saver, CHUNK_SECOND, vColors[i].second);
        saver->FinishChunk();
    }
    saver->FinishChunk();
    return 0;
}
