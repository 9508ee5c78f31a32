/*
 * Checks variant conversion, equality and ownership, mostly through _variant_t, which clears its
 * value when it goes out of scope. A table drives VariantChangeType over pairs of source and
 * target type, and compares each result with operator==, so the conversion tests rely on the
 * equality that a later test pins down. The ownership tests compare string pointers and count
 * CCounted objects to tell a copy from a shared or a taken value.
 */
#include <gtest/gtest.h>

#include "platform/com/BSTR.h"
#include "platform/com/ComError.h"
#include "platform/com/Variant.h"
#include "tests/platform/com/Counted.h"

namespace {

// A plain int makes a VT_I4 variant, so VT_INT has to be set by hand to test it as a type apart.
_variant_t IntValue(INT value) {
    _variant_t variant;
    variant.vt = VT_INT;
    variant.intVal = value;
    return variant;
}

TEST(VariantTest, CopyDuplicatesStringsAndClearFreesThem) {
    _variant_t source = L"text";
    VARIANT copy;
    // The raw VARIANT must be given a type before VariantCopy, which clears its destination first.
    // It has no destructor either, hence the explicit VariantClear below.
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &source), S_OK);
    EXPECT_NE(copy.bstrVal, source.bstrVal);
    EXPECT_STREQ(copy.bstrVal, L"text");
    VariantClear(&copy);
    EXPECT_EQ(copy.vt, VT_EMPTY);
}

// Differs from a default _variant_t, which is VT_EMPTY: an empty value converts to empty text or
// to 0, while VT_NULL refuses both conversions.
VARIANT Null() {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_NULL;
    return value;
}

TEST(VariantTest, ChangeTypeConvertsBetweenNumbersAndText) {
    // Each row gives a source, a target type, the result code and the value expected on success.
    // Rounding comes before the range check: 32767.4 becomes 32767 and fits VT_I2, while 32767.5
    // is a tie that goes to the even 32768 and overflows. Text follows the same rounding, so
    // "+7.5" gives 8. A float is written with seven significant digits, which is why 3.14159265f
    // reads "3.141593".
    const struct {
        _variant_t source;
        VARTYPE vt;
        HRESULT hr;
        _variant_t expected;
    } cases[] = {
        // To text, in the C locale.
        {-42, VT_BSTR, S_OK, L"-42"},
        {short{-7}, VT_BSTR, S_OK, L"-7"},
        {BYTE{200}, VT_BSTR, S_OK, L"200"},
        {true, VT_BSTR, S_OK, L"-1"},
        {false, VT_BSTR, S_OK, L"0"},
        {3.14159265, VT_BSTR, S_OK, L"3.14159265"},
        {0.1, VT_BSTR, S_OK, L"0.1"},
        {1e20, VT_BSTR, S_OK, L"1e+20"},
        {0.1f, VT_BSTR, S_OK, L"0.1"},
        {3.14159265f, VT_BSTR, S_OK, L"3.141593"},
        {_variant_t(ULONGLONG{18446744073709551615ull}), VT_BSTR, S_OK, L"18446744073709551615"},
        {_variant_t(), VT_BSTR, S_OK, L""},
        {Null(), VT_BSTR, DISP_E_TYPEMISMATCH, {}},
        // To integers: reals round half to even, the range is checked.
        {2.5, VT_I4, S_OK, 2},
        {3.5, VT_I4, S_OK, 4},
        {-2.5f, VT_I4, S_OK, -2},
        {-2.6, VT_I2, S_OK, short{-3}},
        {32767.4, VT_I2, S_OK, short{32767}},
        {32767.5, VT_I2, DISP_E_OVERFLOW, {}},
        {-32769, VT_I2, DISP_E_OVERFLOW, {}},
        {2147483648.0, VT_I4, DISP_E_OVERFLOW, {}},
        {_variant_t(ULONGLONG{4294967295ull}), VT_I4, DISP_E_OVERFLOW, {}},
        {true, VT_I2, S_OK, short{-1}},
        {BYTE{255}, VT_I2, S_OK, short{255}},
        {_variant_t(), VT_I4, S_OK, 0},
        {Null(), VT_I4, DISP_E_TYPEMISMATCH, {}},
        // Text to numbers.
        {L" 80 ", VT_I2, S_OK, short{80}},
        {L"-12", VT_I4, S_OK, -12},
        {L"+7.5", VT_I4, S_OK, 8},
        {L"1e3", VT_I4, S_OK, 1000},
        {L"0.5", VT_R4, S_OK, 0.5f},
        {L"-.25", VT_R4, S_OK, -0.25f},
        {L"99999", VT_I2, DISP_E_OVERFLOW, {}},
        {L"1e39", VT_R4, DISP_E_OVERFLOW, {}},
        {L"", VT_I4, DISP_E_TYPEMISMATCH, {}},
        {L"0x10", VT_I4, DISP_E_TYPEMISMATCH, {}},
        {L"12abc", VT_I4, DISP_E_TYPEMISMATCH, {}},
        {L"inf", VT_R4, DISP_E_TYPEMISMATCH, {}},
        {L"1,5", VT_R4, DISP_E_TYPEMISMATCH, {}},
        {L"\u00BD", VT_R4, DISP_E_TYPEMISMATCH, {}},
        // Between numbers.
        {50, VT_R4, S_OK, 50.0f},
        {0.1, VT_R4, S_OK, 0.1f},
        {1e300, VT_R4, DISP_E_OVERFLOW, {}},
        {short{5}, VT_I4, S_OK, 5},
        {IntValue(-9), VT_I4, S_OK, -9},
        {IntValue(2147483647), VT_BSTR, S_OK, L"2147483647"},
        {IntValue(70000), VT_I2, DISP_E_OVERFLOW, {}},
        // A type to itself is a copy; other targets are not carried.
        {L"same", VT_BSTR, S_OK, L"same"},
        {2.5, VT_R8, S_OK, 2.5},
        {5, VT_R8, DISP_E_TYPEMISMATCH, {}},
        {5, VT_BOOL, DISP_E_TYPEMISMATCH, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from type " << c.source.vt << " to " << c.vt);
        // Starts out with a known text, so that a failed conversion can be seen to leave the
        // destination as it was.
        _variant_t result = L"before";
        EXPECT_EQ(VariantChangeType(&result, &c.source, 0, c.vt), c.hr);
        if (c.hr == S_OK)
            EXPECT_TRUE(result == c.expected);
        else
            EXPECT_TRUE(result == _variant_t(L"before"));
    }
}

TEST(VariantTest, ChangeTypeConvertsInPlace) {
    _variant_t value = L"42";
    // Source and destination are the same variant, so the number has to be read from the text
    // before that text is released.
    ASSERT_EQ(VariantChangeType(&value, &value, 0, VT_I4), S_OK);
    EXPECT_EQ(value.vt, VT_I4);
    EXPECT_EQ(value.lVal, 42);
    // Without a second argument ChangeType converts the variant itself; with one, as below, it
    // converts that other variant into this one.
    value.ChangeType(VT_BSTR);
    EXPECT_STREQ(value.bstrVal, L"42");
    const _variant_t word = L"forty";
    try {
        value.ChangeType(VT_I4, &word);
        FAIL() << "no exception";
    } catch (const _com_error& error) {
        EXPECT_EQ(error.Error(), DISP_E_TYPEMISMATCH);
    }
    // The throw came before the destination changed, so the old text is still held.
    EXPECT_STREQ(value.bstrVal, L"42");
}

TEST(VariantTest, EqualityComparesTypeAndValue) {
    EXPECT_TRUE(_variant_t() == _variant_t());
    EXPECT_TRUE(_variant_t(Null()) == Null());
    EXPECT_FALSE(_variant_t() == Null());
    // The types have to agree before values count: the same 5 as VT_I4, VT_I2 and VT_INT makes
    // three unequal variants.
    EXPECT_FALSE(_variant_t(5) == _variant_t(short{5}));
    EXPECT_FALSE(_variant_t(5) == IntValue(5));
    EXPECT_TRUE(IntValue(5) == IntValue(5));
    EXPECT_FALSE(_variant_t(5.0f) == _variant_t(5.0));
    EXPECT_TRUE(_variant_t(0.1f) == _variant_t(0.1f));
    EXPECT_TRUE(_variant_t(L"ab") == _variant_t(L"ab"));
    EXPECT_FALSE(_variant_t(L"ab") == _variant_t(L"abc"));
    // A null string and an empty one have the same byte length.
    _variant_t nullString;
    nullString.vt = VT_BSTR;
    EXPECT_TRUE(nullString == _variant_t(L""));

    _variant_t other;
    other.vt = 7;  // VT_DATE, not carried
    // A type that the comparison does not know throws instead of answering false, even when a
    // variant is compared with itself.
    EXPECT_THROW((void)(other == other), _com_error);
}

TEST(VariantTest, OwnerCopiesAndClears) {
    _variant_t text = L"text";
    _variant_t copy = text;
    EXPECT_NE(copy.bstrVal, text.bstrVal);
    EXPECT_TRUE(copy == text);
    // Assignment goes from text to number and back again, so it has to drop the held string and
    // then make a fresh copy of one.
    copy = _variant_t(3);
    EXPECT_EQ(copy.vt, VT_I4);
    copy = text;
    EXPECT_STREQ(copy.bstrVal, L"text");
    copy.Clear();
    EXPECT_EQ(copy.vt, VT_EMPTY);
}

TEST(VariantTest, OwnerReferencesAnInterfaceOrTakesTheCallersReference) {
    IUnknown* object = new CCounted;  // one reference, ours
    {
        // By default the variant adds a reference of its own, and the copy adds another. Both are
        // given back at the end of the block, which leaves just the one from new.
        _variant_t held(object);
        const _variant_t copy = held;
        EXPECT_EQ(held.vt, VT_UNKNOWN);
        EXPECT_TRUE(copy == held);
    }
    EXPECT_EQ(CCounted::nAlive, 1);
    { _variant_t taken(object, false); }
    // With false the variant took over the caller's reference without adding one, so its
    // destruction released the last reference and object now dangles.
    EXPECT_EQ(CCounted::nAlive, 0);
    // A null interface pointer is accepted and stored as null.
    EXPECT_EQ(_variant_t(static_cast<IUnknown*>(nullptr)).punkVal, nullptr);
}

}  // namespace
