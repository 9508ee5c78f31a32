/*
 * Checks how CBasicObjectFactory maps integer identifiers to creators and an object's dynamic type
 * back to an identifier. The tests register two empty reference-counted classes, create objects
 * through CreateObject and ask GetObjectTypeID about them. The two directions agree until an
 * identifier or a class is registered twice. ListTypes turns a factory's entries into a map for
 * the merge tests, and the last test repeats the lookup with a factory from a loaded library.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "base/ModuleDescriptor.h"
#include "base/ObjectFactory.h"
#include "platform/win32/Library.h"
#include "tests/base/FactoryTestTypes.h"

namespace {

class CFirst : public CTRefCount<IRefCount> {};
class CSecond : public CTRefCount<IRefCount> {};

// Global, so a test that reads it sets it to 0 first. It counts calls of the creator, not living
// objects.
int samplesCreated = 0;
IRefCount* CreateCountedFirst() {
    ++samplesCreated;
    return new CFirst;
}

// Sizes the buffer from GetNumTypes, since GetTypes fills no more than the given capacity. A null
// type record is kept: it marks an identifier whose class answers to another one.
std::map<int, const std::type_info*> ListTypes(IObjectFactory& factory) {
    std::vector<SObjectTypeEntry> entries(static_cast<size_t>(factory.GetNumTypes()));
    factory.GetTypes(entries.data(), static_cast<int>(entries.size()));
    std::map<int, const std::type_info*> types;
    for (const SObjectTypeEntry& entry : entries) {
        EXPECT_NE(entry.pfnCreator, nullptr);
        types[entry.nTypeID] = entry.pTypeInfo;
    }
    return types;
}

TEST(ObjectFactoryTest, CreatesRegisteredClassesWithCountZero) {
    CBasicObjectFactory factory;
    samplesCreated = 0;
    factory.RegisterType(1, &CreateCountedFirst);
    EXPECT_EQ(samplesCreated, 1);  // the sample that told the type
    factory.RegisterType<CSecond>(2);

    CRefPtr<IRefCount> first = factory.CreateObject(1);
    ASSERT_NE(first.Get(), nullptr);
    // The creator returns the object with count 0, so the 1 is the reference held by first.
    EXPECT_EQ(static_cast<CFirst*>(first.Get())->GetRefCountWord(), 1u);
    EXPECT_EQ(factory.GetObjectTypeID(first), 1);

    CRefPtr<IRefCount> second = factory.CreateObject(2);
    EXPECT_NE(dynamic_cast<CSecond*>(second.Get()), nullptr);
    EXPECT_EQ(factory.GetNumTypes(), 2);
}

TEST(ObjectFactoryTest, UnknownIdentifiersAndObjects) {
    CBasicObjectFactory factory;
    factory.RegisterType<CFirst>(1);
    EXPECT_EQ(factory.CreateObject(0x100F0002), nullptr);
    CRefPtr<IRefCount> stranger = new CSecond;
    EXPECT_EQ(factory.GetObjectTypeID(stranger), -1);
    EXPECT_EQ(factory.GetObjectTypeID(nullptr), -1);
}

TEST(ObjectFactoryTest, LastRegistrationWins) {
    CBasicObjectFactory factory;
    factory.RegisterType<CFirst>(1);
    // Replaces the creator under 1. When the same class also gets 7 below, the reverse lookup
    // moves to 7 while 1 stays listed, hence two types.
    factory.RegisterType<CSecond>(1);  // same identifier, other class
    CRefPtr<IRefCount> object = factory.CreateObject(1);
    EXPECT_NE(dynamic_cast<CSecond*>(object.Get()), nullptr);

    factory.RegisterType<CSecond>(7);  // same class, other identifier
    EXPECT_EQ(factory.GetObjectTypeID(object), 7);
    EXPECT_EQ(factory.GetNumTypes(), 2);
}

TEST(ObjectFactoryTest, MergeListsTheUnionWithTypeRecords) {
    CBasicObjectFactory common;
    common.RegisterType<CFirst>(1);
    CBasicObjectFactory other;
    other.RegisterType<CSecond>(2);
    other.RegisterType<CFirst>(3);  // replaces CFirst's identifier once merged

    samplesCreated = 0;
    common.RegisterFactory(&other);
    EXPECT_EQ(samplesCreated, 0);

    const auto types = ListTypes(common);
    ASSERT_EQ(types.size(), 3u);
    EXPECT_EQ(types.at(1), nullptr);  // its type now answers to 3
    EXPECT_EQ(types.at(2), &typeid(CSecond));
    EXPECT_EQ(types.at(3), &typeid(CFirst));
    // Identifier 1 still creates a CFirst, but the reverse lookup goes by class and gives 3, so
    // the two need not round-trip.
    CRefPtr<IRefCount> first = common.CreateObject(1);
    EXPECT_EQ(common.GetObjectTypeID(first), 3);
}

TEST(ObjectFactoryTest, GetTypesStopsAtCapacity) {
    CBasicObjectFactory factory;
    factory.RegisterType<CFirst>(1);
    factory.RegisterType<CSecond>(2);
    SObjectTypeEntry entries[2] = {};
    const SObjectTypeEntry guard = {-5, nullptr, nullptr};
    // The array has two slots but the call is told of one; the -5 surviving in the second shows
    // that nothing was written past the capacity.
    entries[1] = guard;
    factory.GetTypes(entries, 1);
    EXPECT_NE(entries[0].pfnCreator, nullptr);
    EXPECT_EQ(entries[1].nTypeID, -5);
}

TEST(ObjectFactoryTest, TypeLookupAcrossAMergedModuleFactory) {
    HMODULE module = LoadLibraryA("factory_test_module.testdll");
    ASSERT_NE(module, nullptr);
    auto getDescriptor =
        reinterpret_cast<GetModuleDescriptorFunction>(GetProcAddress(module, "GetModuleDescriptor"));
    ASSERT_NE(getDescriptor, nullptr);
    SModuleDescriptor* descriptor = getDescriptor();
    ASSERT_NE(descriptor->Factory, nullptr);

    CBasicObjectFactory common;
    common.RegisterType<CFirst>(1);
    common.RegisterFactory(descriptor->Factory);
    EXPECT_EQ(ListTypes(common).size(), 2u);
    {
        // The scope ends the object's life before FreeLibrary, since the code that destroys it
        // belongs to the module.
        CRefPtr<IRefCount> object = common.CreateObject(MODULE_OBJECT_ID);
        ASSERT_NE(object.Get(), nullptr);
        EXPECT_EQ(common.GetObjectTypeID(object), MODULE_OBJECT_ID);
    }
    EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
