#pragma once
// A shortcut bar as the interface-screens module meets it: made by the
// common factory, read from a screen file whose three description files the
// test writes into a main storage in memory (the list's fixture), and
// reporting to a recording parent.
//
// The standard bar covers (100, 50) to (400, 160): its content area runs
// from y 55 to 155 (100 high) between margins of 10 on the left and 20 on
// the right, beside the scroll bar of 16 points at the right edge. Headers
// are two-state buttons of 250 x 26, items statics of 250 x 20 indented by
// 6, text items statics whose characters are 8 points wide and lines 16
// high. The highlight is one tile the item's band high, reaching 20 points
// left of the content area, and one tile of no height.

#include <string>
#include <vector>

#include "tests/ui/controls/list/ListFixture.h"
#include "ui/IUIShortcutBar.h"

constexpr int BAR_ID = 60;
constexpr const char* BAR_FILE = "bars\\header";
constexpr const char* ITEM_FILE = "bars\\item";
constexpr const char* TEXT_FILE = "bars\\text";
constexpr int HEADER_ID = 200;
constexpr int ITEM_ID = 201;
constexpr int TEXT_ID = 202;
constexpr float CONTENT_TOP = 55;
constexpr float CONTENT_BOTTOM = 155;
// A text item's width: the bar's less both margins, the items' indent on
// either side and the scroll bar.
constexpr int TEXT_WIDTH = 300 - 10 - 20 - 2 * 6 - 16;

// The parts of a bar's screen file, the standard bar's by default.
struct SBarFile {
    std::string keys = Attribute("RightSpace", 20) + Attribute("ItemLeftSpace", 6);
    std::string place = "<WindowPos x=\"100\" y=\"50\"/><WindowSize x=\"300\" y=\"110\"/>";
    std::string children = ScrollBarItem();
    std::string files = std::string("<BarFile>") + BAR_FILE + "</BarFile><ItemFile>" + ITEM_FILE +
                        "</ItemFile><TextFile>" + TEXT_FILE + "</TextFile>";
    std::string selection =
        "<Selection_Texture>ui\\empty</Selection_Texture>"
        "<SelTileRects><item><rect x1=\"-20\" y1=\"0\" x2=\"250\" y2=\"24\"/></item>"
        "<item><rect x1=\"0\" y1=\"10\" x2=\"250\" y2=\"10\"/></item></SelTileRects>";

    std::string Text() const {
        return "<base" + Attribute("ElementID", BAR_ID) + keys + ">" + place + "<Children>" + children +
               "</Children>" + files + selection + "</base>";
    }
};

// One bar to fill: its items' heights and whether it is opened.
struct SBarContent {
    std::vector<float> items;
    bool open;
};

class CShortcutBarFixture : public CListFixture {
protected:
    CShortcutBarFixture() {
        AddFile(BAR_FILE,
                TemplateFile(WindowElement("Element", CLASS_ID_UI_BUTTON, HEADER_ID, 250, 26, "", 2)));
        AddFile(ITEM_FILE, TemplateFile(WindowElement("Element", CLASS_ID_UI_STATIC, ITEM_ID, 250, 20)));
        AddFile(TEXT_FILE, TemplateFile(WindowElement("Element", CLASS_ID_UI_STATIC, TEXT_ID, 1, 1, "", 2)));
    }

    // A new bar made by the common factory, held by the test.
    IUIShortcutBar* NewBar() {
        IUIShortcutBar* bar = CreateCommonObject<IUIShortcutBar>(CLASS_ID_UI_SHORTCUT_BAR);
        if (bar != nullptr)
            vHeld.emplace_back(bar);
        return bar;
    }
    // Read from the screen file, reporting to `pParent`, placed on the screen.
    IUIShortcutBar* ReadBar(const std::string& file = SBarFile().Text()) {
        IUIShortcutBar* bar = NewBar();
        if (bar != nullptr) {
            ReadTree(file, [&](IDataTree* tree) { bar->SerializeTree(tree); });
            bar->SetParent(pParent);
            bar->Reposition(&SCREEN);
        }
        return bar;
    }
    // Appends the bars with items of those heights, opens those marked
    // without a report, then lays the control out.
    static void FillBars(IUIShortcutBar* bar, const std::vector<SBarContent>& bars) {
        for (const SBarContent& each : bars) {
            ASSERT_NE(bar->AddBar(), nullptr);
            for (float height : each.items) {
                IUIElement* item = bar->AddItem();
                ASSERT_NE(item, nullptr);
                const CVec2 size = {250, height};
                item->SetPlacement(nullptr, &size);
            }
        }
        for (size_t i = 0; i < bars.size(); ++i) {
            if (bars[i].open)
                bar->SetBarOpen(static_cast<int>(i), true, false);
        }
        bar->UpdateLayout();
    }
    // The bar's own reports to its parent since the last call, as
    // {code, sender, parameter}.
    std::vector<std::vector<int>> BarReports() {
        std::vector<std::vector<int>> reports;
        for (const SUIMessage& message : pParent->vMessages) {
            if (message.code == UI_NOTIFY_SHORTCUT_SELECTION || message.code == UI_NOTIFY_SHORTCUT_BAR_OPEN)
                reports.push_back({message.code, message.param1, message.param2});
        }
        pParent->vMessages.clear();
        return reports;
    }
    static IUIScrollBar* ScrollBarOf(IUIShortcutBar* bar) {
        return dynamic_cast<IUIScrollBar*>(bar->GetChild(1));
    }
    // The scroll bar's maximum: the position it keeps when sent far past it.
    static int ScrollMax(IUIShortcutBar* bar) {
        IUIScrollBar* scrollBar = ScrollBarOf(bar);
        if (scrollBar == nullptr)
            return -1;
        const int position = scrollBar->GetPosition();
        scrollBar->SetPosition(1 << 20);
        const int max = scrollBar->GetPosition();
        scrollBar->SetPosition(position);
        return max;
    }
    static std::vector<int> Selection(IUIShortcutBar* bar) {
        std::vector<int> selection = {-2, -2};
        bar->GetSelection(&selection[0], &selection[1]);
        return selection;
    }
    static std::vector<bool> OpenFlags(IUIShortcutBar* bar) {
        std::vector<bool> flags;
        for (int i = 0; i < bar->GetNumBars(); ++i)
            flags.push_back(bar->IsBarOpen(i));
        return flags;
    }
};
