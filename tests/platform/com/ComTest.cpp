/*
 * Exercises the COM layer from strings up to object creation: BSTR and _bstr_t, raw VARIANTs, the
 * error exception and the class registry. The tests work on plain handles and VARIANTs, so they
 * free what they allocate themselves. CCounted supplies an object whose lifetime can be observed,
 * and CreateCounted is the factory that CoCreateInstance reaches through the registered CLSID.
 */
#include <gtest/gtest.h>

#include "platform/com/BSTR.h"
#include "platform/com/ComError.h"
#include "platform/com/ComObjects.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"

namespace {

TEST(BSTRTest, KeepsLengthAndEmbeddedZeros) {
    const wchar_t text[] = {L'a', 0, L'b'};
    BSTR bstr = SysAllocStringLen(text, 3);
    EXPECT_EQ(SysStringLen(bstr), 3u);
    EXPECT_EQ(SysStringByteLen(bstr), 3 * sizeof(wchar_t));
    // The character after the embedded zero is still there, because the given length of 3 decides
    // how much is copied, not the first zero.
    EXPECT_EQ(bstr[2], L'b');
    EXPECT_EQ(bstr[3], 0);
    SysFreeString(bstr);

    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
}

TEST(BSTRTest, NarrowTextRoundTripsThroughTheCodePage) {
    const char* narrow = "Gr\xC3\xBC\xC3\x9F \xD0\x96 \xF0\x9F\x98\x80";  // Grüß Ж and an emoji
    _bstr_t text(narrow);
    // The narrow bytes are read as UTF-8: C3 BC becomes U+00FC, D0 96 becomes U+0416, and the four
    // bytes F0 9F 98 80 become U+1F600.
    EXPECT_EQ(std::wstring(text.c_str()), L"Gr\u00FC\u00DF \u0416 \U0001F600");
    EXPECT_EQ(text.narrow(), narrow);

    _bstr_t copy = text;
    EXPECT_NE(copy.GetBSTR(), text.GetBSTR());
    EXPECT_EQ(copy.narrow(), narrow);
    EXPECT_EQ(_bstr_t().length(), 0u);
    EXPECT_STREQ(_bstr_t().c_str(), L"");
}

TEST(VariantTest, CopyDuplicatesStringsAndClearFreesThem) {
    VARIANT source, copy;
    // VariantCopy clears its destination before it copies, so both variants need a valid type
    // first; an uninitialised one could have a stray pointer freed.
    VariantInit(&source);
    VariantInit(&copy);
    source.vt = VT_BSTR;
    source.bstrVal = SysAllocString(L"text");
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    EXPECT_NE(copy.bstrVal, source.bstrVal);
    EXPECT_STREQ(copy.bstrVal, L"text");
    // Each variant frees its own string. Sharing one buffer would make the second clear free it
    // twice.
    VariantClear(&source);
    VariantClear(&copy);
    EXPECT_EQ(copy.vt, VT_EMPTY);
}

TEST(VariantTest, NumbersBecomeTextInTheCLocale) {
    struct {
        VARTYPE vt;
        // One double carries the input of both types; -42 is exact in it, so the cast to LONG
        // below loses nothing.
        double number;
        const wchar_t* text;
    } cases[] = {
        {VT_I4, -42, L"-42"},
        {VT_R8, 3.14159265, L"3.14159265"},
        {VT_R8, 0.1, L"0.1"},
        {VT_R8, 1e20, L"1e+20"},
    };
    for (auto& c : cases) {
        VARIANT value;
        VariantInit(&value);
        value.vt = c.vt;
        // The union member written has to match vt, since the conversion reads the member that vt
        // names.
        if (c.vt == VT_I4)
            value.lVal = static_cast<LONG>(c.number);
        else
            value.dblVal = c.number;
        VARIANT text;
        VariantInit(&text);
        ASSERT_EQ(VariantChangeType(&text, &value, 0, VT_BSTR), S_OK);
        EXPECT_EQ(text.vt, VT_BSTR);
        EXPECT_STREQ(text.bstrVal, c.text);
        // The text was allocated by the conversion and belongs to this variant, so it is freed on
        // each pass.
        VariantClear(&text);
    }
    VARIANT number, other;
    VariantInit(&number);
    VariantInit(&other);
    number.vt = VT_I4;
    // Not every pair of numeric types converts: a long to a double is refused with a type
    // mismatch.
    EXPECT_EQ(VariantChangeType(&other, &number, 0, VT_R8), DISP_E_TYPEMISMATCH);
}

TEST(ComErrorTest, CheckThrowsTheFailureAndPassesSuccess) {
    EXPECT_EQ(CheckHResult(S_FALSE), S_FALSE);
    try {
        CheckHResult(E_POINTER);
        FAIL() << "no exception";
    } catch (const _com_error& error) {
        EXPECT_EQ(error.Error(), E_POINTER);
    }
}

class CCounted final : public CTComObject<IUnknown> {
public:
    static int nAlive;
    CCounted() { ++nAlive; }
    ~CCounted() { --nAlive; }
    // On success the caller gets a reference of its own to release. For any interface but IUnknown
    // the output becomes null and no reference is added.
    HRESULT QueryInterface(REFIID iid, void** object) override {
        *object = iid == IID_IUnknown ? this : nullptr;
        if (*object)
            AddRef();
        return *object ? S_OK : E_NOINTERFACE;
    }
};
int CCounted::nAlive = 0;

constexpr CLSID CLSID_Counted = {0x12345678, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};

HRESULT CreateCounted(REFIID iid, LPVOID* object) {
    // Holds the first reference of the new object. It is dropped on return, so the object lives on
    // only if QueryInterface gave the caller a reference, and is destroyed here otherwise.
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
    // Creation is refused before CoInitialize even though the class is registered, and the output
    // pointer stays null.
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(object, nullptr);

    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              S_OK);
    EXPECT_EQ(CCounted::nAlive, 1);
    // This was the only reference, so the count of live objects falls to zero at once; a reference
    // leaked by the factory would keep it at 1.
    object->Release();
    EXPECT_EQ(CCounted::nAlive, 0);

    constexpr CLSID unknown = {0x9, 0x9, 0x9, {}};
    EXPECT_EQ(CoCreateInstance(unknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                               reinterpret_cast<void**>(&object)),
              REGDB_E_CLASSNOTREG);
    // One call for each CoInitialize above, the one that answered S_FALSE included.
    CoUninitialize();
    CoUninitialize();
}

}  // namespace
