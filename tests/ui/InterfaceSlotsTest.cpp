// The interface module's interfaces, and the screens module's visitor that
// its windows draw through, keep their operations in the order the modules'
// classes were built with (see tests/support/InterfaceSlots.h).
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "outside/screens/IUIVisitor.h"
#include "tests/support/InterfaceSlots.h"
#include "ui/IMaskManager.h"
#include "ui/IUIButton.h"
#include "ui/IUIColorTextScroll.h"
#include "ui/IUIComboBox.h"
#include "ui/IUIComplexScroll.h"
#include "ui/IUIConsole.h"
#include "ui/IUIContainer.h"
#include "ui/IUICreditsScroller.h"
#include "ui/IUIDialog.h"
#include "ui/IUIEditBox.h"
#include "ui/IUIElement.h"
#include "ui/IUIListControl.h"
#include "ui/IUIListRow.h"
#include "ui/IUIListSorter.h"
#include "ui/IUIMask.h"
#include "ui/IUIMiniMap.h"
#include "ui/IUINumberIndicator.h"
#include "ui/IUIObjMap.h"
#include "ui/IUIScreen.h"
#include "ui/IUIScrollBar.h"
#include "ui/IUIScrollTextBox.h"
#include "ui/IUIShortcutBar.h"
#include "ui/IUISlider.h"
#include "ui/IUIStatic.h"
#include "ui/IUIStatusBar.h"
#include "ui/IUITimeCounter.h"
#include "ui/IUIVideoButton.h"
#include "ui/bridges/MedalsBridge.h"
#include "ui/bridges/MessageBoxBridge.h"
#include "ui/bridges/ObjectiveScreenBridge.h"
#include "ui/window/UISubRect.h"

namespace {

// Two kinds of check share this file. Sizes, bareness and base classes are asserted while it
// compiles, so a break there stops the build, while the slot numbers are compared when the test
// runs. Twelve bytes leave room for three four-byte values, such as the {0x1234, 1, 2} that
// BridgeTest fills a message with; a wider or added field changes the total.
static_assert(sizeof(SUIMessage) == 12);
// The size is also the stride of an array of these, so a field that is added, widened or realigned
// would move every element after the first for code built with the old layout.
static_assert(sizeof(SUISubRect) == 32);

// A group shares one assertion, so a failure names the group and not the culprit.
// IUIMessageBoxOperations stands here in its own right, while the table below takes the rows of
// its two operations through CUIMessageBoxBridge.
static_assert(AreBareInterfaces<IUIElement, IUIContainer, IUIConsole, IUIEditBox, IUIMessageBoxOperations,
                                IUIMask, IMaskManager, IUIVisitor>());
// The three differ in their base: the list control starts at row 58, after a container's rows,
// while rows and sorters come straight after IRefCount. Both of these list Serialize at 5, the row
// it already has there, so it takes no new one and their own operations start at 6.
static_assert(AreBareInterfaces<IUIListControl, IUIListRow, IUIListSorter>());
// Both build on the container's 57 rows. The text box adds one operation, at 58, and the complex
// scroll two, at 58 and 59, so the next free rows are 59 and 60.
static_assert(AreBareInterfaces<IUIScrollTextBox, IUIComplexScroll>());
// This one adds the longest run on top of a container: fourteen operations in rows 58 to 71, which
// makes 72 the next free row.
static_assert(AreBareInterfaces<IUIShortcutBar>());
// The mini map starts at row 50, directly after IUIElement, so it has no child operations. Its
// eleven rows run from 50 to 60, past the 58 where a container's descendants begin, so a row
// number alone does not tell which base an interface has.
static_assert(AreBareInterfaces<IUIMiniMap>());
// Unlike the mini map, the objectives map begins at row 58 and so carries the container's child
// operations below its own two.
static_assert(AreBareInterfaces<IUIObjMap>());
// An element and a container side by side: the number indicator takes rows 50 to 52, the status
// bar 58 to 61.
static_assert(AreBareInterfaces<IUINumberIndicator, IUIStatusBar>());
// The time counter and the credits scroller add nothing to IUIElement, so their next free row
// stays 50. The video button adds two operations and moves its own to 52.
static_assert(AreBareInterfaces<IUITimeCounter, IUIVideoButton, IUICreditsScroller>());
// Static, button and dialog declare no operations of their own in the table. The first two end
// where the element ends, at 50, and the dialog where the container ends, at 58. The slider adds
// five, in rows 50 to 54.
static_assert(AreBareInterfaces<IUIStatic, IUIButton, IUIDialog, IUISlider>());
// All four start at row 58. Screen, scroll bar and combo box each add six operations and end at
// 64; the colour text scroll adds one and ends at 59.
static_assert(AreBareInterfaces<IUIScreen, IUIScrollBar, IUIComboBox, IUIColorTextScroll>());

// The objectives screen and the medals grid show other modules the container
// itself, and the message box the container with its two operations.
static_assert(std::is_base_of_v<CTRefCount<IUIContainer>, CUIObjectiveScreenBridge>);
// std::is_base_of_v also holds for an indirect or private base, so this proves that the container
// is among the bases, not that a pointer converts to it. It needs the complete bridge class, hence
// the bridge headers above.
static_assert(std::is_base_of_v<CTRefCount<IUIContainer>, CUIMedalsBridge>);
// This ties the two halves of the message box case together: its operations are looked up through
// the bridge, its next free row through IUIMessageBoxOperations.
static_assert(std::is_base_of_v<CTRefCount<IUIMessageBoxOperations>, CUIMessageBoxBridge>);

// Each interface lists the operations it declares itself; the row of its
// first one shows that its base interfaces hold exactly the rows before.
std::vector<SInterfaceCase> InterfaceCases() {
    // Rows count from 1, as the visitor shows, whose first operation is in row 1. IRefCount fills
    // 1 to 5, IUIElement 6 to 49 and IUIContainer 50 to 57. NextRow gives the first row after the
    // last operation, so an operation appended to an interface is noticed even though no listed
    // row moves. One added to IUIElement shifts all that build on it: the container would start at
    // 51 and the dialog end at 59. A change to a base therefore means going through the cases of
    // its descendants too.
    return {
        {"IUIElement",
         {SLOT(IUIElement, SerializeTree, 6),
          SLOT(IUIElement, Update, 7),
          SLOT(IUIElement, Reposition, 8),
          SLOT(IUIElement, Draw, 9),
          SLOT(IUIElement, Visit, 10),
          SLOT(IUIElement, SetTexture, 11),
          SLOT(IUIElement, GetTexture, 12),
          SLOT(IUIElement, SetTextureCoords, 13),
          SLOT(IUIElement, SetPlacement, 14),
          SLOT(IUIElement, SetElementID, 15),
          SLOT(IUIElement, SetBoundRect, 16),
          SLOT(IUIElement, OnMouseOver, 17),
          SLOT(IUIElement, OnMouseMove, 18),
          SLOT(IUIElement, OnButtonDown, 19),
          SLOT(IUIElement, OnButtonUp, 20),
          SLOT(IUIElement, OnRightButtonDown, 21),
          SLOT(IUIElement, OnRightButtonUp, 22),
          SLOT(IUIElement, OnMouseWheel, 23),
          SLOT(IUIElement, IsInside, 24),
          SLOT(IUIElement, OnKey, 25),
          SLOT(IUIElement, SetParent, 26),
          SLOT(IUIElement, GetParent, 27),
          SLOT(IUIElement, SetStateText, 28),
          SLOT(IUIElement, GetStateText, 29),
          SLOT(IUIElement, SetTextColor, 30),
          SLOT(IUIElement, GetToolTip, 31),
          SLOT(IUIElement, SetStateToolTip, 32),
          SLOT(IUIElement, SetFocus, 33),
          SLOT(IUIElement, SetActive, 34),
          SLOT(IUIElement, IsActive, 35),
          SLOT(IUIElement, IsModal, 36),
          SLOT(IUIElement, SetState, 37),
          SLOT(IUIElement, GetCurrentState, 38),
          SLOT(IUIElement, IsVisible, 39),
          SLOT(IUIElement, GetVisibleFlag, 40),
          SLOT(IUIElement, ShowWindow, 41),
          SLOT(IUIElement, GetElementID, 42),
          SLOT(IUIElement, GetPlacement, 43),
          SLOT(IUIElement, GetPositionFlag, 44),
          SLOT(IUIElement, ProcessMessage, 45),
          SLOT(IUIElement, Pick, 46),
          SLOT(IUIElement, GetManipulator, 47),
          SLOT(IUIElement, GetTextSize, 48),
          SLOT(IUIElement, Duplicate, 49),
          NextRow<IUIElement>(50)}},
        {"IUIContainer",
         {SLOT(IUIContainer, AddChild, 50), SLOT(IUIContainer, RemoveChild, 51),
          SLOT(IUIContainer, RemoveAllChildren, 52), SLOT(IUIContainer, GetChild, 53),
          SLOT(IUIContainer, BringToFront, 54), SLOT(IUIContainer, SendToBack, 55),
          SLOT(IUIContainer, SetModal, 56), SLOT(IUIContainer, SetFocusedChild, 57),
          NextRow<IUIContainer>(58)}},
        {"IUIStatic", {NextRow<IUIStatic>(50)}},
        {"IUIButton", {NextRow<IUIButton>(50)}},
        {"IUIDialog", {NextRow<IUIDialog>(58)}},
        {"IUISlider",
         {SLOT(IUISlider, SetMin, 50), SLOT(IUISlider, SetMax, 51), SLOT(IUISlider, SetStep, 52),
          SLOT(IUISlider, SetPosition, 53), SLOT(IUISlider, GetPosition, 54), NextRow<IUISlider>(55)}},
        {"IUIScreen",
         {SLOT(IUIScreen, IsEmpty, 58), SLOT(IUIScreen, Load, 59), SLOT(IUIScreen, SendUIMessage, 60),
          SLOT(IUIScreen, GetUIMessage, 61), SLOT(IUIScreen, ClearAcknowledgments, 62),
          SLOT(IUIScreen, MessageBoxOk, 63), NextRow<IUIScreen>(64)}},
        {"IUIScrollBar",
         {SLOT(IUIScrollBar, SetMin, 58), SLOT(IUIScrollBar, SetMax, 59), SLOT(IUIScrollBar, SetStep, 60),
          SLOT(IUIScrollBar, SetButtonStep, 61), SLOT(IUIScrollBar, SetPosition, 62),
          SLOT(IUIScrollBar, GetPosition, 63), NextRow<IUIScrollBar>(64)}},
        {"IUIComboBox",
         {SLOT(IUIComboBox, AddItem, 58), SLOT(IUIComboBox, GetSelectedItem, 59),
          SLOT(IUIComboBox, SelectItem, 60), SLOT(IUIComboBox, GetItemCount, 61),
          SLOT(IUIComboBox, GetItem, 62), SLOT(IUIComboBox, ClearItems, 63), NextRow<IUIComboBox>(64)}},
        {"IUIColorTextScroll", {SLOT(IUIColorTextScroll, AddColorText, 58), NextRow<IUIColorTextScroll>(59)}},
        {"IUIConsole",
         {SLOT(IUIConsole, IsSliding, 50), SLOT(IUIConsole, AddListener, 51), NextRow<IUIConsole>(52)}},
        {"IUIEditBox",
         {SLOT(IUIEditBox, SetCursor, 50), SLOT(IUIEditBox, GetCursor, 51),
          SLOT(IUIEditBox, SetSelection, 52), SLOT(IUIEditBox, GetSelection, 53),
          SLOT(IUIEditBox, SetMaxLength, 54), NextRow<IUIEditBox>(55)}},
        // The message box is a container whose bridge adds two operations.
        {"CUIMessageBoxBridge",
         {SLOT(CUIMessageBoxBridge, SetType, 58), SLOT(CUIMessageBoxBridge, GetResult, 59),
          NextRow<IUIMessageBoxOperations>(60)}},
        {"IUIListControl",
         {SLOT(IUIListControl, GetRowCount, 58), SLOT(IUIListControl, AddRow, 59),
          SLOT(IUIListControl, RemoveRow, 60), SLOT(IUIListControl, GetRow, 61),
          SLOT(IUIListControl, FindRow, 62), SLOT(IUIListControl, SelectRow, 63),
          SLOT(IUIListControl, GetSelectedRow, 64), SLOT(IUIListControl, UpdateList, 65),
          SLOT(IUIListControl, SetColumnSorter, 66), SLOT(IUIListControl, SortByColumn, 67),
          SLOT(IUIListControl, ReSort, 68), NextRow<IUIListControl>(69)}},
        // Rows and sorters hold IRefCount's five rows, Serialize the fifth.
        {"IUIListRow",
         {SLOT(IUIListRow, Serialize, 5), SLOT(IUIListRow, GetCellCount, 6), SLOT(IUIListRow, GetCell, 7),
          SLOT(IUIListRow, SetUserData, 8), SLOT(IUIListRow, GetUserData, 9), NextRow<IUIListRow>(10)}},
        {"IUIListSorter",
         {SLOT(IUIListSorter, Serialize, 5), SLOT(IUIListSorter, Compare, 6), NextRow<IUIListSorter>(7)}},
        {"IUIMiniMap",
         {SLOT(IUIMiniMap, Init, 50), SLOT(IUIMiniMap, SetTerrainTexture, 51),
          SLOT(IUIMiniMap, UpdateWarFog, 52), SLOT(IUIMiniMap, SetUnits, 53),
          SLOT(IUIMiniMap, SetShootAreas, 54), SLOT(IUIMiniMap, AddSignal, 55),
          SLOT(IUIMiniMap, AddMarker, 56), SLOT(IUIMiniMap, SetMarkerVisibleByName, 57),
          SLOT(IUIMiniMap, SetMarkerVisible, 58), SLOT(IUIMiniMap, RemoveMarkersByName, 59),
          SLOT(IUIMiniMap, RemoveMarkers, 60), NextRow<IUIMiniMap>(61)}},
        {"IUIScrollTextBox", {SLOT(IUIScrollTextBox, AppendText, 58), NextRow<IUIScrollTextBox>(59)}},
        {"IUIComplexScroll",
         {SLOT(IUIComplexScroll, AddItem, 58), SLOT(IUIComplexScroll, ClearItems, 59),
          NextRow<IUIComplexScroll>(60)}},
        {"IUIObjMap",
         {SLOT(IUIObjMap, UpdateMapQuad, 58), SLOT(IUIObjMap, SetMapTexture, 59), NextRow<IUIObjMap>(60)}},
        {"IUINumberIndicator",
         {SLOT(IUINumberIndicator, SetValue, 50), SLOT(IUINumberIndicator, ClearColors, 51),
          SLOT(IUINumberIndicator, AddColor, 52), NextRow<IUINumberIndicator>(53)}},
        {"IUIStatusBar",
         {SLOT(IUIStatusBar, SetChildText, 58), SLOT(IUIStatusBar, SetChildValue, 59),
          SLOT(IUIStatusBar, SetUnitProperty, 60), SLOT(IUIStatusBar, SetButtonsMask, 61),
          NextRow<IUIStatusBar>(62)}},
        {"IUIShortcutBar",
         {SLOT(IUIShortcutBar, AddBar, 58), SLOT(IUIShortcutBar, AddItem, 59),
          SLOT(IUIShortcutBar, AddItems, 60), SLOT(IUIShortcutBar, AddTextItem, 61),
          SLOT(IUIShortcutBar, UpdateLayout, 62), SLOT(IUIShortcutBar, GetSelection, 63),
          SLOT(IUIShortcutBar, SetSelection, 64), SLOT(IUIShortcutBar, IsBarOpen, 65),
          SLOT(IUIShortcutBar, SetBarOpen, 66), SLOT(IUIShortcutBar, GetBar, 67),
          SLOT(IUIShortcutBar, GetNumBars, 68), SLOT(IUIShortcutBar, GetNumItems, 69),
          SLOT(IUIShortcutBar, GetItem, 70), SLOT(IUIShortcutBar, RemoveAllBars, 71),
          NextRow<IUIShortcutBar>(72)}},
        {"IUITimeCounter", {NextRow<IUITimeCounter>(50)}},
        {"IUIVideoButton",
         {SLOT(IUIVideoButton, CallVideoPlayer11, 50), SLOT(IUIVideoButton, CallVideoPlayer12, 51),
          NextRow<IUIVideoButton>(52)}},
        {"IUICreditsScroller", {NextRow<IUICreditsScroller>(50)}},
        {"IUIMask", {SLOT(IUIMask, GetMaskData, 13), NextRow<IUIMask>(14)}},
        // The shared manager holds IRefCount's five rows and its own four:
        // Init, SetSerialMode, SetReloadMode and Clear.
        {"IMaskManager",
         {SLOT(IMaskManager, GetMask, 10), SLOT(IMaskManager, GetMaskName, 11), NextRow<IMaskManager>(12)}},
        {"IUIVisitor",
         {SLOT(IUIVisitor, DrawRects, 1), SLOT(IUIVisitor, DrawText, 2), SLOT(IUIVisitor, DrawLater, 3),
          NextRow<IUIVisitor>(4)}},
    };
}

// The whole table goes through one test, so the interface names at the head of the cases are what
// tells them apart.
TEST(InterfaceSlotsTest, EveryOperationSitsInTheSlotOfItsRow) { ExpectSlotsInRows(InterfaceCases()); }

}  // namespace
