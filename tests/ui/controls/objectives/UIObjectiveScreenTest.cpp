// The objectives screen: which objectives show and in which status look,
// read from the scripts' variables; the bar opened for the first active
// one; filling only on a hide-to-show change; the wheel; what it does
// without its bar, a status window, the look files or the texts; and its
// screen-file and saved forms.
#include "ui/controls/objectives/UIObjectiveScreen.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FakeGameDatabase.h"
#include "tests/support/SaverTestSupport.h"
#include "tests/ui/controls/shortcut/ShortcutBarFixture.h"
#include "ui/IUIDialog.h"

namespace {

// Checks the objectives screen end to end: global variables name the mission and give the
// objectives' statuses, a fake database and text store supply their contents, and files in an
// in-memory storage describe the windows. The fixture sets these up first; a test then reads a
// screen, gives it a parent, places it and shows it. The fill happens on the change from hidden to
// shown, so variables must be set before that call. Results are read back from the shortcut bar
// inside the screen as header identifiers, status window states, open flags, selection and texts.
// Cases within one test share the database, storage and variables, so each case sets again what it
// depends on.
constexpr int OBJECTIVE_SCREEN_ID = 5;
constexpr const char* OBJECTIVE_HEADER_FILE = "objectives\\header";
constexpr const char* HIDDEN_STATUS_HEADER_FILE = "objectives\\hidden";
constexpr const char* LOOK_FILES[] = {"ui\\common\\active", "ui\\common\\done", "ui\\common\\failed"};
// The status window's states: one per look file, then its own.
constexpr int LOOK_ACTIVE = 0;
// These numbers serve both as indexes into LOOK_FILES and as the CurrentState that LookFile()
// writes, so the array and the constants must keep the same order.
constexpr int LOOK_DONE = 1;
constexpr int LOOK_FAILED = 2;
// The last of the four states in ObjectiveHeader(). No look file sets it, so finding it after a
// fill means that the status window was not restyled.
constexpr int OWN_LOOK = 3;
// Where the status window sits in its header; every look file moves it.
const std::vector<float> STATUS_PLACEMENT = {200, 3, 20, 20};
// Negative, so that it cannot be confused with a state index when Bars() reports a header that has
// no status window.
constexpr int NO_STATUS_WINDOW = -1;

// A look file: the status window's state, and a place it must not take.
std::string LookFile(int state) {
    // The position (1, 1) and size 5 x 5 differ on purpose from STATUS_PLACEMENT. If applying a
    // look also took over its placement, the comparison with (200, 3, 20, 20) would fail.
    return "<base" + Attribute("CurrentState", state) +
           "><WindowPos x=\"1\" y=\"1\"/><WindowSize x=\"5\" y=\"5\"/></base>";
}

// A dialog header of two states holding the status window of four.
std::string ObjectiveHeader(const std::string& statusKeys = "") {
    // The window starts in state 3, so four state items are needed for that index to exist.
    // statusKeys goes among the attributes of the status window, not of the header; the hidden
    // variant uses it to pass VisibleFlag 0.
    const std::string status =
        "<item" + Attribute("ClassTypeID", CLASS_ID_UI_STATIC) + Attribute("ElementID", 11) +
        Attribute("CurrentState", OWN_LOOK) + statusKeys +
        "><WindowPos x=\"200\" y=\"3\"/><WindowSize x=\"20\" y=\"20\"/><States><item/><item/><item/><item/>"
        "</States></item>";
    std::string header = WindowElement("Element", CLASS_ID_UI_DIALOG, HEADER_ID, 250, 26, "", 2);
    // Searching from the end finds the header's own closing tag, so the children become the last
    // content inside it. The insertion relies on WindowElement() writing that tag: without it
    // rfind gives npos and insert throws.
    header.insert(header.rfind("</Element>"), "<Children>" + status + "</Children>");
    return TemplateFile(header);
}

// The objectives bar at (100, 50)-(400, 160), as the standard shortcut bar.
std::string ObjectivesBarItem(const char* barFile = OBJECTIVE_HEADER_FILE, int id = 10) {
    // The identifier and the header file can be varied by a test; the item and text files stay
    // those of the shortcut bar fixture.
    return "<item" + Attribute("ClassTypeID", CLASS_ID_UI_SHORTCUT_BAR) + Attribute("ElementID", id) +
           Attribute("RightSpace", 20) + Attribute("ItemLeftSpace", 6) +
           "><WindowPos x=\"100\" y=\"50\"/><WindowSize x=\"300\" y=\"110\"/><Children>" + ScrollBarItem() +
           "</Children><BarFile>" + barFile + "</BarFile><ItemFile>" + ITEM_FILE + "</ItemFile><TextFile>" +
           TEXT_FILE + "</TextFile></item>";
}

// A hidden screen over the whole screen.
std::string ObjectiveScreenFile(const std::string& children = ObjectivesBarItem(),
                                const std::string& keys = "") {
    // VisibleFlag 0 matters: a screen that started visible would see no change at ShowWindow(1),
    // and its bar would stay unfilled.
    return "<base" + Attribute("ElementID", OBJECTIVE_SCREEN_ID) + Attribute("VisibleFlag", 0) + keys +
           "><WindowSize x=\"800\" y=\"600\"/><Children>" + children + "</Children></base>";
}

std::wstring HeaderText(int i) { return L"header " + std::to_wstring(i); }
std::wstring DescriptionText(int i) { return L"description " + std::to_wstring(i); }

IUIShortcutBar* ObjectivesBar(IUIContainer* screen) {
    // Null both when no child has the identifier and when the child is of another class, since a
    // dynamic_cast of null gives null.
    return dynamic_cast<IUIShortcutBar*>(screen->GetChild(CUIObjectiveScreen::OBJECTIVES_BAR_ID));
}

IUIElement* StatusWindow(IUIElement* header) {
    // A header that is no container cannot hold a status window, so it gives null just like a
    // container without that child.
    auto* container = dynamic_cast<IUIContainer*>(header);
    return container != nullptr ? container->GetChild(CUIObjectiveScreen::STATUS_ID) : nullptr;
}

// Each bar as {its header's element identifier, its status window's state}.
std::vector<std::vector<int>> Bars(IUIShortcutBar* bar) {
    std::vector<std::vector<int>> bars;
    // Bars come in display order, while the identifier is the objective's index. With objective 1
    // hidden, the list holds identifiers 0 and 2 at positions 0 and 1.
    for (int i = 0; i < bar->GetNumBars(); ++i) {
        IUIElement* status = StatusWindow(bar->GetBar(i));
        bars.push_back({bar->GetBar(i)->GetElementID(),
                        status != nullptr ? status->GetCurrentState() : NO_STATUS_WINDOW});
    }
    return bars;
}

using CStatusValues = std::array<const char*, CFakeGameDatabase::OBJECTIVE_COUNT>;

// Supplies the mission, its objectives, their texts and the look files on top of the shortcut bar
// fixture. Its own members are destroyed before those of the base classes, so the screens in vHeld
// outlive the variables and the registry slot declared here; nothing done while releasing a screen
// may count on them.
class UIObjectiveScreenTest : public CShortcutBarFixture {
protected:
    UIObjectiveScreenTest() {
        AddFile(OBJECTIVE_HEADER_FILE, ObjectiveHeader());
        AddFile(HIDDEN_STATUS_HEADER_FILE, ObjectiveHeader(Attribute("VisibleFlag", 0)));
        for (int state : {LOOK_ACTIVE, LOOK_DONE, LOOK_FAILED})
            AddFile(LOOK_FILES[state], LookFile(state));
        // Each objective gets its own header and description text, so a mix-up between objectives
        // or between the two kinds of text shows in a comparison.
        for (int i = 0; i < CFakeGameDatabase::OBJECTIVE_COUNT; ++i) {
            oManagers.pTexts->AddText(CFakeGameDatabase::ObjectiveHeader(i), HeaderText(i));
            oManagers.pTexts->AddText(CFakeGameDatabase::ObjectiveText(i), DescriptionText(i));
        }
        SetMission(CFakeGameDatabase::MISSION_NAME);
    }

    // Null removes the variable.
    void SetMission(const char* name) {
        // The old slot is destroyed before the new one is made. Plain assignment would construct
        // the new slot first, and two slots for one variable would exist for a moment.
        pMission.reset();
        if (name != nullptr)
            pMission = std::make_unique<CGlobalVarSlot>(CUIObjectiveScreen::MISSION_VARIABLE, name);
    }
    // The objectives' variables of mission m1; null leaves one missing.
    void SetStatuses(const CStatusValues& values) {
        // Clearing first drops the variables of the previous case, so a null entry really leaves
        // its variable unset. For {"1", nullptr, "-1"} only temp.m1.objective0 and
        // temp.m1.objective2 are set. The mission name is fixed in the variable names, so these
        // values do not apply to mission m2.
        vStatuses.clear();
        for (size_t i = 0; i < values.size(); ++i) {
            if (values[i] != nullptr)
                vStatuses.push_back(std::make_unique<CGlobalVarSlot>(
                    ("temp.m1.objective" + std::to_string(i)).c_str(), values[i]));
        }
    }
    IUIContainer* NewScreen() {
        auto* screen = CreateCommonObject<IUIContainer>(CLASS_ID_UI_OBJECTIVE_SCREEN);
        // vHeld keeps the screen until the test ends, so callers use the returned pointer without
        // releasing it.
        if (screen != nullptr)
            vHeld.emplace_back(screen);
        return screen;
    }
    // Read from its file, placed on the screen, still hidden.
    IUIContainer* ReadScreen(const std::string& file = ObjectiveScreenFile()) {
        IUIContainer* screen = NewScreen();
        if (screen != nullptr) {
            // The tree is read first because it creates the children and sizes that Reposition
            // then lays out against the screen. Nothing is filled yet, which lets a test change
            // texts or variables before it calls ShowWindow(1).
            ReadTree(file, [&](IDataTree* tree) { screen->SerializeTree(tree); });
            screen->SetParent(pParent);
            screen->Reposition(&SCREEN);
        }
        return screen;
    }
    // Shown with the objectives' variables at those values.
    IUIShortcutBar* ShownBar(const CStatusValues& values, const char* barFile = OBJECTIVE_HEADER_FILE) {
        // Statuses must be in place before ShowWindow(1), which reads them. Each call builds a new
        // screen, so no bars carry over from an earlier case. The result is null if the screen
        // could not be made or has no objectives bar.
        SetStatuses(values);
        IUIContainer* screen = ReadScreen(ObjectiveScreenFile(ObjectivesBarItem(barFile)));
        if (screen == nullptr)
            return nullptr;
        screen->ShowWindow(1);
        return ObjectivesBar(screen);
    }

    CRefPtr<CFakeGameDatabase> pDatabase = new CFakeGameDatabase;
    // Declared after pDatabase, so it is initialised from a live object and destroyed before that
    // reference is dropped.
    CRegistrySlot oDatabaseSlot{SINGLETON_OBJECTS_DB, pDatabase};
    std::unique_ptr<CGlobalVarSlot> pMission;
    std::vector<std::unique_ptr<CGlobalVarSlot>> vStatuses;
};

// Status -1 hides an objective, and 0, 1 and 2 select the active, done and failed looks. An unset
// variable counts as active unless the objective is secret, in which case it hides. So {"1",
// nullptr, "-1"} gives {0, done} and {1, active}, and with objective 1 secret only {0, done} is
// left. Status 3 still shows a bar but matches no look, so the window keeps its own state.
TEST_F(UIObjectiveScreenTest, TheVariablesDecideWhichObjectivesShowAndInWhichLook) {
    const struct {
        const char* name;
        CStatusValues values;
        std::array<bool, 3> secret;
        std::vector<std::vector<int>> bars;
    } CASES[] = {
        {"done, missing, hidden", {"1", nullptr, "-1"}, {}, {{0, LOOK_DONE}, {1, LOOK_ACTIVE}}},
        {"a missing secret one is hidden", {"1", nullptr, "-1"}, {false, true, false}, {{0, LOOK_DONE}}},
        {"a secret one set to 0 shows",
         {"1", "0", "-1"},
         {false, true, false},
         {{0, LOOK_DONE}, {1, LOOK_ACTIVE}}},
        {"failed, and a status of no look",
         {"2", "3", nullptr},
         {},
         {{0, LOOK_FAILED}, {1, OWN_LOOK}, {2, LOOK_ACTIVE}}},
    };
    for (const auto& tested : CASES) {
        SCOPED_TRACE(tested.name);
        // Every flag is written in each case because the database is shared by them all; otherwise
        // a secret set by one case would leak into the next.
        for (size_t i = 0; i < tested.secret.size(); ++i)
            pDatabase->Mission()->Objectives[i].Secret = tested.secret[i];
        IUIShortcutBar* bar = ShownBar(tested.values);
        ASSERT_NE(bar, nullptr);
        // Fatal on a mismatch, because the loop below relies on each header having a status window
        // and on the number of bars.
        ASSERT_EQ(Bars(bar), tested.bars);
        for (int i = 0; i < bar->GetNumBars(); ++i) {
            IUIElement* header = bar->GetBar(i);
            const int objective = header->GetElementID();
            EXPECT_EQ(Placement(StatusWindow(header)), STATUS_PLACEMENT) << "the look keeps the place";
            EXPECT_EQ(header->GetStateText(0), HeaderText(objective));
            // The header has two states, and both must carry the name, or it would vanish when the
            // header changes state.
            EXPECT_EQ(header->GetStateText(1), HeaderText(objective));
            ASSERT_EQ(bar->GetNumItems(i), 1);
            EXPECT_EQ(bar->GetItem(i, 0)->GetStateText(0), DescriptionText(objective));
        }
    }
    // The last lookup is examined only after this check, since back() on an empty vector is
    // undefined.
    ASSERT_FALSE(pDatabase->vLookups.empty());
    EXPECT_EQ(pDatabase->vLookups.back().name, "m1");
    EXPECT_EQ(pDatabase->vLookups.back().kind, GAME_STATS_MISSION);
}

// The first objective's variable as "%i" reads it; the others are hidden.
TEST_F(UIObjectiveScreenTest, AStatusIsReadAsAnIntegerOfAnyBase) {
    // With "%i" the prefix picks the base and reading stops at the first character that does not
    // fit. "0x1" is 1, "1 of 3" is 1 and "-0x1" is -1, which hides the objective. "010" is octal
    // 8, a status without a look, so a decimal reading would also be noticed. "done" holds no
    // number and counts as active.
    const struct {
        const char* value;
        std::vector<std::vector<int>> bars;
    } CASES[] = {
        {"0x1", {{0, LOOK_DONE}}},    {"0X2", {{0, LOOK_FAILED}}},  {" 2", {{0, LOOK_FAILED}}},
        {"1 of 3", {{0, LOOK_DONE}}}, {"+1", {{0, LOOK_DONE}}},     {"-0x1", {}},
        {"010", {{0, OWN_LOOK}}},     {"done", {{0, LOOK_ACTIVE}}}, {"", {{0, LOOK_ACTIVE}}},
    };
    for (const auto& tested : CASES) {
        SCOPED_TRACE(tested.value);
        IUIShortcutBar* bar = ShownBar({tested.value, "-1", "-1"});
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(Bars(bar), tested.bars);
    }
}

TEST_F(UIObjectiveScreenTest, TheFirstActiveObjectiveIsOpenedAndSelected) {
    // Both open and selection go by bar position, not by objective index. In {"1", "-1", "0"}
    // objective 1 is hidden, so active objective 2 is bar 1: the flags are {false, true} and the
    // selection is {1, -1}, where -1 means that no item is selected. With {"0", "0", "1"} only the
    // first of two active ones opens, and with no active one nothing is open or selected.
    const struct {
        CStatusValues values;
        std::vector<bool> open;
        std::vector<int> selection;
    } CASES[] = {
        {{"1", "2", "0"}, {false, false, true}, {2, -1}},
        {{"0", "0", "1"}, {true, false, false}, {0, -1}},
        {{"1", "-1", "0"}, {false, true}, {1, -1}},
        {{"1", "2", "3"}, {false, false, false}, {-1, -1}},
    };
    for (const auto& tested : CASES) {
        // Building a std::string from null is undefined, so the cases of this table must give all
        // three values.
        SCOPED_TRACE(std::string(tested.values[0]) + tested.values[1] + tested.values[2]);
        IUIShortcutBar* bar = ShownBar(tested.values);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(OpenFlags(bar), tested.open);
        EXPECT_EQ(Selection(bar), tested.selection);
    }
}

TEST_F(UIObjectiveScreenTest, OnlyAChangeFromHiddenToShownFillsTheBarAnew) {
    IUIShortcutBar* bar = ShownBar({"1", nullptr, "-1"});
    ASSERT_NE(bar, nullptr);
    IUIContainer* screen = dynamic_cast<IUIContainer*>(bar->GetParent());
    ASSERT_NE(screen, nullptr);
    // A fill looks up the mission once, so the number of lookups serves as the count of fills.
    ASSERT_EQ(pDatabase->vLookups.size(), 1u);
    IUIElement* first = bar->GetBar(0);

    // The variables now ask for three bars. Showing a screen that is already visible must ignore
    // them: the same header object and the old two bars remain.
    SetStatuses({"2", "1", "0"});
    screen->ShowWindow(1);
    EXPECT_EQ(pDatabase->vLookups.size(), 1u);
    EXPECT_EQ(bar->GetBar(0), first);
    EXPECT_EQ(Bars(bar), (std::vector<std::vector<int>>{{0, LOOK_DONE}, {1, LOOK_ACTIVE}}));

    screen->ShowWindow(0);
    EXPECT_FALSE(screen->IsVisible());
    EXPECT_EQ(bar->GetNumBars(), 2) << "hiding keeps the content";
    // Now the change from hidden to shown takes place, and the values set earlier arrive: 2, 1 and
    // 0 become failed, done and active.
    screen->ShowWindow(1);
    EXPECT_TRUE(screen->IsVisible());
    EXPECT_EQ(pDatabase->vLookups.size(), 2u);
    EXPECT_EQ(Bars(bar), (std::vector<std::vector<int>>{{0, LOOK_FAILED}, {1, LOOK_DONE}, {2, LOOK_ACTIVE}}));

    // A mission the database does not know leaves the bar empty.
    screen->ShowWindow(0);
    // The screen is hidden first, as a change of mission is noticed only at the next fill. That
    // fill must also remove the three bars of the mission before.
    SetMission("m2");
    screen->ShowWindow(1);
    EXPECT_EQ(bar->GetNumBars(), 0);
    EXPECT_EQ(pDatabase->vLookups.back().name, "m2");
    screen->ShowWindow(0);
    // Without the mission variable the lookup is still made, and the bar stays empty.
    SetMission(nullptr);
    screen->ShowWindow(1);
    EXPECT_EQ(bar->GetNumBars(), 0);
    EXPECT_EQ(pDatabase->vLookups.back().name, "");
}

// Three bars, the first open with a description of seven lines: far more
// than the 100 points of the bar's content area. The scroll bar is taken
// before the bars come: the header of objective 1 has its element identifier.
TEST_F(UIObjectiveScreenTest, TheWheelScrollsTheObjectivesBar) {
    // A line of 242 points holds 30 characters of 8 points, so 200 characters take seven lines of
    // 16, or 112 points. The text has to be replaced before the screen is shown, because the fill
    // copies it into the description.
    oManagers.pTexts->AddText(CFakeGameDatabase::ObjectiveText(0), std::wstring(200, L'a'));
    SetStatuses({"0", "0", "0"});
    IUIContainer* screen = ReadScreen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(ObjectivesBar(screen), nullptr);
    IUIScrollBar* scrollBar = ScrollBarOf(ObjectivesBar(screen));
    ASSERT_NE(scrollBar, nullptr);
    screen->ShowWindow(1);
    // A position far past the end is held at the maximum, which reveals the scroll range. It must
    // exceed 45, or the two-notch case would stop at the end of the range instead of showing the
    // step.
    scrollBar->SetPosition(1000);
    ASSERT_GT(scrollBar->GetPosition(), 45);
    // The expected positions fit a step of 22.5 points a notch, cut to whole points: 1 gives 22, 2
    // gives 45 and 0.5 gives 11 from 11.25. The last point has x 50, left of the bar's edge at
    // 100, so the wheel is not taken and the position stays.
    const struct {
        const char* name;
        CVec2 point;
        float delta;
        bool handled;
        int position;
    } CASES[] = {
        {"a notch", {200, 100}, 1, true, 22},
        {"two notches", {200, 100}, 2, true, 45},
        {"half a notch", {200, 100}, 0.5f, true, 11},
        {"beside the bar", {50, 100}, 1, false, 0},
    };
    for (const auto& tested : CASES) {
        SCOPED_TRACE(tested.name);
        // The wheel moves from the current position, so every case starts again at 0.
        scrollBar->SetPosition(0);
        EXPECT_EQ(screen->OnMouseWheel(&tested.point, 0, tested.delta), tested.handled);
        EXPECT_EQ(scrollBar->GetPosition(), tested.position);
    }
}

// Neither a screen never read nor one without a shortcut bar of element
// identifier 10 has anything to fill or scroll.
TEST_F(UIObjectiveScreenTest, WithoutItsBarTheScreenFillsNothingAndTakesNoWheel) {
    // All three are active, so a fill that wrongly went ahead would leave bars and a lookup
    // behind.
    SetStatuses({"0", "0", "0"});
    const CVec2 point = {200, 100};
    IUIContainer* unread = NewScreen();
    ASSERT_NE(unread, nullptr);
    EXPECT_FALSE(unread->OnMouseWheel(&point, 0, 1));

    // The first case has a complete shortcut bar with identifier 12 instead of 10, the second has
    // the right identifier on a static window. Identifier and class must both match.
    const struct {
        const char* name;
        std::string children;
    } CASES[] = {
        {"no child 10", ObjectivesBarItem(OBJECTIVE_HEADER_FILE, 12)},
        {"child 10 is no shortcut bar", WindowElement("item", CLASS_ID_UI_STATIC, 10, 300, 110)},
    };
    for (const auto& tested : CASES) {
        SCOPED_TRACE(tested.name);
        IUIContainer* screen = ReadScreen(ObjectiveScreenFile(tested.children));
        ASSERT_NE(screen, nullptr);
        screen->ShowWindow(1);
        EXPECT_TRUE(screen->IsVisible());
        // Without a bar the database is not even asked. The log is shared by both cases, so it
        // must stay empty throughout.
        EXPECT_TRUE(pDatabase->vLookups.empty());
        EXPECT_FALSE(screen->OnMouseWheel(&point, 0, 1));
        // Only the first case has a child 12; in the second the cast gives null and the check is
        // skipped.
        if (auto* other = dynamic_cast<IUIShortcutBar*>(screen->GetChild(12))) {
            EXPECT_EQ(other->GetNumBars(), 0);
        }
    }
}

// Done, active and failed: without a shown status window or a look that reads,
// nothing is restyled; only a bar whose status window shows is opened.
TEST_F(UIObjectiveScreenTest, AHeaderIsRestyledOnlyThroughItsStatusWindowAndALookThatReads) {
    enum ELooks { LOOKS_READ, LOOKS_BROKEN, LOOKS_MISSING };
    // Every case uses the statuses done, active and failed, so bar 1 is the one that may open. It
    // opens when its status window is visible, even if the look cannot be read, and stays closed
    // when that window is hidden or absent.
    const struct {
        const char* name;
        const char* barFile;
        ELooks looks;
        std::vector<int> states;
        std::vector<bool> opened;
    } CASES[] = {
        {"a header without status window",
         BAR_FILE,
         LOOKS_READ,
         {NO_STATUS_WINDOW, NO_STATUS_WINDOW, NO_STATUS_WINDOW},
         {false, false, false}},
        {"a hidden status window",
         HIDDEN_STATUS_HEADER_FILE,
         LOOKS_READ,
         {OWN_LOOK, OWN_LOOK, OWN_LOOK},
         {false, false, false}},
        {"looks that do not parse",
         OBJECTIVE_HEADER_FILE,
         LOOKS_BROKEN,
         {OWN_LOOK, OWN_LOOK, OWN_LOOK},
         {false, true, false}},
        {"no look files",
         OBJECTIVE_HEADER_FILE,
         LOOKS_MISSING,
         {OWN_LOOK, OWN_LOOK, OWN_LOOK},
         {false, true, false}},
    };
    for (const auto& tested : CASES) {
        SCOPED_TRACE(tested.name);
        // The three files are written or removed anew for each case, so the result does not depend
        // on what the case before left in the storage.
        for (int state : {LOOK_ACTIVE, LOOK_DONE, LOOK_FAILED}) {
            if (tested.looks == LOOKS_MISSING)
                pStorage->DestroyElement((std::string(LOOK_FILES[state]) + ".xml").c_str());
            else
                AddFile(LOOK_FILES[state],
                        tested.looks == LOOKS_READ ? LookFile(state) : "<base CurrentState=");
        }
        IUIShortcutBar* bar = ShownBar({"1", "0", "2"}, tested.barFile);
        ASSERT_NE(bar, nullptr);
        // A header that cannot be restyled still gets its bar, so the count is three in each case.
        ASSERT_EQ(bar->GetNumBars(), 3);
        for (int i = 0; i < 3; ++i) {
            IUIElement* status = StatusWindow(bar->GetBar(i));
            EXPECT_EQ(status != nullptr ? status->GetCurrentState() : NO_STATUS_WINDOW, tested.states[i])
                << i;
        }
        EXPECT_EQ(bar->GetBar(0)->GetCurrentState(), 0) << "the done objective's header keeps its state";
        EXPECT_EQ(bar->GetBar(0)->GetStateText(0), HeaderText(0));
        EXPECT_EQ(OpenFlags(bar), tested.opened);
    }
}

// A header that is itself a hidden objectives screen whose bar reads this
// same header file would fill itself while shown, and so on without end.
TEST_F(UIObjectiveScreenTest, AHeaderThatIsAnObjectivesScreenOfTheSameFilesStaysEmpty) {
    constexpr const char* NESTED_FILE = "objectives\\nested";
    // The template names its own file as the bar file of its inner bar, which closes the circle.
    // It starts hidden, so that showing it would count as a change that triggers a fill.
    AddFile(NESTED_FILE, TemplateFile("<Element" + Attribute("ClassTypeID", CLASS_ID_UI_OBJECTIVE_SCREEN) +
                                      Attribute("ElementID", HEADER_ID) + Attribute("VisibleFlag", 0) +
                                      "><WindowSize x=\"250\" y=\"26\"/><Children>" +
                                      ObjectivesBarItem(NESTED_FILE) + "</Children></Element>"));
    IUIShortcutBar* bar = ShownBar({"0", "1", "2"}, NESTED_FILE);
    ASSERT_NE(bar, nullptr);
    // The outer screen must still fill normally; only the nesting stops.
    ASSERT_EQ(bar->GetNumBars(), 3);
    for (int i = 0; i < 3; ++i) {
        auto* nested = dynamic_cast<IUIContainer*>(bar->GetBar(i));
        ASSERT_NE(nested, nullptr) << i;
        IUIShortcutBar* nestedBar = ObjectivesBar(nested);
        // Either outcome is accepted, a nested screen without a bar or one whose bar is empty,
        // since both end the recursion.
        EXPECT_TRUE(nestedBar == nullptr || nestedBar->GetNumBars() == 0) << i;
    }
}

// The first objective has no name of its own, the second no description.
TEST_F(UIObjectiveScreenTest, AMissingTextLeavesTheHeaderOrTheDescriptionEmpty) {
    // No text is stored under this name, so the lookups of one header and one description fail.
    // They are put on different objectives to show that the other text of each is unaffected.
    pDatabase->Mission()->Objectives[0].Header = "textes\\objectives\\none";
    pDatabase->Mission()->Objectives[1].DescriptionText = "textes\\objectives\\none";
    IUIShortcutBar* bar = ShownBar({"0", "0", "-1"});
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetNumBars(), 2);
    EXPECT_EQ(bar->GetBar(0)->GetStateText(0), std::wstring());
    EXPECT_EQ(bar->GetBar(1)->GetStateText(0), HeaderText(1));
    ASSERT_EQ(bar->GetNumItems(1), 1);
    EXPECT_EQ(bar->GetItem(1, 0)->GetStateText(0), std::wstring());
    EXPECT_EQ(bar->GetItem(0, 0)->GetStateText(0), DescriptionText(0));

    // The word for any objective stands in for a missing name.
    oManagers.pTexts->AddString("objective", L"Objective");
    auto* screen = dynamic_cast<IUIContainer*>(bar->GetParent());
    ASSERT_NE(screen, nullptr);
    // The new word reaches the header only through another fill, hence the hide and show. Bar 1
    // has a name of its own and must keep it.
    screen->ShowWindow(0);
    screen->ShowWindow(1);
    EXPECT_EQ(bar->GetBar(0)->GetStateText(0), std::wstring(L"Objective"));
    EXPECT_EQ(bar->GetBar(0)->GetStateText(1), std::wstring(L"Objective"));
    EXPECT_EQ(bar->GetBar(1)->GetStateText(0), HeaderText(1));
}

TEST_F(UIObjectiveScreenTest, TheScreenFormKeepsTheFlagAndFindsTheBar) {
    // Both values are tried, so a flag that is dropped on reading and written back as a constant
    // fails in one of the two rounds.
    for (const bool showAll : {false, true}) {
        SCOPED_TRACE(showAll);
        IUIContainer* screen = ReadScreen(
            ObjectiveScreenFile(ObjectivesBarItem(), Attribute("ShowAllObjectives", showAll ? 1 : 0)));
        ASSERT_NE(screen, nullptr);
        // Written before the screen is ever shown, so that the copy read from this text starts
        // hidden too and its first ShowWindow(1) fills the bar.
        const std::string written = WriteTree([&](IDataTree* tree) { screen->SerializeTree(tree); });
        const std::string flag = std::string("ShowAllObjectives=\"") + (showAll ? "1" : "0") + "\"";
        EXPECT_NE(written.find(flag), std::string::npos) << written;

        IUIContainer* again = ReadScreen(written);
        ASSERT_NE(again, nullptr);
        EXPECT_NE(WriteTree([&](IDataTree* tree) { again->SerializeTree(tree); }).find(flag),
                  std::string::npos);
        SetStatuses({"1", nullptr, "-1"});
        again->ShowWindow(1);
        ASSERT_NE(ObjectivesBar(again), nullptr);
        // The expected bars are the same for both values: even with the flag set, the objective at
        // -1 stays hidden.
        EXPECT_EQ(Bars(ObjectivesBar(again)),
                  (std::vector<std::vector<int>>{{0, LOOK_DONE}, {1, LOOK_ACTIVE}}));
    }
}

TEST_F(UIObjectiveScreenTest, ASavedGameKeepsTheFlagAndTheBarAmongTheChildren) {
    SetStatuses({"1", nullptr, "-1"});
    IUIContainer* screen =
        ReadScreen(ObjectiveScreenFile(ObjectivesBarItem(), Attribute("ShowAllObjectives", 1)));
    ASSERT_NE(screen, nullptr);
    screen->ShowWindow(1);
    const Bytes saved = SavedInChunkOne([&](IStructureSaver* saver) { screen->Serialize(saver); }, pFactory);
    using C = CUIObjectiveScreen;
    // An ASSERT inside a lambda leaves only that lambda, so the test itself goes on after a
    // failure here.
    const auto expectSavedFlag = [&](const Bytes& bytes) {
        ASSERT_TRUE(InChunkOne(bytes, [&](IStructureSaver* reader) {
            EXPECT_EQ(reader->CountChunks(C::CHUNK_CONTAINER), 1);
            EXPECT_EQ(reader->CountChunks(C::CHUNK_OBJECTIVES_BAR), 1);
            // Starts at 2, which is neither flag value, so a read that stores nothing is caught.
            uint8_t flag = 2;
            ASSERT_EQ(reader->GetChunkLength(C::CHUNK_SHOW_ALL_OBJECTIVES), 1);
            reader->DataChunk(C::CHUNK_SHOW_ALL_OBJECTIVES, &flag, sizeof(flag));
            EXPECT_EQ(flag, 1);
        }));
    };
    expectSavedFlag(saved);

    IUIContainer* loaded = NewScreen();
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(InChunkOne(
        saved, [&](IStructureSaver* saver) { loaded->Serialize(saver); }, pFactory));
    loaded->SetParent(pParent);
    loaded->Reposition(&SCREEN);
    IUIShortcutBar* bar = ObjectivesBar(loaded);
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(bar, ObjectivesBar(screen));
    // The loaded screen has not been shown by a call, and the comparison finds the two bars that
    // were there when the game was saved.
    EXPECT_EQ(Bars(bar), (std::vector<std::vector<int>>{{0, LOOK_DONE}, {1, LOOK_ACTIVE}}));
    expectSavedFlag(SavedInChunkOne([&](IStructureSaver* saver) { loaded->Serialize(saver); }, pFactory));

    // The bar it fills and scrolls is its own child.
    SetStatuses({"2", "0", "0"});
    // The screen was saved while visible, so it must be hidden before showing it can count as a
    // change. The new statuses yield three bars instead of two, which proves that the loaded bar
    // was refilled.
    loaded->ShowWindow(0);
    loaded->ShowWindow(1);
    EXPECT_EQ(Bars(bar),
              (std::vector<std::vector<int>>{{0, LOOK_FAILED}, {1, LOOK_ACTIVE}, {2, LOOK_ACTIVE}}));
    const CVec2 point = {200, 100};
    EXPECT_TRUE(loaded->OnMouseWheel(&point, 0, 1));
}

}  // namespace
