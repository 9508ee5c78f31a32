// An interface screen placed and handed to a drawing visitor, as the
// interface-screens module does every frame: ten dialogs of fifteen labelled
// buttons each and a list of 200 rows of three cells, read from a screen
// file through the module's factory, repositioned in an 800 x 600 screen and
// visited by a visitor that only records what it is given. Beside it, a
// plain loop over flat arrays of the same windows works out the same screen
// rectangles from the same anchorings, positions and sizes and records the
// same quads and texts. Their ratio is what the window tree (its virtual
// calls through the bridges, the states and their appearances) costs over
// the placement's arithmetic.
//
// Textures are left out (a quad of no texture is recorded all the same), and
// the texts are the test fakes' fixed-width layouts, so that nothing needs a
// graphics device. Before timing, one pass of each side is compared record
// by record and text by text.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "bench/RatioReporter.h"
#include "fuzz/MainMemoryStorage.h"
#include "fuzz/ModuleClasses.h"
#include "game/shell/IText.h"
#include "outside/screens/IUIVisitor.h"
#include "tests/support/TreeTestSupport.h"
#include "tests/support/UIFakes.h"
#include "ui/IUIButton.h"
#include "ui/IUIDialog.h"
#include "ui/IUIListControl.h"
#include "ui/IUIScreen.h"
#include "ui/IUIStatic.h"

namespace {

constexpr CTRect<float> SCREEN = {0, 0, 800, 600};

// Nibbles of a position flag and of a text alignment, low for across.
constexpr int SIDE_NEAR = 1;
constexpr int SIDE_CENTRE = 2;
constexpr int SIDE_FAR = 3;
constexpr int NIBBLE = 0xF;
constexpr int VERTICAL_SHIFT = 4;
constexpr int ANCHORED = SIDE_NEAR | SIDE_NEAR << VERTICAL_SHIFT;
constexpr int CENTRED = SIDE_CENTRE | SIDE_CENTRE << VERTICAL_SHIFT;

// What the windows hand the visitor, as its slots define it.
constexpr DWORD QUAD_COLOUR = 0xFFFFFFFF;
constexpr DWORD QUAD_SPECULAR = 0xFF000000;
constexpr DWORD TEXT_COLOUR = 0xFF9ACEB7;
constexpr int FORMAT_LEFT = 1;
constexpr int FORMAT_CENTRE = 4;
constexpr int FORMAT_SINGLE_LINE = 0x10000;
// The fixed-width layout's line over a font without its own spacing.
constexpr int LINE_HEIGHT = CFixedWidthGFXText::LINE_HEIGHT;

// The dialogs: each anchored its own way, with PAIR_ROWS x PAIR_COLUMNS
// pairs of a label and a button; the last column's buttons hang from the
// dialog's right edge and the last row's pairs from its bottom.
constexpr int DIALOGS = 10;
constexpr int DIALOG_FLAGS[DIALOGS] = {0x11, 0x21, 0x31, 0x12, 0x22, 0x32, 0x13, 0x23, 0x33, 0x11};
constexpr CVec2 DIALOG_SIZE = {250, 170};
constexpr int PAIR_ROWS = 5;
constexpr int PAIR_COLUMNS = 3;
constexpr CVec2 LABEL_SIZE = {44, 16};
constexpr CVec2 LABEL_TEXT_POS = {2, 1};
constexpr CVec2 BUTTON_SIZE = {30, 20};
constexpr int FIRST_DIALOG_ID = 20;
constexpr int FIRST_LABEL_ID = 100;
constexpr int FIRST_BUTTON_ID = 200;

// The list, hanging from the screen's right edge; its header cells are
// its children 10 to 12, and its rows are as high as the tallest cell
// template and the spaces above and below it.
constexpr int LIST_ID = 50;
constexpr int LIST_FLAG = 0x13;
constexpr CVec2 LIST_POS = {10, 40};
constexpr CVec2 LIST_SIZE = {470, 540};
// The spaces of the list's screen file.
struct SListSpaces {
    int left;
    int top;
    int headerTop;
    int header;
    int hSub;
    int vSub;
};
constexpr SListSpaces SPACES = {10, 6, 4, 20, 2, 2};
constexpr int FIRST_HEADER_ID = 10;
constexpr int ROWS = 200;
constexpr int COLUMNS = 3;
constexpr int FIRST_CELL_ID = 300;

// A cell template: the first two columns are labels, the last a button
// with its own caption.
struct SCellTemplate {
    const char* fileName;
    int classID;
    CVec2 size;
    int width;
    const char* headerKey;
};
constexpr SCellTemplate CELLS[COLUMNS] = {
    {"bench_name_cell", CLASS_ID_UI_STATIC, {50, 18}, 200, "name_header"},
    {"bench_score_cell", CLASS_ID_UI_STATIC, {50, 18}, 150, "score_header"},
    {"bench_open_cell", CLASS_ID_UI_BUTTON, {40, 20}, 100, "open_header"},
};
constexpr const char* OPEN_KEY = "open";

// The text manager's strings that the windows' text keys name.
struct SKeyedText {
    const char* key;
    const wchar_t* text;
};
constexpr SKeyedText TEXTS[] = {
    {"label", L"Volume"},       {"button", L"Set"},         {OPEN_KEY, L"Open"},
    {"name_header", L"Player"}, {"score_header", L"Score"}, {"open_header", L"Details"},
};
constexpr int ROW_HEIGHT = 20 + 2 * SPACES.vSub;

// Both sides' output: the quads, the texts and the windows to draw late.
struct STextCall {
    IGFXText* text;
    CTRect<float> rect;
    int verticalOffset;
    DWORD colour;
    int flags;
};

struct SDrawnScreen {
    std::vector<SDrawRect> rects;
    std::vector<STextCall> texts;
    std::vector<IUIElement*> later;

    void Clear() {
        rects.clear();
        texts.clear();
        later.clear();
    }
};

class CRecordingVisitor final : public IUIVisitor {
public:
    void DrawRects(IGFXTexture* /*texture*/, int /*mode*/, const SDrawRect* rects, int count) override {
        oDrawn.rects.insert(oDrawn.rects.end(), rects, rects + count);
    }
    void DrawText(IGFXText* text, const CTRect<float>* rect, int verticalOffset, DWORD colour,
                  int flags) override {
        oDrawn.texts.push_back({text, *rect, verticalOffset, colour, flags});
    }
    void DrawLater(IUIElement* element) override { oDrawn.later.push_back(element); }

    SDrawnScreen oDrawn;
};

// One window as both sides know it: where it goes in its parent, and
// whether it shows a quad over the whole window and a text.
struct SWindow {
    int classID;
    int id;
    int positionFlag;
    CVec2 position;
    CVec2 size;
    const char* textKey;
    int textAlign;
    CVec2 textPos;
};

std::string Attribute(const char* name, int value) {
    return std::string(" ") + name + "=\"" + std::to_string(value) + "\"";
}

std::string Pair(const char* name, CVec2 value) {
    return std::string("<") + name + " x=\"" + std::to_string(value.x) + "\" y=\"" + std::to_string(value.y) +
           "\"/>";
}

// The element's keys and its one state: the normal look, with the text of
// the key when there is one.
std::string WindowKeys(const SWindow& window) {
    std::string keys = Attribute("ClassTypeID", window.classID) + Attribute("ElementID", window.id) +
                       Attribute("PositionFlag", window.positionFlag) +
                       Attribute("TextAlign", window.textAlign);
    if (window.textAlign == CENTRED)
        keys += Attribute("SingleLine", 1);
    return keys;
}

std::string WindowBody(const SWindow& window) {
    std::string body = Pair("WindowPos", window.position) + Pair("WindowSize", window.size) +
                       Pair("TextPos", window.textPos) + "<States><item><AppearanceNormal/>";
    if (window.textKey != nullptr)
        body += std::string("<TextKey>") + window.textKey + "</TextKey>";
    return body + "</item></States>";
}

std::string Element(const char* tag, const SWindow& window, const std::string& inside = "") {
    return std::string("<") + tag + WindowKeys(window) + ">" + WindowBody(window) + inside + "</" + tag + ">";
}

SWindow Dialog(int index) {
    return {CLASS_ID_UI_DIALOG,
            FIRST_DIALOG_ID + index,
            DIALOG_FLAGS[index],
            {10.0f + 25 * index, 12.0f + 9 * index},
            DIALOG_SIZE,
            nullptr,
            ANCHORED,
            {}};
}

// The label and the button of a pair, in the order the file lists them.
std::vector<SWindow> DialogChildren() {
    std::vector<SWindow> children;
    for (int row = 0; row < PAIR_ROWS; ++row) {
        const bool bottom = row == PAIR_ROWS - 1;
        const int vertical = (bottom ? SIDE_FAR : SIDE_NEAR) << VERTICAL_SHIFT;
        const float y = bottom ? 10.0f : 10.0f + 30.0f * static_cast<float>(row);
        for (int column = 0; column < PAIR_COLUMNS; ++column) {
            const int pair = row * PAIR_COLUMNS + column;
            const float x = 8.0f + 80.0f * static_cast<float>(column);
            const bool right = column == PAIR_COLUMNS - 1;
            children.push_back({CLASS_ID_UI_STATIC,
                                FIRST_LABEL_ID + pair,
                                SIDE_NEAR | vertical,
                                {x, y},
                                LABEL_SIZE,
                                "label",
                                ANCHORED,
                                LABEL_TEXT_POS});
            children.push_back({CLASS_ID_UI_BUTTON,
                                FIRST_BUTTON_ID + pair,
                                (right ? SIDE_FAR : SIDE_NEAR) | vertical,
                                {right ? 8.0f : x + 46.0f, y - 2.0f},
                                BUTTON_SIZE,
                                "button",
                                CENTRED,
                                {}});
        }
    }
    return children;
}

SWindow List() { return {CLASS_ID_UI_LIST, LIST_ID, LIST_FLAG, LIST_POS, LIST_SIZE, nullptr, ANCHORED, {}}; }

// A header cell's place comes from the list; the file's is a stand-in.
SWindow HeaderCell(int column) {
    return {CLASS_ID_UI_BUTTON,
            FIRST_HEADER_ID + column,
            ANCHORED,
            {},
            {1, 1},
            CELLS[column].headerKey,
            ANCHORED,
            {}};
}

SWindow CellTemplate(int column) {
    const SCellTemplate& cell = CELLS[column];
    return {cell.classID, FIRST_CELL_ID + column,
            ANCHORED,     {},
            cell.size,    cell.classID == CLASS_ID_UI_BUTTON ? OPEN_KEY : nullptr,
            ANCHORED,     {}};
}

std::string ScreenFile() {
    std::string dialogChildren;
    for (const SWindow& child : DialogChildren())
        dialogChildren += Element("item", child);
    std::string screen = "<base" + Attribute("ElementID", 0) + "><Children>";
    for (int d = 0; d < DIALOGS; ++d)
        screen += Element("item", Dialog(d), "<Children>" + dialogChildren + "</Children>");
    std::string list = "<Children>";
    for (int column = 0; column < COLUMNS; ++column)
        list += Element("item", HeaderCell(column));
    list += "</Children><ColumnProps>";
    for (const SCellTemplate& cell : CELLS)
        list +=
            "<item" + Attribute("Width", cell.width) + "><FileName>" + cell.fileName + "</FileName></item>";
    list += "</ColumnProps>";
    const std::string listKeys = Attribute("LeftSpace", SPACES.left) + Attribute("TopSpace", SPACES.top) +
                                 Attribute("HeaderTopSpace", SPACES.headerTop) +
                                 Attribute("HeaderSize", SPACES.header) +
                                 Attribute("HSubSpace", SPACES.hSub) + Attribute("VSubSpace", SPACES.vSub);
    screen += "<item" + WindowKeys(List()) + listKeys + ">" + WindowBody(List()) + list + "</item>";
    return screen + "</Children></base>";
}

std::wstring NameText(int row) { return L"Player " + std::to_wstring(row); }
std::wstring ScoreText(int row) { return std::to_wstring(1000 + 37 * row % 900); }

// The interface module's screen, with the fakes it draws on; false when the
// screen or its list could not be made.
struct SOurScreen {
    SUIFakeManagers managers;
    SMainMemoryStorage storage;
    COwnerPtr<IUIScreen> screen;

    bool Make() {
        CommonFactoryWithModule();
        AddUIFakeClasses();
        for (const SKeyedText& text : TEXTS)
            managers.pTexts->AddString(text.key, text.text);
        for (int column = 0; column < COLUMNS; ++column) {
            const std::string file = "<base>" + Element("Element", CellTemplate(column)) + "</base>";
            if (!storage.Store((std::string(CELLS[column].fileName) + ".xml").c_str(), file.data(),
                               file.size()))
                return false;
        }
        screen = CreateCommonObject<IUIScreen>(CLASS_ID_UI_SCREEN);
        if (!screen)
            return false;
        ReadTree(ScreenFile(), [&](IDataTree* tree) { screen->SerializeTree(tree); });
        screen->Reposition(&SCREEN);
        auto* list = dynamic_cast<IUIListControl*>(screen->GetChild(LIST_ID));
        if (list == nullptr)
            return false;
        for (int row = 0; row < ROWS; ++row) {
            list->AddRow(row);
            IUIListRow* added = list->GetRow(row);
            if (added == nullptr || added->GetCellCount() != COLUMNS || added->GetCell(0) == nullptr ||
                added->GetCell(1) == nullptr)
                return false;
            added->GetCell(0)->SetStateText(0, NameText(row).c_str());
            added->GetCell(1)->SetStateText(0, ScoreText(row).c_str());
        }
        list->UpdateList();
        return true;
    }

    void Frame(CRecordingVisitor& visitor) {
        visitor.oDrawn.Clear();
        screen->Reposition(&SCREEN);
        screen->Visit(&visitor);
    }
};

// A window of the plain loop's arrays, parents before their children and
// everything in the order the windows are drawn.
struct SPlainWindow {
    int parent;
    int positionFlag;
    CVec2 position;
    CVec2 size;
    bool shown;
    bool background;
    bool bound;
    CTRect<float> boundRect;
    // Null without a text.
    IGFXText* text;
    int textAlign;
    CVec2 textPos;
};

// The same windows on flat arrays, with fixed-width texts of their own.
struct SPlainScreen {
    std::vector<SPlainWindow> windows;
    std::vector<CTRect<float>> rects;
    std::vector<CRefPtr<CFixedWidthGFXText>> texts;
    IUIElement* later = nullptr;

    IGFXText* Text(const std::wstring& shown) {
        CRefPtr<CFakeText> text = new CFakeText;
        text->SetText(shown.c_str());
        CRefPtr<CFixedWidthGFXText>& layout = texts.emplace_back(new CFixedWidthGFXText);
        layout->SetText(text);
        return layout;
    }

    int Add(int parent, const SWindow& window, const std::wstring& text) {
        windows.push_back({parent,
                           window.positionFlag,
                           window.position,
                           window.size,
                           true,
                           window.classID != CLASS_ID_UI_STATIC,
                           false,
                           {},
                           text.empty() ? nullptr : Text(text),
                           window.textAlign,
                           window.textPos});
        return static_cast<int>(windows.size()) - 1;
    }
};

// One axis of a window's place in its parent's span, as the windows anchor:
// its near and far edges.
std::pair<float, float> Span(int anchor, float parentNear, float parentFar, float position, float size) {
    if (anchor == SIDE_CENTRE) {
        const float span = parentFar - parentNear;
        return {std::trunc(span * 0.5f + position + parentNear - size * 0.5f),
                std::trunc((span + size) * 0.5f + position + parentNear)};
    }
    const float nearEdge = anchor == SIDE_FAR ? parentFar - position - size : parentNear + position;
    return {nearEdge, anchor == SIDE_FAR ? parentFar - position : nearEdge + size};
}

CTRect<float> Place(const SPlainWindow& window, const CTRect<float>& parent) {
    const auto [x1, x2] =
        Span(window.positionFlag & NIBBLE, parent.x1, parent.x2, window.position.x, window.size.x);
    const auto [y1, y2] = Span(window.positionFlag >> VERTICAL_SHIFT & NIBBLE, parent.y1, parent.y2,
                               window.position.y, window.size.y);
    return {x1, y1, x2, y2};
}

std::wstring TextOfKey(const char* key) {
    for (const SKeyedText& text : TEXTS) {
        if (key != nullptr && std::string(key) == text.key)
            return text.text;
    }
    return L"";
}

// The list's rule for its header cells, the rows' band and each visible
// cell's place; cells of rows below the band are hidden.
void AddList(SPlainScreen& plain, int screen) {
    const int list = plain.Add(screen, List(), L"");
    const CTRect<float> listRect = Place(plain.windows[static_cast<size_t>(list)], SCREEN);
    float x = SPACES.left;
    std::vector<SWindow> header;
    for (int column = 0; column < COLUMNS; ++column) {
        SWindow cell = HeaderCell(column);
        cell.position = {x, SPACES.headerTop};
        cell.size = {static_cast<float>(CELLS[column].width), SPACES.header};
        header.push_back(cell);
        x += static_cast<float>(CELLS[column].width);
    }
    for (auto cell = header.rbegin(); cell != header.rend(); ++cell)
        plain.Add(list, *cell, TextOfKey(cell->textKey));
    const CTRect<float> clip = {listRect.x1, listRect.y1 + SPACES.headerTop + SPACES.header, listRect.x2,
                                listRect.y2 - SPACES.top};
    const float bottom = LIST_SIZE.y - 2 * SPACES.top;
    const float cellTop = SPACES.top + SPACES.vSub + SPACES.header + SPACES.headerTop;
    for (int row = 0; row < ROWS; ++row) {
        const float y = static_cast<float>(row * ROW_HEIGHT);
        const bool hidden = y + ROW_HEIGHT - SPACES.vSub < 0 || y + SPACES.vSub > bottom;
        float left = SPACES.left;
        for (int column = 0; column < COLUMNS; ++column) {
            SWindow cell = CellTemplate(column);
            if (!hidden) {
                cell.position = {left + SPACES.hSub, y + cellTop};
                cell.size = {static_cast<float>(CELLS[column].width - 2 * SPACES.hSub),
                             static_cast<float>(ROW_HEIGHT - 2 * SPACES.vSub)};
            }
            const std::wstring text = column == 0   ? NameText(row)
                                      : column == 1 ? ScoreText(row)
                                                    : TextOfKey(OPEN_KEY);
            SPlainWindow& added = plain.windows[static_cast<size_t>(plain.Add(list, cell, text))];
            added.shown = !hidden;
            added.bound = !hidden;
            added.boundRect = clip;
            left += static_cast<float>(CELLS[column].width);
        }
    }
}

// The screen's windows in drawing order: a container's children go from
// the last in its file to the first, and the list's visible cells row by
// row after its header cells.
SPlainScreen PlainScreen(IUIElement* later) {
    SPlainScreen plain;
    plain.later = later;
    const int screen = plain.Add(
        -1, {CLASS_ID_UI_SCREEN, 0, ANCHORED, {}, {SCREEN.x2, SCREEN.y2}, nullptr, ANCHORED, {}}, L"");
    plain.windows.back().background = false;
    AddList(plain, screen);
    const std::vector<SWindow> children = DialogChildren();
    for (int d = DIALOGS - 1; d >= 0; --d) {
        const int dialog = plain.Add(screen, Dialog(d), L"");
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            plain.Add(dialog, *child, TextOfKey(child->textKey));
    }
    plain.rects.resize(plain.windows.size());
    return plain;
}

// One axis of the windows' cut of a quad at a bound: the near edge, then
// the far one, each moving its texture coordinate in proportion.
void CutAxis(float& nearEdge, float& farEdge, float& nearCoord, float& farCoord, float boundNear,
             float boundFar) {
    if (boundNear > nearEdge) {
        nearCoord += (boundNear - nearEdge) * (farCoord - nearCoord) / (farEdge - nearEdge);
        nearEdge = boundNear;
    }
    if (farEdge > boundFar) {
        farCoord -= (farEdge - boundFar) * (farCoord - nearCoord) / (farEdge - nearEdge);
        farEdge = boundFar;
    }
}

// A text near the window's top left, or centred on one line.
STextCall PlainText(const SPlainWindow& window, const CTRect<float>& screen) {
    STextCall call = {window.text, screen, 0, TEXT_COLOUR, FORMAT_LEFT};
    if (window.bound) {
        call.rect.y1 = window.boundRect.y1;
        call.rect.y2 = window.boundRect.y2;
        call.verticalOffset = static_cast<int>(screen.y1 - window.boundRect.y1);
    }
    if (window.textAlign == CENTRED) {
        call.rect.x1 += window.textPos.x;
        call.rect.x2 += window.textPos.x;
        call.rect.y1 += window.textPos.y;
        call.rect.y2 += window.textPos.y;
        const float height = screen.y2 - screen.y1;
        call.verticalOffset = static_cast<int>((height - static_cast<float>(LINE_HEIGHT)) * 0.5f +
                                               static_cast<float>(call.verticalOffset));
        call.flags = FORMAT_CENTRE | FORMAT_SINGLE_LINE;
    } else {
        call.rect.x1 += window.textPos.x;
        call.rect.y1 += window.textPos.y;
    }
    return call;
}

void PlainFrame(SPlainScreen& plain, SDrawnScreen& drawn) {
    drawn.Clear();
    for (size_t i = 0; i < plain.windows.size(); ++i) {
        const SPlainWindow& window = plain.windows[i];
        const CTRect<float> rect =
            Place(window, window.parent < 0 ? SCREEN : plain.rects[static_cast<size_t>(window.parent)]);
        plain.rects[i] = rect;
        if (!window.shown)
            continue;
        if (window.background) {
            SDrawRect& record = drawn.rects.emplace_back(SDrawRect{rect.x1, rect.y1, window.size.x + rect.x1,
                                                                   window.size.y + rect.y1, 0, 0, 1, 1,
                                                                   QUAD_COLOUR, QUAD_SPECULAR, 0});
            if (window.bound) {
                CutAxis(record.left, record.right, record.u1, record.u2, window.boundRect.x1,
                        window.boundRect.x2);
                CutAxis(record.top, record.bottom, record.v1, record.v2, window.boundRect.y1,
                        window.boundRect.y2);
            }
        }
        if (window.text != nullptr)
            drawn.texts.push_back(PlainText(window, rect));
    }
    drawn.later.push_back(plain.later);
}

bool SameRect(const CTRect<float>& a, const CTRect<float>& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

bool SameRecord(const SDrawRect& a, const SDrawRect& b) {
    return SameRect({a.left, a.top, a.right, a.bottom}, {b.left, b.top, b.right, b.bottom}) &&
           SameRect({a.u1, a.v1, a.u2, a.v2}, {b.u1, b.v1, b.u2, b.v2}) && a.diffuse == b.diffuse &&
           a.specular == b.specular && a.z == b.z;
}

std::wstring Shown(IGFXText* text) {
    IText* shown = text != nullptr ? text->GetText() : nullptr;
    return shown != nullptr && shown->GetText() != nullptr ? shown->GetText() : L"(none)";
}

bool SameText(const STextCall& a, const STextCall& b) {
    return Shown(a.text) == Shown(b.text) && SameRect(a.rect, b.rect) &&
           a.verticalOffset == b.verticalOffset && a.colour == b.colour && a.flags == b.flags;
}

// Both sides hand over the same quads and texts in the same order, and the
// screen itself to draw late; an empty frame would compare nothing.
bool SameFrames(const SDrawnScreen& ours, const SDrawnScreen& plain) {
    if (ours.rects.empty() || ours.texts.empty() || ours.rects.size() != plain.rects.size() ||
        ours.texts.size() != plain.texts.size() || ours.later != plain.later)
        return false;
    for (size_t i = 0; i < ours.rects.size(); ++i) {
        if (!SameRecord(ours.rects[i], plain.rects[i]))
            return false;
    }
    for (size_t i = 0; i < ours.texts.size(); ++i) {
        if (!SameText(ours.texts[i], plain.texts[i]))
            return false;
    }
    return true;
}

void CountOutput(benchmark::State& state, const SDrawnScreen& drawn) {
    state.counters["quads"] = static_cast<double>(drawn.rects.size());
    state.counters["texts"] = static_cast<double>(drawn.texts.size());
}

// Made once for both lines, in main, so that the windows go before the
// services they were made with: the comparison needs both sides at once.
struct SBothSides {
    SOurScreen ours;
    SPlainScreen plain;
    bool same = false;

    SBothSides() {
        if (!ours.Make())
            return;
        plain = PlainScreen(ours.screen.Get());
        CRecordingVisitor visitor;
        ours.Frame(visitor);
        SDrawnScreen drawn;
        PlainFrame(plain, drawn);
        same = SameFrames(visitor.oDrawn, drawn);
    }
};

SBothSides* pBothSides = nullptr;

// Skips the line unless both sides were made and agree.
bool BothSidesAgree(benchmark::State& state) {
    if (pBothSides != nullptr && pBothSides->same)
        return true;
    state.SkipWithError("the interface module and the plain loop disagree");
    return false;
}

void BM_ScreenFrame_InterfaceModule(benchmark::State& state) {
    if (!BothSidesAgree(state))
        return;
    CRecordingVisitor visitor;
    for (auto _ : state) {
        pBothSides->ours.Frame(visitor);
        benchmark::DoNotOptimize(visitor.oDrawn.rects.data());
        benchmark::ClobberMemory();
    }
    CountOutput(state, visitor.oDrawn);
}

BENCHMARK(BM_ScreenFrame_InterfaceModule);

void BM_ScreenFrame_PlainLoop(benchmark::State& state) {
    if (!BothSidesAgree(state))
        return;
    SDrawnScreen drawn;
    for (auto _ : state) {
        PlainFrame(pBothSides->plain, drawn);
        benchmark::DoNotOptimize(drawn.rects.data());
        benchmark::ClobberMemory();
    }
    CountOutput(state, drawn);
}
BENCHMARK(BM_ScreenFrame_PlainLoop);

constexpr SBenchRatio RATIOS[] = {
    {"interface module, times the plain loop", "BM_ScreenFrame_InterfaceModule", "BM_ScreenFrame_PlainLoop",
     ERatioOf::CPU_TIME},
};

}  // namespace

int main(int argc, char** argv) {
    if (!InitializeInterleaved(argc, argv))
        return 1;
    {
        SBothSides sides;
        pBothSides = &sides;
        RunInterleaved(RATIOS);
        pBothSides = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
