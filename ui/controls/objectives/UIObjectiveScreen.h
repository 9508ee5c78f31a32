#pragma once
// The objectives screen: the current mission's objectives in a shortcut bar
// (the child of element identifier OBJECTIVES_BAR_ID), one bar per objective
// the player may see. Each time the screen goes from hidden to shown it
// fills the bar anew from the game database's description of the mission
// named by MISSION_VARIABLE and from the variables the mission's scripts set
// for each objective ("temp.<mission>.objective<i>", read as "%i"):
//
//   -1 hidden, 0 active, 1 done, 2 failed; any other value shows the
//   objective without a status look. A missing variable counts as 0, or as
//   -1 for a secret objective.
//
// A bar's header shows the objective's name and, in its child of element
// identifier STATUS_ID, the status: the look file of the status (a window's
// screen-file keys) is read over that child, which keeps its place. The
// bar's one item is the objective's description, empty when its text is
// missing. The first active objective whose header shows its status element
// has its bar opened and selected. While shown, the screen keeps its
// content: changes of the variables show at the next showing.
//
// The bar is held by an ordinary reference: the child list owns it.

#include <cstdint>

#include "base/RefCount.h"
#include "ui/IUIShortcutBar.h"
#include "ui/window/MultipleWindow.h"

constexpr int CLASS_ID_UI_OBJECTIVE_SCREEN = 0x1000110F;

class CUIObjectiveScreen : public CMultipleWindow {
public:
    static constexpr uint8_t CHUNK_CONTAINER = 1;
    static constexpr uint8_t CHUNK_SHOW_ALL_OBJECTIVES = 2;
    static constexpr uint8_t CHUNK_OBJECTIVES_BAR = 3;

    static constexpr int OBJECTIVES_BAR_ID = 10;
    // In every bar header: the window that shows the objective's status.
    static constexpr int STATUS_ID = 11;
    static constexpr const char* MISSION_VARIABLE = "Mission.Current.Name";

    // What an objective's variable says.
    static constexpr int STATUS_HIDDEN = -1;
    static constexpr int STATUS_ACTIVE = 0;
    static constexpr int STATUS_DONE = 1;
    static constexpr int STATUS_FAILED = 2;

    CUIObjectiveScreen() = default;
    CUIObjectiveScreen& operator=(CUIObjectiveScreen&&) = default;

    // The container's keys, then "ShowAllObjectives"; reading then takes the
    // objectives bar from the children.
    int SerializeTree(IDataTree* tree) override;
    int Serialize(IStructureSaver* saver) override;
    ~CUIObjectiveScreen() override = default;
    // Stores the flag (no slide). Only a change between hidden and shown
    // does anything more: showing fills the objectives bar anew. Without a
    // bar nothing is filled.
    void ShowWindow(int visibleFlag) override;
    // The objectives bar's answer; false without a bar.
    bool OnMouseWheel(const CVec2* point, int buttons, float delta) override;

protected:
    CRefPtr<IUIShortcutBar> pObjectivesBar;
    // Kept for the screens that set it; the objectives shown do not depend on it.
    bool bShowAllObjectives = false;

private:
    void FillObjectives();
};
