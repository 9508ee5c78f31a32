/*
 * Turns class identifiers into new objects of the module. A constant table pairs each identifier
 * with an instance of one creator template, and the factory's constructor registers the pairs
 * while static objects are initialised. The module descriptor then names that factory.
 * GetUIClasses gives out the same table, so registration and readers elsewhere share one list and
 * one order. A new class needs its header and a row in the table.
 */
#include "base/KavioBinding.h"
#include "base/ModuleDescriptor.h"
#include "ui/UIClasses.h"
#include "ui/bridges/BasicBridges.h"
#include "ui/bridges/ColorTextScrollBridge.h"
#include "ui/bridges/ComboBoxBridge.h"
#include "ui/bridges/ComplexScrollBridge.h"
#include "ui/bridges/ConsoleBridge.h"
#include "ui/bridges/CreditsScrollerBridge.h"
#include "ui/bridges/EditBoxBridge.h"
#include "ui/bridges/ListBridge.h"
#include "ui/bridges/MedalsBridge.h"
#include "ui/bridges/MessageBoxBridge.h"
#include "ui/bridges/MiniMapBridge.h"
#include "ui/bridges/NumberIndicatorBridge.h"
#include "ui/bridges/ObjMapBridge.h"
#include "ui/bridges/ObjectiveScreenBridge.h"
#include "ui/bridges/ScreenBridge.h"
#include "ui/bridges/ScrollBarBridge.h"
#include "ui/bridges/ScrollTextBoxBridge.h"
#include "ui/bridges/ShortcutBarBridge.h"
#include "ui/bridges/SliderBridge.h"
#include "ui/bridges/StatusBarBridge.h"
#include "ui/bridges/TimeCounterBridge.h"
#include "ui/bridges/VideoButtonBridge.h"
#include "ui/controls/list/UIListRows.h"
#include "ui/controls/list/UIListSorters.h"
#include "ui/masks/MaskManager.h"
#include "ui/masks/UIMask.h"

namespace {

// Each T yields a separate function of the same signature, so its address fits the table's creator
// column. T must be constructible without arguments.
template <class T>
IRefCount* Create() {
    // Converted while T is still known: the IRefCount part need not lie at the start of the
    // object, and the compiler adjusts the address here.
    return static_cast<IRefCount*>(new T);
}

// Every class another file may ask for, in the order of registration: each
// creator runs once as the module loads, before any singleton exists.
constexpr SUIClass UI_CLASSES[] = {
    {CLASS_ID_UI_SCREEN, Create<CUIScreenBridge>},
    {CLASS_ID_UI_STATIC, Create<CUIStaticBridge>},
    {CLASS_ID_UI_BUTTON, Create<CUIButtonBridge>},
    {CLASS_ID_UI_CONSOLE, Create<CUIConsoleBridge>},
    {CLASS_ID_UI_STATUS_BAR, Create<CUIStatusBarBridge>},
    {CLASS_ID_UI_DIALOG, Create<CUIDialogBridge>},
    {CLASS_ID_UI_SLIDER, Create<CUISliderBridge>},
    {CLASS_ID_UI_SCROLL_BAR, Create<CUIScrollBarBridge>},
    {CLASS_ID_UI_LIST, Create<CUIListBridge>},
    {CLASS_ID_UI_EDIT_BOX, Create<CUIEditBoxBridge>},
    {CLASS_ID_UI_MESSAGE_BOX, Create<CUIMessageBoxBridge>},
    {CLASS_ID_UI_SCROLL_TEXT_BOX, Create<CUIScrollTextBoxBridge>},
    {CLASS_ID_UI_MINI_MAP, Create<CUIMiniMapBridge>},
    {CLASS_ID_UI_OBJECTIVE_SCREEN, Create<CUIObjectiveScreenBridge>},
    {CLASS_ID_UI_NUMBER_INDICATOR, Create<CUINumberIndicatorBridge>},
    {CLASS_ID_MASK_MANAGER, Create<CMaskManager>},
    {CLASS_ID_UI_MASK, Create<CUIMask>},
    {CLASS_ID_UI_TIME_COUNTER, Create<CUITimeCounterBridge>},
    {CLASS_ID_UI_OBJ_MAP, Create<CUIObjMapBridge>},
    {CLASS_ID_UI_MEDALS, Create<CUIMedalsBridge>},
    {CLASS_ID_UI_SHORTCUT_BAR, Create<CUIShortcutBarBridge>},
    {CLASS_ID_UI_COMBO_BOX, Create<CUIComboBoxBridge>},
    {CLASS_ID_UI_VIDEO_BUTTON, Create<CUIVideoButtonBridge>},
    {CLASS_ID_UI_CREDITS_SCROLLER, Create<CUICreditsScrollerBridge>},
    {CLASS_ID_UI_COLOR_TEXT_SCROLL, Create<CUIColorTextScrollBridge>},
    {CLASS_ID_UI_COMPLEX_SCROLL, Create<CUIComplexScrollBridge>},
    {CLASS_ID_UI_LIST_TEXT_SORTER, Create<CUIListTextSorter>},
    {CLASS_ID_UI_LIST_NUMBER_SORTER, Create<CUIListNumberSorter>},
    {CLASS_ID_UI_LIST_USER_DATA_SORTER, Create<CUIListUserDataSorter>},
    {CLASS_ID_UI_LIST_ROW, Create<SUIListRow>},
    {CLASS_ID_UI_LIST_HEADER, Create<SUIListHeader>},
    {CLASS_ID_COLOR_TEXT_ENTRY, Create<CColorTextEntry>},
};

class CUIObjectFactory : public CBasicObjectFactory {
public:
    // The table is a compile-time constant, so it is complete before this constructor runs,
    // whatever the order in which files are initialised.
    CUIObjectFactory() {
        // Goes from the top row down: 0x10001102 with the screen's creator is registered first,
        // the colour text entry last.
        for (const SUIClass& each : UI_CLASSES)
            RegisterType(each.classID, each.creator);
    }
};

CUIObjectFactory theFactory;

}  // namespace

// A view of the static array, not a copy, so it stays valid as long as the module is loaded.
std::span<const SUIClass> GetUIClasses() { return UI_CLASSES; }

DEFINE_MODULE_DESCRIPTOR("UI", 0x10000000, theFactory, nullptr)

BIND_TO_KAVIO_AT_LOAD()
