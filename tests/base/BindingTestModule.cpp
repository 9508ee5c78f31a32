// A module of the binding tests, built twice (binding_test_a.testdll and
// binding_test_b.testdll), each with its own copy of the base library as every
// deliverable has. It binds to Kavio at load and lets the test see its binding.
#include "base/KavioBinding.h"
#include "base/RefCount.h"
#include "kavio/ISingleton.h"

namespace {

class CModuleService : public CTRefCount<IRefCount> {};

}  // namespace

BIND_TO_KAVIO_AT_LOAD()

DLL_EXPORT const SKavioBinding* GetTestBinding() { return &GetKavioBinding(); }

// Publishes a new object of this module under the identifier; returns it.
DLL_EXPORT IRefCount* PublishTestService(int id) {
    IRefCount* service = new CModuleService;
    GetKavioBinding().pSingleton->Register(id, service);
    return service;
}

// The object registered under the identifier, as this module sees it.
DLL_EXPORT IRefCount* FindTestService(int id) { return GetKavioBinding().pSingleton->Get(id); }
