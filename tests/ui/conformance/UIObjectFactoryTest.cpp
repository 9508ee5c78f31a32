// The module as the program finds it: its one export, the descriptor, and
// the factory's classes, each under the identifier that the screens module
// and saved games name it by, registered in the order the module was built
// with.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "tests/ui/conformance/ModuleFactory.h"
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
#include "ui/scroll/ColorTextEntry.h"

namespace {

struct SExpectedClass {
    int classID;
    const std::type_info& type;
};

// The identifiers as other modules and saved games write them, in the order
// of registration.
const std::vector<SExpectedClass>& ExpectedClasses() {
    static const std::vector<SExpectedClass> classes = {
        {0x10001102, typeid(CUIScreenBridge)},
        {0x10001105, typeid(CUIStaticBridge)},
        {0x10001103, typeid(CUIButtonBridge)},
        {0x10001104, typeid(CUIConsoleBridge)},
        {0x10001106, typeid(CUIStatusBarBridge)},
        {0x10001107, typeid(CUIDialogBridge)},
        {0x10001108, typeid(CUISliderBridge)},
        {0x10001109, typeid(CUIScrollBarBridge)},
        {0x1000110A, typeid(CUIListBridge)},
        {0x1000110B, typeid(CUIEditBoxBridge)},
        {0x1000110C, typeid(CUIMessageBoxBridge)},
        {0x1000110D, typeid(CUIScrollTextBoxBridge)},
        {0x1000110E, typeid(CUIMiniMapBridge)},
        {0x1000110F, typeid(CUIObjectiveScreenBridge)},
        {0x10001111, typeid(CUINumberIndicatorBridge)},
        {0x100C0001, typeid(CMaskManager)},
        {0x100C0002, typeid(CUIMask)},
        {0x10001112, typeid(CUITimeCounterBridge)},
        {0x10001113, typeid(CUIObjMapBridge)},
        {0x10001114, typeid(CUIMedalsBridge)},
        {0x10001116, typeid(CUIShortcutBarBridge)},
        {0x10001117, typeid(CUIComboBoxBridge)},
        {0x10001118, typeid(CUIVideoButtonBridge)},
        {0x10001119, typeid(CUICreditsScrollerBridge)},
        {0x1000111A, typeid(CUIColorTextScrollBridge)},
        {0x1000111C, typeid(CUIComplexScrollBridge)},
        {0x10001151, typeid(CUIListTextSorter)},
        {0x10001152, typeid(CUIListNumberSorter)},
        {0x10001153, typeid(CUIListUserDataSorter)},
        {0x10001154, typeid(SUIListRow)},
        {0x10001155, typeid(SUIListHeader)},
        {0x1000111B, typeid(CColorTextEntry)},
    };
    return classes;
}

std::string Hex(int classID) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(classID));
    return text;
}

std::vector<SObjectTypeEntry> ModuleTypes() {
    IObjectFactory* factory = ModuleFactory();
    if (factory == nullptr)
        return {};
    // One entry more than counted, marked, so that an entry written past the
    // count shows.
    std::vector<SObjectTypeEntry> entries(static_cast<size_t>(factory->GetNumTypes()) + 1,
                                          SObjectTypeEntry{-1, nullptr, nullptr});
    factory->GetTypes(entries.data(), static_cast<int>(entries.size()));
    return entries;
}

TEST(UIObjectFactoryTest, TheDescriptorNamesTheModuleAndItsFactory) {
    SModuleDescriptor* descriptor = GetModuleDescriptor();
    ASSERT_NE(descriptor, nullptr);
    EXPECT_EQ(GetModuleDescriptor(), descriptor) << "one record for every caller";
    ASSERT_NE(descriptor->Name, nullptr);
    EXPECT_EQ(std::string(descriptor->Name), "UI");
    EXPECT_EQ(descriptor->ModuleID, 0x10000000);
    EXPECT_EQ(descriptor->Version, 0x100);
    EXPECT_NE(descriptor->Factory, nullptr);
    EXPECT_EQ(descriptor->Checker, nullptr);
}

// Each entry's creator makes a new, valid object of the entry's type,
// which is the class written for the identifier.
TEST(UIObjectFactoryTest, EveryClassIsListedOnceWithItsTypeAndCreator) {
    IObjectFactory* factory = ModuleFactory();
    ASSERT_NE(factory, nullptr);
    ASSERT_EQ(factory->GetNumTypes(), static_cast<int>(ExpectedClasses().size()));
    const std::vector<SObjectTypeEntry> entries = ModuleTypes();
    EXPECT_EQ(entries.back().nTypeID, -1) << "an entry beyond the count was written";

    std::map<int, const SObjectTypeEntry*> listed;
    for (size_t i = 0; i + 1 < entries.size(); ++i)
        EXPECT_TRUE(listed.emplace(entries[i].nTypeID, &entries[i]).second)
            << Hex(entries[i].nTypeID) << " twice";
    for (const SExpectedClass& expected : ExpectedClasses()) {
        SCOPED_TRACE(Hex(expected.classID));
        const auto found = listed.find(expected.classID);
        ASSERT_NE(found, listed.end()) << "not listed";
        const SObjectTypeEntry& entry = *found->second;
        ASSERT_NE(entry.pTypeInfo, nullptr);
        EXPECT_TRUE(*entry.pTypeInfo == expected.type) << entry.pTypeInfo->name();
        ASSERT_NE(entry.pfnCreator, nullptr);
        IRefCount* made = entry.pfnCreator();
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(typeid(*made) == *entry.pTypeInfo) << typeid(*made).name();
        EXPECT_EQ(made->IsValid(), 1);
        const CRefPtr<IRefCount> held = made;
    }
}

// The table the factory registers holds the creators it lists, in the order
// other modules' builds rely on: the mask classes after the number indicator
// and the coloured text entry after the list's classes.
TEST(UIObjectFactoryTest, TheClassesAreRegisteredInTheModulesOrder) {
    std::map<int, ObjectCreator> listedCreators;
    for (const SObjectTypeEntry& entry : ModuleTypes())
        listedCreators[entry.nTypeID] = entry.pfnCreator;
    std::vector<std::string> registered;
    for (const SUIClass& each : GetUIClasses()) {
        registered.push_back(Hex(each.classID));
        EXPECT_EQ(listedCreators[each.classID], each.creator) << Hex(each.classID);
    }
    std::vector<std::string> expected;
    for (const SExpectedClass& each : ExpectedClasses())
        expected.push_back(Hex(each.classID));
    EXPECT_EQ(registered, expected);
}

class CUnlistedObject : public CTRefCount<IRefCount> {};
// Derived from a listed class, and so of another run-time type.
class CDerivedScreen : public CUIScreenBridge {};

TEST(UIObjectFactoryTest, AnObjectAnswersWithTheIdentifierOfItsOwnClass) {
    IObjectFactory* factory = ModuleFactory();
    ASSERT_NE(factory, nullptr);
    for (const SExpectedClass& expected : ExpectedClasses()) {
        SCOPED_TRACE(Hex(expected.classID));
        const CRefPtr<IRefCount> made = factory->CreateObject(expected.classID);
        ASSERT_TRUE(made);
        EXPECT_EQ(factory->GetObjectTypeID(made), expected.classID);
    }

    const CRefPtr<IRefCount> unlisted = new CUnlistedObject;
    EXPECT_EQ(factory->GetObjectTypeID(unlisted), -1);
    const CRefPtr<IRefCount> derived = static_cast<IUIScreen*>(new CDerivedScreen);
    EXPECT_EQ(factory->GetObjectTypeID(derived), -1);
    EXPECT_EQ(factory->GetObjectTypeID(nullptr), -1);
}

// Numbers inside the module's run that no class of it takes.
TEST(UIObjectFactoryTest, GapsInTheRunCreateNothing) {
    IObjectFactory* factory = ModuleFactory();
    ASSERT_NE(factory, nullptr);
    for (int classID : {0x10001101, 0x10001110, 0x10001115, 0x1000111D, 0x10001150, 0x10001156, 0x100C0003}) {
        SCOPED_TRACE(Hex(classID));
        const CRefPtr<IRefCount> made = factory->CreateObject(classID);
        EXPECT_FALSE(made);
    }
}

}  // namespace
