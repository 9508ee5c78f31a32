// The classes the module's factory makes besides the windows: the list's
// rows, header and sorters and the coloured text scroller's entry. Saved
// games re-create them by identifier before reading their fields, so a new
// one must hold nothing and no reference.
#include <gtest/gtest.h>

#include <functional>

#include "tests/ui/conformance/ModuleFactory.h"
#include "ui/IUIListControl.h"
#include "ui/controls/list/UIListRows.h"
#include "ui/controls/list/UIListSorters.h"
#include "ui/scroll/ColorTextEntry.h"

namespace {

// A sorter is its count word and nothing more: a saved game stores only its
// class.
static_assert(sizeof(CUIListTextSorter) == sizeof(CTRefCount<IUIListSorter>));
static_assert(sizeof(CUIListNumberSorter) == sizeof(CTRefCount<IUIListSorter>));
static_assert(sizeof(CUIListUserDataSorter) == sizeof(CTRefCount<IUIListSorter>));

struct SCompanionCase {
    const char* name;
    int classID;
    std::function<void(IRefCount*)> expectNew;
};

// A case for class T: the object made is a T with count 0 whose fields are
// as `expectFields` says.
template <class T>
SCompanionCase Companion(const char* name, int classID, std::function<void(T&)> expectFields) {
    return {name, classID, [expectFields](IRefCount* made) {
                T* object = dynamic_cast<T*>(made);
                ASSERT_NE(object, nullptr) << "another class";
                EXPECT_EQ(object->GetRefCountWord(), 0u);
                expectFields(*object);
            }};
}

void ExpectNoCells(IUIListRow& row) {
    EXPECT_EQ(row.GetCellCount(), 0);
    EXPECT_EQ(row.GetCell(0), nullptr);
    EXPECT_EQ(row.GetUserData(), 0);
}

TEST(CompanionClassesTest, AClassMadeByIdentifierIsEmptyAndUnheld) {
    const SCompanionCase cases[] = {
        Companion<SUIListRow>("list row", 0x10001154,
                              [](SUIListRow& row) {
                                  EXPECT_TRUE(row.vCells.empty());
                                  EXPECT_EQ(row.nUserData, 0);
                                  ExpectNoCells(row);
                              }),
        Companion<SUIListHeader>("list header", 0x10001155,
                                 [](SUIListHeader& header) {
                                     EXPECT_TRUE(header.vEntries.empty());
                                     EXPECT_EQ(header.nUserData, 0);
                                     EXPECT_EQ(header.GetEntry(0), nullptr);
                                     ExpectNoCells(header);
                                 }),
        Companion<CUIListTextSorter>("text sorter", 0x10001151, [](CUIListTextSorter&) {}),
        Companion<CUIListNumberSorter>("number sorter", 0x10001152, [](CUIListNumberSorter&) {}),
        Companion<CUIListUserDataSorter>("user-data sorter", 0x10001153, [](CUIListUserDataSorter&) {}),
        Companion<CColorTextEntry>("coloured text entry", 0x1000111B,
                                   [](CColorTextEntry& entry) {
                                       EXPECT_TRUE(entry.header.empty());
                                       EXPECT_TRUE(entry.bodies.empty());
                                       EXPECT_EQ(entry.height, 0);
                                       EXPECT_EQ(entry.top, 0);
                                       EXPECT_EQ(entry.indent, 0);
                                       EXPECT_EQ(entry.headerColor, 0u);
                                       EXPECT_EQ(entry.bodyColor, 0u);
                                       EXPECT_FALSE(entry.headerText);
                                       EXPECT_FALSE(entry.headerLayout);
                                       EXPECT_FALSE(entry.bodyText);
                                       EXPECT_FALSE(entry.bodyLayout);
                                   }),
    };
    IObjectFactory* factory = ModuleFactory();
    ASSERT_NE(factory, nullptr);
    for (const SCompanionCase& tested : cases) {
        SCOPED_TRACE(tested.name);
        IRefCount* made = factory->CreateObject(tested.classID);
        ASSERT_NE(made, nullptr);
        tested.expectNew(made);
        const CRefPtr<IRefCount> held = made;
        EXPECT_EQ(made->IsValid(), 1);
        EXPECT_EQ(made->GetNativeHandle(0), 0);
        EXPECT_EQ(factory->GetObjectTypeID(made), tested.classID);
    }
}

}  // namespace
