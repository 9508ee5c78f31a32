/*
 * Loads real modules and checks how they share one Kavio: two test modules, each with its own
 * binding structure, must point at the same registry, save system and hooks. The first test
 * follows the module's lifetime from load to the last FreeLibrary; the second loads Kavio directly
 * and checks its exports and its factory. Both tests free what they load, because each relies on
 * starting with a fresh Kavio.
 */
#include "base/KavioBinding.h"

#include <gtest/gtest.h>

#include "base/ModuleDescriptor.h"
#include "kavio/IDataStream.h"
#include "kavio/IRandomGen.h"
#include "kavio/ISaveLoadSystem.h"
#include "kavio/ISingleton.h"
#include "platform/win32/Library.h"
#include "tests/support/RegistrySlot.h"

namespace {

using GetTestBindingFunction = const SKavioBinding* (*)();
using TestServiceFunction = IRefCount* (*)(int);

constexpr int SERVICE_ID = 0x7E570010;

// Gives null when the module has no export of that name; F must match the real signature, since
// the cast checks nothing.
template <class F>
F Export(HMODULE module, const char* name) {
    return reinterpret_cast<F>(GetProcAddress(module, name));
}

struct STestModule {
    HMODULE module;
    const SKavioBinding* binding;
};

// A function that returns a value cannot use ASSERT, so a missing export is reported here and
// passed on as a null binding, at which the caller stops.
STestModule LoadTestModule(const char* fileName) {
    HMODULE module = LoadLibraryA(fileName);
    EXPECT_NE(module, nullptr) << fileName;
    auto getBinding = Export<GetTestBindingFunction>(module, "GetTestBinding");
    EXPECT_NE(getBinding, nullptr) << fileName;
    return {module, getBinding != nullptr ? getBinding() : nullptr};
}

TEST(KavioBindingTest, ModulesBindToTheOneKavioAndUnloadingFreesIt) {
    // A copy left loaded earlier would make the unloading check at the end meaningless.
    ASSERT_EQ(GetModuleHandleA("kavio.dll"), nullptr);
    const STestModule a = LoadTestModule("binding_test_a.testdll");
    const STestModule b = LoadTestModule("binding_test_b.testdll");
    ASSERT_NE(a.binding, nullptr);
    ASSERT_NE(b.binding, nullptr);
    ASSERT_NE(a.binding, b.binding);  // each module keeps its own binding

    HMODULE kavio = GetModuleHandleA("kavio.dll");
    ASSERT_NE(kavio, nullptr);
    // The expected pointers come from Kavio's own exports, independently of the bindings under
    // test.
    ISingleton* registry = Export<GetSingletonGlobal_HookFunction>(kavio, "GetSingletonGlobal_Hook")();
    ISaveLoadSystem* sls = Export<GetSLS_HookFunction>(kavio, "GetSLS_Hook")();
    ASSERT_NE(registry, nullptr);
    ASSERT_NE(sls, nullptr);
    for (const SKavioBinding* binding : {a.binding, b.binding}) {
        EXPECT_EQ(binding->pSingleton, registry);
        EXPECT_EQ(binding->pSLS, sls);
        EXPECT_EQ(reinterpret_cast<FARPROC>(binding->pfnGetTempRawBuffer),
                  GetProcAddress(kavio, "GetTempRawBuffer_Hook"));
        EXPECT_EQ(binding->pRandomGen, FindSingleton<IRandomGen>(registry, SINGLETON_RANDOM_GEN));
    }
    ASSERT_NE(a.binding->pRandomGen, nullptr);

    // A service published by one module is found by the other. Its entry
    // goes before module a, which holds its code.
    {
        // The slot's scope ends before the modules are freed, so that the registry lets go of the
        // service while the code of its class is still loaded.
        const CRegistrySlot slot(registry, SERVICE_ID);
        IRefCount* service = Export<TestServiceFunction>(a.module, "PublishTestService")(SERVICE_ID);
        EXPECT_EQ(Export<TestServiceFunction>(b.module, "FindTestService")(SERVICE_ID), service);
    }

    // Loading a module brought Kavio in, so each module holds it: freeing the first leaves it
    // loaded, freeing the second unloads it.
    EXPECT_TRUE(FreeLibrary(a.module));
    EXPECT_EQ(GetModuleHandleA("kavio.dll"), kavio);  // b still holds it
    EXPECT_TRUE(FreeLibrary(b.module));
    EXPECT_EQ(GetModuleHandleA("kavio.dll"), nullptr);
}

TEST(KavioBindingTest, KavioExportsItsHooksAndDescriptorOnly) {
    HMODULE kavio = LoadLibraryA("kavio.dll");
    ASSERT_NE(kavio, nullptr);
    for (const char* name :
         {"GetSLS_Hook", "GetSingletonGlobal_Hook", "GetTempRawBuffer_Hook", "GetModuleDescriptor"})
        EXPECT_NE(GetProcAddress(kavio, name), nullptr) << name;
    EXPECT_EQ(GetProcAddress(kavio, "GetOwnKavioHooks"), nullptr);
    // The mangled C++ name of GetKavioBinding(): the function is internal to each module and must
    // not be visible from outside.
    EXPECT_EQ(GetProcAddress(kavio, "_Z15GetKavioBindingv"), nullptr);

    auto getSLS = Export<GetSLS_HookFunction>(kavio, "GetSLS_Hook");
    ISaveLoadSystem* sls = getSLS();
    // Repeated calls give the same object, so the factory added below is seen by whoever asks for
    // the save system.
    EXPECT_EQ(getSLS(), sls);
    EXPECT_EQ(sls->GetFactory(), nullptr);  // no factory added yet

    // The loader's first step: Kavio's own factory joins the common one.
    const SModuleDescriptor* descriptor = Export<GetModuleDescriptorFunction>(kavio, "GetModuleDescriptor")();
    EXPECT_STREQ(descriptor->Name, "Kavio");
    EXPECT_EQ(descriptor->ModuleID, 0x100B0001);
    EXPECT_EQ(descriptor->Version, 0x100);
    EXPECT_EQ(descriptor->Checker, nullptr);
    sls->AddFactory(descriptor->Factory);
    ASSERT_NE(sls->GetFactory(), nullptr);
    {
        // These references must be dropped before FreeLibrary below, because the objects' code,
        // destructors included, is in Kavio.
        CRefPtr<IRefCount> stream = sls->GetFactory()->CreateObject(0x100B0004);
        ASSERT_NE(stream.Get(), nullptr);
        EXPECT_EQ(static_cast<IDataStream*>(stream.Get())->GetSize(), 0);
        CRefPtr<IRefCount> seed = sls->GetFactory()->CreateObject(0x100B0005);
        EXPECT_NE(seed.Get(), nullptr);
    }
    EXPECT_TRUE(FreeLibrary(kavio));
}

}  // namespace
