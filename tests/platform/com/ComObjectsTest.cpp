/*
 * Registers a class under a ProgID and a CLSID and creates it through the object runtime: the name
 * resolves before CoInitialize, but creation works only after it. The created objects count
 * themselves, which shows when the last reference is gone. A separate test checks the fixed bits
 * of new GUIDs.
 */
#include <gtest/gtest.h>

#include "platform/com/ComObjects.h"
#include "platform/com/ComPtr.h"
#include "tests/platform/com/Counted.h"

namespace {

constexpr CLSID CLSID_Counted = {0x12345678, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};

HRESULT CreateCounted(REFIID iid, LPVOID* object) {
    // The smart pointer owns the first reference and drops it on return, so after a successful
    // QueryInterface the caller's reference is the only one left.
    CComPtr<IUnknown> created;
    *&created = new CCounted;
    return created->QueryInterface(iid, object);
}

TEST(ComObjectsTest, CreatesRegisteredClassesOnlyAfterInitialisation) {
    ASSERT_TRUE(CoRegisterClass(L"Test.Counted", CLSID_Counted, CreateCounted));
    CLSID clsid{};
    EXPECT_EQ(CLSIDFromProgID(L"Test.Unknown", &clsid), CO_E_CLASSSTRING);
    ASSERT_EQ(CLSIDFromProgID(L"Test.Counted", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_Counted);

    IUnknown* object = nullptr;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(object, nullptr);

    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    // A repeated initialisation answers S_FALSE but still counts, so it needs its own
    // CoUninitialize at the end.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              S_OK);
    EXPECT_EQ(CCounted::nAlive, 1);
    object->Release();
    EXPECT_EQ(CCounted::nAlive, 0);

    constexpr CLSID unknown = {0x9, 0x9, 0x9, {}};
    EXPECT_EQ(CoCreateInstance(unknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              REGDB_E_CLASSNOTREG);
    CoUninitialize();
    CoUninitialize();
}

}  // namespace

TEST(ComObjectsTest, NewGuidsAreRandomOfVersionFour) {
    GUID first = {};
    GUID second = {};
    ASSERT_EQ(CoCreateGuid(&first), S_OK);
    ASSERT_EQ(CoCreateGuid(&second), S_OK);
    for (const GUID& guid : {first, second}) {
        // The top four bits of Data3 hold the version, and the top two bits of Data4[0] hold the
        // variant, binary 10.
        EXPECT_EQ(guid.Data3 >> 12, 4);
        EXPECT_EQ(guid.Data4[0] >> 6, 2);
    }
    EXPECT_FALSE(first == second);
}
