// The manipulator base: path resolution, values and descriptions through
// nested manipulators, the property walk and the registry, over toy classes.
#include "ui/manipulators/Manipulator.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "ui/IManipulatorIterator.h"
#include "ui/manipulators/ManipulatorIterator.h"

namespace {

// The registry is one per process: every class here has a name of its own.
constexpr const char* LEAF_CLASS = "ManipulatorTest.Leaf";
constexpr const char* ITEM_CLASS = "ManipulatorTest.Item";
constexpr const char* ROOT_CLASS = "ManipulatorTest.Root";
// No property is ever added under this name, so the class stays unregistered for the whole run;
// the gap tests and the registry test count on that.
constexpr const char* EMPTY_CLASS = "ManipulatorTest.Empty";

// The defaulted comparisons of the toy structs let a test hold a whole target against a copy taken
// earlier.
struct SToyLeaf {
    int a = 0;
    int b = 0;
    bool operator==(const SToyLeaf&) const = default;
};

struct SToyItem {
    int x = 0;
    bool operator==(const SToyItem&) const = default;
};

// Field order matters here: the fixture fills this struct by position.
struct SToyRoot {
    int posX = 0;
    int sizeY = 0;
    int readOnly = 0;
    int writeOnly = 0;
    SToyLeaf sub;
    std::array<SToyItem, 3> items;
    bool operator==(const SToyRoot&) const = default;
};

// Field is a template argument, so each field gets a plain function whose address fits in an
// SProperty. ChangeType converts in place and the caller's value is const, hence the copy.
template <class T, auto Field>
bool SetField(T* manipulator, const VARIANT* value) {
    _variant_t number(*value);
    number.ChangeType(VT_I4);
    manipulator->pTarget->*Field = number.lVal;
    return true;
}

// The index means something only for array properties; a value property ignores it.
template <class T, auto Field>
bool GetField(T* manipulator, VARIANT* value, int /*index*/) {
    value->vt = VT_I4;
    value->lVal = manipulator->pTarget->*Field;
    return true;
}

// Registers a value property over a field of T's target; the registry holds it.
template <class T, auto Field>
SBaseProperty* AddValue(const char* className, const char* name, bool settable = true, bool gettable = true) {
    // A null setter or getter is how a property refuses writing or reading: settable=false makes
    // "ReadOnly" fail in SetValue, gettable=false makes "WriteOnly" fail in GetValue.
    auto* property = new SProperty<T>(PROPERTY_VALUE, settable ? &SetField<T, Field> : nullptr,
                                      gettable ? &GetField<T, Field> : nullptr);
    // The registry takes its own reference, so the raw pointer returned stays usable for filling
    // in type, values and displayKind until a record of the same name replaces it.
    CManipulator::AddProperty(className, name, property);
    return property;
}

// The pointer travels without a reference, and clearing a VT_BYREF variant releases nothing, so
// the owner has to keep the nested manipulator alive. The parameter type matters: the pointer
// becomes an IManipulator* before it turns into void*, and must be read back as one. Null means
// there is no such object.
void PutNested(VARIANT* value, IManipulator* nested) {
    value->vt = VT_BYREF;
    value->byref = nested;
}

// Properties belong to the class and are shared by its instances, while the target belongs to one
// instance. That is why the accessors receive the manipulator and go through its pTarget.
class CLeafManipulator : public CManipulator {
public:
    explicit CLeafManipulator(SToyLeaf* target) : CManipulator(LEAF_CLASS), pTarget(target) {
        // Only the first instance in the process registers. Without this check each later one
        // would replace the records already in the table.
        if (!IsClassUnregistered())
            return;
        SBaseProperty* a = AddValue<CLeafManipulator, &SToyLeaf::a>(LEAF_CLASS, "a");
        // Values unlike the defaults, so a description of "a" can't be mistaken for that of "b",
        // which keeps type 0, no values and displayKind 0.
        a->type = 7;
        a->values = {_variant_t(L"seven")};
        a->displayKind = 4;
        AddValue<CLeafManipulator, &SToyLeaf::b>(LEAF_CLASS, "b");
    }

    // Not owned: the target has to outlive the manipulator.
    SToyLeaf* pTarget;
};

class CItemManipulator : public CManipulator {
public:
    explicit CItemManipulator(SToyItem* target) : CManipulator(ITEM_CLASS), pTarget(target) {
        // The name holds a point itself, so in "Items[0].Pos.X" only the first point separates two
        // names. The root has a "Pos.X" too, but of type 3, which tells the two descriptions
        // apart.
        if (IsClassUnregistered())
            AddValue<CItemManipulator, &SToyItem::x>(ITEM_CLASS, "Pos.X");
    }

    SToyItem* pTarget;
};

class CRootManipulator : public CManipulator {
public:
    explicit CRootManipulator(SToyRoot* target)
        : CManipulator(ROOT_CLASS), pTarget(target), pSub(new CLeafManipulator(&target->sub)) {
        // Nested manipulators are made ahead of the registration check because every root needs
        // its own, even when the class is already registered.
        for (SToyItem& item : target->items)
            vItems.emplace_back(new CItemManipulator(&item));
        if (!IsClassUnregistered())
            return;
        SBaseProperty* pos = AddValue<CRootManipulator, &SToyRoot::posX>(ROOT_CLASS, "Pos.X");
        pos->type = 3;
        pos->values = {_variant_t(1), _variant_t(L"two")};
        pos->displayKind = 2;
        AddValue<CRootManipulator, &SToyRoot::sizeY>(ROOT_CLASS, "Size.Y");
        AddValue<CRootManipulator, &SToyRoot::readOnly>(ROOT_CLASS, "ReadOnly", false, true);
        AddValue<CRootManipulator, &SToyRoot::writeOnly>(ROOT_CLASS, "WriteOnly", true, false);
        // Nested and array properties get no setter, so writing to "Sub" itself is refused while
        // "Sub.b" is passed on to the leaf.
        AddProperty(ROOT_CLASS, "Sub", new SProperty<CRootManipulator>(PROPERTY_NESTED, nullptr, &GetSub));
        AddProperty(ROOT_CLASS, "Items",
                    new SProperty<CRootManipulator>(PROPERTY_ARRAY, nullptr, &GetItem, 2));
    }

    static bool GetSub(CRootManipulator* root, VARIANT* value, int /*index*/) {
        PutNested(value, root->pSub);
        return true;
    }
    static bool GetItem(CRootManipulator* root, VARIANT* value, int index) {
        // With three items the indices 0 to 2 are inside; -1 and 3 give a null pointer. The getter
        // still returns true, so the caller has to test the pointer and not just the answer.
        const bool inside = index >= 0 && index < static_cast<int>(root->vItems.size());
        PutNested(value, inside ? root->vItems[index].Get() : nullptr);
        return true;
    }

    SToyRoot* pTarget;
    // These references keep the nested manipulators alive while bare pointers to them are handed
    // out.
    CRefPtr<CLeafManipulator> pSub;
    std::vector<CRefPtr<CItemManipulator>> vItems;
};

// "First", then a nested or array property that yields nothing, then "Last".
class CGapManipulator : public CManipulator {
public:
    // The class name is a parameter because the registry keeps the first registration: two gap
    // kinds under one name would both get the kind registered first.
    CGapManipulator(const char* className, int gapKind)
        : CManipulator(className), pEmpty(new CManipulator(EMPTY_CLASS)) {
        if (!IsClassUnregistered())
            return;
        AddProperty(className, "First", new SProperty<CGapManipulator>(PROPERTY_VALUE, nullptr, nullptr));
        AddProperty(className, "Gap", new SProperty<CGapManipulator>(gapKind, nullptr, &GetGap));
        AddProperty(className, "Last", new SProperty<CGapManipulator>(PROPERTY_VALUE, nullptr, nullptr));
    }

    // A nested object without properties; an array without a first element.
    static bool GetGap(CGapManipulator* gap, VARIANT* value, int index) {
        // Index -1 yields pEmpty, any other, 0 included, yields null. The answer is true both
        // times, so the walk has to notice the emptiness by itself.
        PutNested(value, index == -1 ? gap->pEmpty.Get() : nullptr);
        return true;
    }

    CRefPtr<CManipulator> pEmpty;
};

// Gives the number at the path, or nullopt when GetValue refuses. A refusal must also leave the
// caller's variant empty, which is checked here for all tests that use this helper.
std::optional<int> Read(IManipulator* manipulator, const char* path) {
    _variant_t value;
    if (!manipulator->GetValue(path, &value)) {
        EXPECT_EQ(value.vt, VT_EMPTY) << path;
        return std::nullopt;
    }
    value.ChangeType(VT_I4);
    return value.lVal;
}

// Holds copies, because the entries are used after the iterator and its description are gone.
struct SEntry {
    std::string name;
    int type = 0;
    std::vector<_variant_t> values;
    int displayKind = 0;
};

// The entries up to IsEnd, checking that Next agrees with IsEnd.
std::vector<SEntry> Walk(IManipulator* manipulator) {
    CRefPtr<IManipulatorIterator> iterator = manipulator->CreateIterator();
    std::vector<SEntry> entries;
    // Bounds a walk whose Next never answers false: it stops at 100 entries and the IsEnd check
    // below fails, instead of the test hanging.
    constexpr size_t LIMIT = 100;
    // An empty walk is at its end from the start, where GetCurrent is null and must not be
    // dereferenced.
    if (!iterator->IsEnd()) {
        do {
            const SPropertyDesc* current = iterator->GetCurrent();
            entries.push_back({current->name, current->type, current->values, current->displayKind});
        } while (iterator->Next() && entries.size() < LIMIT);
    }
    EXPECT_TRUE(iterator->IsEnd());
    EXPECT_EQ(iterator->GetCurrent(), nullptr);
    return entries;
}

std::vector<std::string> Names(const std::vector<SEntry>& entries) {
    std::vector<std::string> names;
    for (const SEntry& entry : entries)
        names.push_back(entry.name);
    return names;
}

class ManipulatorTest : public ::testing::Test {
protected:
    uint32_t Count(CManipulator* manipulator) const { return manipulator->GetRefCountWord(); }

    // Declared before root, so it is destroyed after the manipulators that point into it. The
    // numbers all differ, so reading a wrong field shows up.
    SToyRoot target{5, 6, 7, 8, {1, 2}, {{{10}, {20}, {30}}}};
    CRefPtr<CRootManipulator> root = new CRootManipulator(&target);
};

// Element numbers follow C prefixes: "0x1" is 1 and reads 20; "010" is octal 8, outside the array;
// "08" stops at the 8, which is no octal digit, and gives 0, hence 10; "x" holds no number and
// also ends at element 0. The 4096 zeros before a 1 show that length alone doesn't spoil a number.
TEST_F(ManipulatorTest, ReadsByPath) {
    const std::string zeros(4096, '0');
    const struct {
        std::string path;
        std::optional<int> value;
    } cases[] = {
        // "Pos" names nothing, so the name grows to "Pos.X".
        {"Pos.X", 5},
        {"Size.Y", 6},
        {"ReadOnly", 7},
        {"WriteOnly", std::nullopt},
        // What follows a value's name is not read.
        {"Size.Y.Z", 6},
        {"Sub.a", 1},
        {"Sub.b", 2},
        {"Items[0].Pos.X", 10},
        {"Items[2].Pos.X", 30},
        // The element number reads as "%i" does.
        {"Items[0x1].Pos.X", 20},
        {"Items[010].Pos.X", std::nullopt},
        {"Items[08].Pos.X", 10},
        {"Items[x].Pos.X", 10},
        {"Items[" + zeros + "1].Pos.X", 20},
        {"Items[3].Pos.X", std::nullopt},
        {"Items[-1].Pos.X", std::nullopt},
    };
    for (const auto& row : cases)
        EXPECT_EQ(Read(root, row.path.c_str()), row.value) << row.path.substr(0, 40);
}

TEST_F(ManipulatorTest, WritesByPath) {
    const struct {
        const char* path;
        int* field;  // null: refused
    } cases[] = {
        {"Pos.X", &target.posX},
        {"Size.Y", &target.sizeY},
        {"WriteOnly", &target.writeOnly},
        {"Sub.b", &target.sub.b},
        {"Items[0x2].Pos.X", &target.items[2].x},
        {"ReadOnly", nullptr},
        {"Items[3].Pos.X", nullptr},
        {"Sub", nullptr},
    };
    for (const auto& row : cases) {
        // 99 occurs nowhere in the fixture, so a write is visible. A row that writes puts this
        // copy back, and the next one starts from the same numbers.
        const SToyRoot before = target;
        const _variant_t value(99);
        EXPECT_EQ(root->SetValue(row.path, &value), row.field != nullptr) << row.path;
        if (row.field != nullptr) {
            EXPECT_EQ(*row.field, 99) << row.path;
            target = before;
        }
        // Nothing else changed.
        EXPECT_EQ(target, before) << row.path;
    }
}

TEST_F(ManipulatorTest, PathsThatNameNothingFailAndKeepTheLastDescription) {
    // The pointer is kept across all the failing calls below: a failed lookup must neither
    // invalidate nor overwrite the description handed out before.
    const SPropertyDesc* last = root->GetPropertyDesc("Sub.a");
    ASSERT_NE(last, nullptr);
    const std::string longName(1 << 16, 'A');
    std::string pointsAndBrackets;
    for (int i = 0; i < 1024; ++i)
        pointsAndBrackets += "Pos.[";
    // The nullopt at the end stands for a null path pointer, which has to be refused like the
    // others.
    const std::vector<std::optional<std::string>> paths = {
        "Pos", "Pos.Y", "Nope", "Sub", "Sub.", "Sub.c", "Items", "Items[0]", "Items[0].", "Items[3].Pos.X",
        // What an editor may send by mistake.
        "", "[", "]", ".", "Pos.", "Items[", "Items[1", "Items[0].Items[0].Pos.X", longName,
        pointsAndBrackets, "Items[" + pointsAndBrackets, std::string(4096, '.'), std::nullopt};
    const SToyRoot before = target;
    for (const auto& path : paths) {
        const char* text = path ? path->c_str() : nullptr;
        const std::string shown = path ? path->substr(0, 40) : "(null)";
        EXPECT_EQ(Read(root, text), std::nullopt) << shown;
        const _variant_t value(99);
        EXPECT_FALSE(root->SetValue(text, &value)) << shown;
        EXPECT_EQ(root->GetPropertyDesc(text), nullptr) << shown;
        EXPECT_STREQ(last->name, "a") << shown;
        EXPECT_EQ(last->type, 7);
        EXPECT_EQ(last->values, std::vector<_variant_t>{_variant_t(L"seven")});
        EXPECT_EQ(last->displayKind, 4);
    }
    EXPECT_EQ(target, before);
}

TEST_F(ManipulatorTest, DescribesValuesAndNestedProperties) {
    const struct {
        const char* path;
        const char* name;  // a nested property's as its own manipulator resolved it
        int type;
        std::vector<_variant_t> values;
        int displayKind;
    } cases[] = {
        {"Pos.X", "Pos.X", 3, {_variant_t(1), _variant_t(L"two")}, 2},
        {"Size.Y", "Size.Y", 0, {}, 0},
        {"Sub.a", "a", 7, {_variant_t(L"seven")}, 4},
        {"Items[1].Pos.X", "Pos.X", 0, {}, 0},
    };
    for (const auto& row : cases) {
        // The description keeps its own copy of the name.
        std::string path = row.path;
        const SPropertyDesc* desc = root->GetPropertyDesc(path.c_str());
        // The same length overwrites the characters in place, so a description that pointed into
        // the caller's string would now read "#####".
        path.assign(path.size(), '#');
        ASSERT_NE(desc, nullptr) << row.path;
        EXPECT_STREQ(desc->name, row.name) << row.path;
        EXPECT_EQ(desc->type, row.type) << row.path;
        EXPECT_EQ(desc->values, row.values) << row.path;
        EXPECT_EQ(desc->displayKind, row.displayKind) << row.path;
    }
}

// Values come in order of registration, and nested entries carry the path that leads to them.
TEST_F(ManipulatorTest, WalksValuesThenNestedEntriesThenArrayElements) {
    const std::vector<SEntry> entries = Walk(root);
    const std::vector<std::string> expected = {"Pos.X",          "Size.Y",         "ReadOnly",
                                               "WriteOnly",      "Sub.a",          "Sub.b",
                                               "Items[0].Pos.X", "Items[1].Pos.X", "Items[2].Pos.X"};
    EXPECT_EQ(Names(entries), expected);
    for (const SEntry& entry : entries) {
        const char* path = entry.name.c_str();
        // A name from the walk works as a path from the root. Only "WriteOnly" has no getter, yet
        // it is still listed and described. Names aren't compared, since the description of
        // "Sub.a" is called "a".
        EXPECT_EQ(Read(root, path).has_value(), entry.name != "WriteOnly") << path;
        const SPropertyDesc* desc = root->GetPropertyDesc(path);
        ASSERT_NE(desc, nullptr) << path;
        EXPECT_EQ(desc->type, entry.type) << path;
        EXPECT_EQ(desc->values, entry.values) << path;
        EXPECT_EQ(desc->displayKind, entry.displayKind) << path;
    }
}

TEST(ManipulatorWalkTest, EndsAtANestedOrArrayPropertyWithoutEntries) {
    const struct {
        const char* className;
        int gapKind;
    } cases[] = {
        {"ManipulatorTest.GapNested", PROPERTY_NESTED},
        {"ManipulatorTest.GapArray", PROPERTY_ARRAY},
    };
    for (const auto& row : cases) {
        CRefPtr<CGapManipulator> gap = new CGapManipulator(row.className, row.gapKind);
        // "Last" is missing for both kinds: the walk ends at the gap and doesn't step over it.
        EXPECT_EQ(Names(Walk(gap)), std::vector<std::string>{"First"}) << row.className;
        EXPECT_TRUE(Walk(gap->pEmpty).empty());
    }
}

TEST_F(ManipulatorTest, RegistersItsClassOnce) {
    const SPropertyClass* table = root->GetClassTable();
    ASSERT_NE(table, nullptr);
    // A copy, because the table is shared: comparing it with itself after the second construction
    // would prove nothing.
    const std::vector<std::string> names = table->names;
    // "Sub" and "Items" count as one name each, next to the four values; their entries belong to
    // other classes.
    EXPECT_EQ(names.size(), 6u);
    SToyRoot other;
    CRefPtr<CRootManipulator> second = new CRootManipulator(&other);
    EXPECT_FALSE(second->IsClassUnregistered());
    EXPECT_EQ(second->GetClassTable(), table);
    EXPECT_EQ(table->names, names);
    EXPECT_EQ(table->properties.size(), names.size());
    // Constructing a manipulator doesn't register its class; adding a property does.
    EXPECT_TRUE(CRefPtr<CManipulator>(new CManipulator(EMPTY_CLASS))->IsClassUnregistered());
}

TEST(ManipulatorRegistryTest, ReplacingARecordReleasesTheOldOne) {
    constexpr const char* CLASS = "ManipulatorTest.Replaced";
    CRefPtr<SBaseProperty> old = new SProperty<CManipulator>(PROPERTY_VALUE, nullptr, nullptr);
    CRefPtr<SBaseProperty> replacement = new SProperty<CManipulator>(PROPERTY_VALUE, nullptr, nullptr);
    EXPECT_TRUE(CManipulator::AddProperty(CLASS, "P", old));
    // One reference is the local one, the other the registry's. After the replacement only the
    // local one is left.
    EXPECT_EQ(old->GetRefCountWord(), 2u);
    EXPECT_TRUE(CManipulator::AddProperty(CLASS, "P", replacement));
    EXPECT_EQ(old->GetRefCountWord(), 1u);
    EXPECT_EQ(replacement->GetRefCountWord(), 2u);
    // The table is reached through an instance, so one is made just to look at it.
    const CRefPtr<CManipulator> probe = new CManipulator(CLASS);
    EXPECT_EQ(probe->GetClassTable()->properties.at("P").Get(), replacement.Get());
}

TEST_F(ManipulatorTest, IteratorHoldsItsManipulatorAndItsNestedWalk) {
    // Counts are compared with these starting values, since the fixture and the root hold
    // references of their own.
    const uint32_t rootCount = Count(root);
    const uint32_t subCount = Count(root->pSub);
    const uint32_t itemCount = Count(root->vItems[1]);
    {
        auto* created = static_cast<CManipulatorIterator*>(root->CreateIterator());
        // A new iterator comes with a count of 0, so the caller has to take it into a CRefPtr, as
        // the next line does, for it to be released.
        EXPECT_EQ(created->GetRefCountWord(), 0u);
        const CRefPtr<IManipulatorIterator> iterator = created;
        EXPECT_EQ(Count(root), rootCount + 1);
        // IsEnd is asked first because GetCurrent is null at the end.
        while (!iterator->IsEnd() && std::string(iterator->GetCurrent()->name) != "Sub.a")
            iterator->Next();
        ASSERT_FALSE(iterator->IsEnd());
        EXPECT_EQ(Count(root->pSub), subCount + 1);
        while (!iterator->IsEnd() && std::string(iterator->GetCurrent()->name) != "Items[1].Pos.X")
            iterator->Next();
        ASSERT_FALSE(iterator->IsEnd());
        // Moving on to the array let go of the walk through "Sub"; only the manipulator being
        // walked is held.
        EXPECT_EQ(Count(root->pSub), subCount);
        EXPECT_EQ(Count(root->vItems[1]), itemCount + 1);
    }
    // The iterator went with the block above, and its references to the root and the current item
    // with it.
    EXPECT_EQ(Count(root), rootCount);
    EXPECT_EQ(Count(root->vItems[1]), itemCount);
}

TEST_F(ManipulatorTest, NestedPointerCarriesNoReference) {
    const uint32_t subCount = Count(root->pSub);
    const uint32_t itemCount = Count(root->vItems[1]);
    // Both outcomes are covered inside a nested manipulator: "Sub.a" is found and gets its own
    // value written back, while "Sub.c" fails after the nested pointer has been fetched. Neither
    // may change a count.
    for (const char* path : {"Sub.a", "Sub.c", "Items[1].Pos.X", "Items[1].Nope"}) {
        _variant_t value;
        root->GetValue(path, &value);
        root->SetValue(path, &value);
        root->GetPropertyDesc(path);
        EXPECT_EQ(Count(root->pSub), subCount) << path;
        EXPECT_EQ(Count(root->vItems[1]), itemCount) << path;
    }
}

}  // namespace
